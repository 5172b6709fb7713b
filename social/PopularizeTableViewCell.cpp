/*
 * Lays out a promotion card with fixed frames: each part is placed 10 points under the previous
 * one's bottom edge, inside a rounded, bordered frame 335 tall at y 20. setModel later only swaps
 * text and image, so heights measured at build time stay.
 */
#include "social/PopularizeTableViewCell.h"

#include "Utils/Tools/MyUtil.h"
#include "Utils/Tools/UIViewGeometry.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {
// The name's height is fitted to a title of this length: two lines at the card's width.
constexpr const char* kSampleName = "二零二六春季城市联赛火热报名进行中啦";
}  // namespace

PopularizeTableViewCell::PopularizeTableViewCell() {
    createMessageUI();
}

void PopularizeTableViewCell::createMessageUI() {
    const double width = Window::screenSize().width;
    const ViewPtr content = contentView();
    auto frame = std::make_shared<View>(Rect{10, 20, width - 20, 335});
    UIViewGeometry::addCornerWithRadius(*frame, 10, 2, Color::rgb(187, 187, 187));
    content->addSubview(frame);

    // The label is sized by measuring kSampleName in bold 21 at width minus 40, so every name gets
    // that height whatever its length.
    promoName = MyUtil::createLabelByString_andByFont_andByWidth(
        kSampleName, Font::boldSystem(21), width - 40, {20, 30}, TextAlignment::Left);
    promoName->setNumberOfLines(2);
    promoName->setTextColor(Color::rgb(32, 32, 32));
    content->addSubview(promoName);

    promoImage =
        std::make_shared<ImageView>(Rect{20, promoName->frame().maxY() + 10, width - 40, 175});
    promoImage->setBackgroundColor(Color::lightGray());
    content->addSubview(promoImage);

    promoDesc = MyUtil::createLabelByString_andByFont_andByWidth(
        "测试赛", Font::system(18), width - 40, {20, promoImage->frame().maxY() + 10},
        TextAlignment::Left);
    promoDesc->setNumberOfLines(1);
    promoDesc->setTextColor(Color::rgb(102, 102, 102));
    content->addSubview(promoDesc);

    // The divider, caption and arrow all follow from the description's bottom edge, so a taller
    // name pushes the whole lower card down.
    auto line = UIViewGeometry::createLine({20, promoDesc->frame().maxY() + 10, width - 40, 1},
                                           Color::lightGray());
    content->addSubview(line);

    auto caption = MyUtil::createLabelFrame_title_font(
        {20, line->frame().maxY() + 5, width - 40, 35}, "查看详情", Font::system(18));
    caption->setTextColor(Color::rgb(20, 20, 20));
    content->addSubview(caption);

    // The arrow sits 40 points inside the frame's right edge, and the 7.5 offset centres the
    // 20-point icon in the 35-point caption row.
    content->addSubview(MyUtil::createImageViewFrame(
        {frame->frame().maxX() - 40, caption->frame().y() + 7.5, 20, 20}, "right"));
}

void PopularizeTableViewCell::setModel(const PromoModelPtr& model) {
    // A null model leaves the sample texts and the grey picture in place.
    if (!model)
        return;
    promoName->setText(model->promoName.text());
    ImageCache::setImage(promoImage, model->promoThumbnail.text());
    promoDesc->setText(model->promoDesc.text());
}
