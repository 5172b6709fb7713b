/*
 * Builds and fills the arena card: create() makes the view and then lays out its labels, picture
 * and separator, which hold sample texts until fill() replaces them. Construction and layout are
 * split because creatUI calls shared_from_this, which needs a shared_ptr to own the card already.
 * So a card must come from create(), not from the bare constructor.
 */
#include "events/ArenaCardView.h"

#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/UIViewGeometry.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {
const Color kDarkText = Color::rgb(32, 32, 32);
const Color kGreyText = Color::rgb(102, 102, 102);
}  // namespace

// The frame is screen-wide and kHeight tall; creatUI adds the subviews later.
ArenaCardView::ArenaCardView() : View(Rect{0, 0, Window::screenSize().width, kHeight}) {}

std::shared_ptr<ArenaCardView> ArenaCardView::create() {
    auto card = std::make_shared<ArenaCardView>();
    card->creatUI();
    return card;
}

void ArenaCardView::creatUI() {
    const double width = Window::screenSize().width;
    const ViewPtr self = shared_from_this();

    m_name = std::make_shared<Label>();
    OVUtils::labelWithLabel(m_name, {10, 10, width - 20, 25}, "熊猫电竞馆", kDarkText, 17, self);
    // A 0.3-point separator under the name row, at y = 45.
    addSubview(UIViewGeometry::createLine({0, 45, width, 0.3}, kGreyText));

    m_picture = std::make_shared<ImageView>();
    OVUtils::imageView(m_picture, {10, 55, 100, 100}, Image::named("icon"), 0, self);

    m_clubName = std::make_shared<Label>();
    OVUtils::labelWithLabel(m_clubName, {120, 55, width - 130, 20}, "熊猫俱乐部", kDarkText, 15,
                            self);
    m_address = std::make_shared<Label>();
    OVUtils::labelWithLabel(m_address, {120, 85, width - 130, 50}, "上海市静安区", kGreyText, 14,
                            self);
    // Zero lines lets a long address wrap inside its 50-point-high frame.
    m_address->setNumberOfLines(0);

    auto caption = std::make_shared<Label>();
    OVUtils::labelWithLabel(caption, {120, 136, 35, 21}, "报名:", kDarkText, 15, self);
    m_teamCount = std::make_shared<Label>();
    OVUtils::labelWithLabel(m_teamCount, {155, 136, width - 165, 21}, "0战队",
                            Color::rgb(255, 102, 0), 15, self);
}

void ArenaCardView::fill(const Value& name, const Value& avatarUrl, const Value& clubName,
                         const Value& clubAddress, const Value& cTeams) {
    m_name->setText(name.text());
    // The no-picture image is passed as the placeholder for the image at avatarUrl.
    ImageCache::setImage(m_picture, avatarUrl.text(), Image::named("no-picture"));
    m_clubName->setText(clubName.text());
    m_address->setText(clubAddress.text());
    // The count's text gets 战队 appended, so a count of 3 reads "3战队".
    m_teamCount->setText(cTeams.text() + "战队");
}
