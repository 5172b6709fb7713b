/*
 * Draws a team as a card in a table row. The constructor builds every subview once through
 * creatUI; setModel then fills them from a MatchDetailModel, moves the game icon to sit right
 * after the measured name, and hands the member avatar URLs to fillStrip. fillStrip reuses a pool
 * of round portrait views inside a sideways-scrolling strip, adding or removing only as many as
 * the URL count changes. setJoinBtn swaps whichever button sits in the content view.
 */
#include "teams/ChoeseTeamCell.h"

#include "Utils/Tools/MyUtil.h"
#include "Utils/Tools/NSStringCommon.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {
constexpr double kTextLeft = 110;
constexpr double kNameTop = 16;
constexpr double kNameHeight = 20;
constexpr double kNameFontSize = 17;
constexpr double kIconSide = 20;
constexpr double kIconGap = 10;
const Color kNameColor = Color::rgb(32, 32, 32);
const Color kSloganColor = Color::hex(0x666666);
}  // namespace

ChoeseTeamCell::ChoeseTeamCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    creatUI();
}

void ChoeseTeamCell::creatUI() {
    const double width = Window::screenSize().width;
    auto content = contentView();

    m_badge = std::make_shared<ImageView>();
    // A radius of 45 on a 90-point square makes the badge a circle.
    OVUtils::imageView(m_badge, {10, 10, 90, 90}, Image::named("icon"), 45, content);

    m_nameLabel = MyUtil::createLabelByString_andByFont_andByHeight(
        kSampleName, Font::system(kNameFontSize), kNameHeight, {kTextLeft, kNameTop},
        TextAlignment::Left);
    m_nameLabel->setNumberOfLines(1);
    m_nameLabel->setTextColor(kNameColor);
    content->addSubview(m_nameLabel);

    // First placed after the sample-sized label; setModel moves it next to the real name.
    m_gameIcon = std::make_shared<ImageView>(
        Rect{m_nameLabel->frame().maxX(), kNameTop, kIconSide, kIconSide});
    m_gameIcon->setImage(Image::named("lol"));
    content->addSubview(m_gameIcon);

    m_joinBtn = std::make_shared<Button>();
    OVUtils::buttonWithBtn(m_joinBtn, {width - 65, 16, 55, 22.5}, 0, Color::clear(), 14, content,
                           std::nullopt);

    m_sloganLabel = std::make_shared<Label>();
    OVUtils::labelWithLabel(m_sloganLabel, {kTextLeft, 45, width - 120, 13}, "我想我能我精彩!",
                            kSloganColor, 14, content);

    m_strip = std::make_shared<ScrollView>(Rect{kTextLeft, 68, width - 120, 32});
    // Portraits past its width are cut off at its edge, not painted over the card's.
    m_strip->setClipsToBounds(true);
    content->addSubview(m_strip);
}

void ChoeseTeamCell::setJoinBtn(const ButtonPtr& button) {
    // Setting the same button again does nothing; passing null removes the current button and
    // leaves none.
    if (button == m_joinBtn)
        return;
    if (m_joinBtn)
        m_joinBtn->removeFromSuperview();
    m_joinBtn = button;
    if (m_joinBtn)
        contentView()->addSubview(m_joinBtn);
}

void ChoeseTeamCell::setModel(const MatchDetailModelPtr& model) {
    m_model = model;
    // A null model fills the card from an empty one, so no text or images of the previous team
    // stay in a reused cell.
    const MatchDetailModel empty;
    const MatchDetailModel& team = model ? *model : empty;
    const ImagePtr noPicture = Image::named("no-picture");
    ImageCache::setImage(m_badge, team.avatarUrl.text(), noPicture);

    const std::string name = team.name.text();
    m_nameLabel->setText(name);
    // If the name measures 68 points, the icon goes to x = 110 + 68 + 10 = 188.
    const double nameWidth =
        NSStringCommon::widthByString(name, Font::system(kNameFontSize), kNameHeight);
    m_gameIcon->setFrame({kTextLeft + nameWidth + kIconGap, kNameTop, kIconSide, kIconSide});
    ImageCache::setImage(m_gameIcon, team.gameThumbnailUrl.text(), noPicture);

    m_sloganLabel->setText(team.slogan.text());
    fillStrip(team.memberAvatars);
}

void ChoeseTeamCell::fillStrip(const Value& urls) {
    const Value list = ResponseEnvelope::arrayOf(urls);
    const std::size_t count = list.size();
    // With 5 portraits held and 3 URLs, the last 2 views are removed; with 1 held, 2 new ones are
    // added.
    while (m_portraits.size() > count) {
        m_portraits.back()->removeFromSuperview();
        m_portraits.pop_back();
    }
    while (m_portraits.size() < count) {
        auto portrait = std::make_shared<ImageView>();
        portrait->setCornerRadius(kPortraitSide / 2);
        portrait->setClipsToBounds(true);
        m_strip->addSubview(portrait);
        m_portraits.push_back(std::move(portrait));
    }
    const ImagePtr placeholder = Image::named("icon");
    for (std::size_t i = 0; i < count; ++i) {
        // Portraits sit at x = 0, 40, 80, ..., leaving a 10-point gap between 30-point circles.
        m_portraits[i]->setFrame(
            {kPortraitPitch * static_cast<double>(i), 0, kPortraitSide, kPortraitSide});
        ImageCache::setImage(m_portraits[i], list[i].text(), placeholder);
    }
    // Far enough for the last portrait to come fully into view.
    const double contentWidth =
        count ? kPortraitPitch * static_cast<double>(count - 1) + kPortraitSide : 0;
    m_strip->setContentSize({contentWidth, m_strip->frame().height()});
    // A reused cell starts scrolled back to its first portrait.
    m_strip->setContentOffset({0, 0});
}
