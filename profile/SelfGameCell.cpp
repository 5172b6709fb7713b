/*
 * Draws a game account as a banner image with two labels on it, sizes the row from the banner's
 * 4:1 shape, and fills image and labels from a SelfGameModel in setModel.
 */
#include "profile/SelfGameCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {
const Color kBannerRed = Color::rgb(239, 83, 68);

double bannerWidth() {
    return Window::screenSize().width - 20;
}
}  // namespace

double SelfGameCell::rowHeight() {
    // The banner's height is a quarter of its width, plus 10 above and below; e.g. a 375-wide
    // screen gives 355 * 0.25 + 20 = 108.75.
    return bannerWidth() * 0.25 + 20;
}

SelfGameCell::SelfGameCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double width = Window::screenSize().width;
    m_banner = std::make_shared<ImageView>(Rect{10, 10, bannerWidth(), bannerWidth() * 0.25});
    m_banner->setBackgroundColor(kBannerRed);
    m_banner->setCornerRadius(5);
    m_banner->setClipsToBounds(true);
    contentView()->addSubview(m_banner);

    m_serverLabel = std::make_shared<Label>();
    // Both labels are subviews of the banner, so their frames are relative to it; the account
    // label starts at two thirds of the width, e.g. 250 to 345 on a 375 screen.
    OVUtils::labelWithLabel(m_serverLabel, {10, 70, width / 3, 20}, "艾欧尼亚", Color::white(), 13,
                            m_banner);
    m_accountLabel = std::make_shared<Label>();
    OVUtils::labelWithLabel(m_accountLabel, {width - width / 3, 70, width / 3 - 30, 20}, "召唤师",
                            Color::white(), 13, m_banner);
    m_accountLabel->setTextAlignment(TextAlignment::Right);
}

void SelfGameCell::setModel(const SelfGameModelPtr& model) {
    m_model = model;
    // A null model is stored but leaves the previous image and texts in place.
    if (!model) {
        return;
    }
    // Loads the thumbnail through ImageCache, with the "no-picture" image as the fallback.
    ImageCache::setImage(m_banner, model->gameThumbnailUrl.text(), Image::named("no-picture"));
    m_serverLabel->setText(model->gameServerName.text());
    m_accountLabel->setText(model->accountName.text());
}
