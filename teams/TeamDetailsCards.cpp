// The match and honour sections of the team page.
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "events/EventDetailViewController.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/WeakBinding.h"
#include "teams/TeamDetailsViewController.h"
#include "teams/TeamFightView.h"
#include "teams/TeamHonorView.h"

namespace {

constexpr double kSectionGap = 10;
constexpr double kMatchPitch = TeamFightView::kHeight;

// A white section with its icon and title; the title's bottom is where cards start.
ViewPtr addSection(ScrollView& scroll, double top, double height, const std::string& icon,
                   const std::string& title) {
    const double width = scroll.frame().width();
    auto section = View::create(Rect{0, top, width, height});
    section->setBackgroundColor(Color::white());
    scroll.addSubview(section);
    OVUtils::imageView(std::make_shared<ImageView>(), {10, 10, 20, 20}, Image::named(icon), 0,
                       section);
    OVUtils::labelWithLabel(std::make_shared<Label>(), {40, 10, width / 2, 22.5}, title,
                            Color::rgb(32, 32, 32), 15, section);
    return section;
}

constexpr double kTitleBottom = 10 + 22.5;

}  // namespace

void TeamDetailsViewController::teamFightInfo() {
    const Value matches = ResponseEnvelope::arrayOf(m_team["matches"]);
    const double count = static_cast<double>(matches.size());
    const double width = m_scrollView->frame().width();
    m_matchSection = addSection(*m_scrollView, m_clubRow->frame().maxY() + kSectionGap,
                                kMatchPitch * count + 55, "rank", "对战信息");
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const Value match = matches[i];
        auto card = std::make_shared<TeamFightView>(
            Rect{0, kTitleBottom + 10 + kMatchPitch * static_cast<double>(i), width, kMatchPitch});
        ImageCache::setImage(card->iconImg, match["gameSmallThumbnailUrl"].text(),
                             Image::named("actionbar_add_icon"));
        card->timeLbl->setText(match["matchDate"].text());
        // The answer names no game per match: the label stays empty.
        card->eventNamelbl->setText("");
        card->eventLbl->setText(match["eventName"].text() + " " + match["section"].text());
        const Value teamA = match["teamA"];
        const Value teamB = match["teamB"];
        ImageCache::setImage(card->leftTeamImg, teamA["avatarUrl"].text());
        ImageCache::setImage(card->rightTeamImg, teamB["avatarUrl"].text());
        card->teamName1->setText(teamA["name"].text());
        card->teamName2->setText(teamB["name"].text());
        card->scoreLabel->setText(teamA["score"].text() + " : " + teamB["score"].text());
        m_matchSection->addSubview(card);
    }
}

void TeamDetailsViewController::createTeamHonor() {
    const Value results = ResponseEnvelope::arrayOf(m_team["results"]);
    const double width = m_scrollView->frame().width();
    const double pitch = width / 3;
    m_honorSection = addSection(*m_scrollView, m_matchSection->frame().maxY() + kSectionGap,
                                pitch * static_cast<double>(results.size()) + 50,
                                "iconfont-paiming@2x", "战队荣耀");
    m_scrollView->setContentSize({width, m_honorSection->frame().maxY() + 64});
    auto weak = weakAs<TeamDetailsViewController>();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Value result = results[i];
        auto card = std::make_shared<TeamHonorView>(
            Rect{0, kTitleBottom + pitch * static_cast<double>(i) + 10, width, pitch});
        const int tag = kHonorTagBase + static_cast<int>(i);
        card->setTag(tag);
        card->addTapHandler(whileAlive(
            weak, [tag](TeamDetailsViewController& self) { self.honorViewTouched(tag); }));
        ImageCache::setImage(card->bgImageView, result["thumbnailUrl"].text());
        card->gameLbl->setText(result["eventName"].text());
        card->showReward(result["reward"]);
        card->showRanking(result["ranking"]);
        card->timeLabel->setText(result["grantDate"].text());
        m_honorSection->addSubview(card);
    }
}

void TeamDetailsViewController::honorViewTouched(int tag) {
    const Value result = ResponseEnvelope::arrayOf(m_team["results"])[tag - kHonorTagBase];
    if (!result.isDictionary())
        return;
    auto event = makeScreen<EventDetailViewController>();
    event->setEventId(result["eventId"].text());
    push(event);
}
