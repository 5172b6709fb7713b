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

// The vertical gap between the club row, the match section and the honour section.
constexpr double kSectionGap = 10;
// Each match card is exactly one TeamFightView high, so the cards stack with no gap between them.
constexpr double kMatchPitch = TeamFightView::kHeight;

// A white section with its icon and title; the title's bottom is where cards start.
ViewPtr addSection(ScrollView& scroll, double top, double height, const std::string& icon,
                   const std::string& title) {
    const double width = scroll.frame().width();
    auto section = View::create(Rect{0, top, width, height});
    section->setBackgroundColor(Color::white());
    scroll.addSubview(section);
    // The icon at (10, 10) and the title at (40, 10), 22.5 high, match the layout of the rows
    // above.
    OVUtils::imageView(std::make_shared<ImageView>(), {10, 10, 20, 20}, Image::named(icon), 0,
                       section);
    OVUtils::labelWithLabel(std::make_shared<Label>(), {40, 10, width / 2, 22.5}, title,
                            Color::rgb(32, 32, 32), 15, section);
    return section;
}

// The title label's top of 10 plus its height of 22.5 gives 32.5; the cards start 10 below that,
// at 42.5.
constexpr double kTitleBottom = 10 + 22.5;

// Where the entries of the list that are objects lie in it; anything else makes no card.
std::vector<std::size_t> objectEntries(const Value& list) {
    std::vector<std::size_t> positions;
    // Non-object entries are skipped. For [object, 5, object] the result is {0, 2}, so card 1
    // shows entry 2.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].isDictionary())
            positions.push_back(i);
    }
    return positions;
}

// Fills a TeamFightView from one match: the game thumbnail with a placeholder, the date, the event
// name joined with the section, each side's avatar and name, and the score built from both "score"
// texts as "A : B".
ViewPtr matchCard(const Value& match, const Rect& frame) {
    auto card = std::make_shared<TeamFightView>(frame);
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
    return card;
}

}  // namespace

void TeamDetailsViewController::teamFightInfo() {
    const Value matches = ResponseEnvelope::arrayOf(m_team["matches"]);
    // The positions are held in a shared_ptr that the factory captures, so they outlive this call
    // and match the card count given to WindowedCards.
    auto shown = std::make_shared<std::vector<std::size_t>>(objectEntries(matches));
    const double width = m_scrollView->frame().width();
    // The height is one pitch per shown match plus 55 for the title and margins. The section hangs
    // below m_clubRow, so creatUI must create that row first.
    m_matchSection =
        addSection(*m_scrollView, m_clubRow->frame().maxY() + kSectionGap,
                   kMatchPitch * static_cast<double>(shown->size()) + 55, "rank", "对战信息");
    m_matchCards = WindowedCards::attach(
        m_scrollView, m_matchSection,
        {Rect{0, kTitleBottom + 10, width, kMatchPitch}, kMatchPitch, shown->size()},
        [matches, shown](std::size_t index, const Rect& frame) {
            return matchCard(matches[(*shown)[index]], frame);
        });
}

void TeamDetailsViewController::createTeamHonor() {
    const Value results = ResponseEnvelope::arrayOf(m_team["results"]);
    auto shown = std::make_shared<std::vector<std::size_t>>(objectEntries(results));
    const double width = m_scrollView->frame().width();
    // Each honour card is a third of the width high. For example, a width of 375 gives a pitch of
    // 125, so four results make a 4 × 125 + 50 = 550 section.
    const double pitch = width / 3;
    // The section hangs below m_matchSection, so teamFightInfo must run first.
    m_honorSection = addSection(*m_scrollView, m_matchSection->frame().maxY() + kSectionGap,
                                pitch * static_cast<double>(shown->size()) + 50,
                                "iconfont-paiming@2x", "战队荣耀");
    // The scroll extent ends 64 below the honour section, replacing creatUI's starting 736.
    m_scrollView->setContentSize({width, m_honorSection->frame().maxY() + 64});
    auto weak = weakAs<TeamDetailsViewController>();
    m_honorCards = WindowedCards::attach(
        m_scrollView, m_honorSection,
        {Rect{0, kTitleBottom + 10, width, pitch}, pitch, shown->size()},
        [results, shown, weak](std::size_t index, const Rect& frame) {
            const std::size_t position = (*shown)[index];
            const Value result = results[position];
            auto card = std::make_shared<TeamHonorView>(frame);
            // The tag names the entry of "results" the card shows.
            const int tag = kHonorTagBase + static_cast<int>(position);
            card->setTag(tag);
            // A tap passes the tag to honorViewTouched. For example, entry 2 gets tag 102.
            card->addTapHandler(whileAlive(
                weak, [tag](TeamDetailsViewController& self) { self.honorViewTouched(tag); }));
            ImageCache::setImage(card->bgImageView, result["thumbnailUrl"].text());
            card->gameLbl->setText(result["eventName"].text());
            card->showReward(result["reward"]);
            card->showRanking(result["ranking"]);
            card->timeLabel->setText(result["grantDate"].text());
            return ViewPtr(card);
        });
}

// Reads "results" again when tapped and looks up the tag minus kHonorTagBase. A tag below the
// base, one past the list's end, or one pointing at a non-object entry is ignored. The event
// screen receives the entry's "eventId".
void TeamDetailsViewController::honorViewTouched(int tag) {
    const Value results = ResponseEnvelope::arrayOf(m_team["results"]);
    if (tag < kHonorTagBase || static_cast<std::size_t>(tag - kHonorTagBase) >= results.size())
        return;
    const Value result = results[static_cast<std::size_t>(tag - kHonorTagBase)];
    if (!result.isDictionary())
        return;
    auto event = makeScreen<EventDetailViewController>();
    event->setEventId(result["eventId"].text());
    push(event);
}
