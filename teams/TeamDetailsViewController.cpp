/*
 * Loads one team by id and builds its page inside a scroll view: a header with the badge, then
 * slogan, members and club rows, then the match and honour sections, the member avatar strip and a
 * pull-down header. loadData must run first, because its answer fills m_team and the club fields
 * that every later step reads. creatUI must precede creatHeader, since the strip lives in
 * m_membersRow, and inside creatUI the rows must exist before teamFightInfo and createTeamHonor
 * stack below them. The viewer's role, taken from the members list, decides which rows are
 * tappable and which sheet the more button opens.
 */
#include "teams/TeamDetailsViewController.h"

#include <algorithm>

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/PDHeaderRefreshView.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

const Color kDarkText = Color::rgb(32, 32, 32);
const Color kHintText = Color::rgb(153, 153, 153);

// The scroll view starts this far down, under the navigation bar; createTeamHonor reuses 64 as the
// bottom margin.
constexpr double kBarBottom = 64;
// A starting scroll extent only; createTeamHonor replaces it with the real one once the honour
// section is placed.
constexpr double kStartContentHeight = 736;
constexpr double kHeaderHeight = 220;
constexpr double kBadgeSize = 100;
constexpr double kSloganTop = 225;
constexpr double kMembersTop = 315;
constexpr double kMembersHeight = 91.5;
constexpr double kClubTop = 417.5;
constexpr double kRowHeight = 80;
constexpr double kAvatarPitch = 60;
// How long, in seconds, the pull-down header is held once triggered.
constexpr double kRefreshHoldSeconds = 3;

LabelPtr addLabel(View& parent, const Rect& frame, const std::string& text, double fontSize,
                  const Color& color) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

// An empty name leaves the image unset, so ImageCache can fill it later.
ImageViewPtr addImage(View& parent, const Rect& frame, const std::string& name) {
    auto image = std::make_shared<ImageView>(frame);
    if (!name.empty())
        image->setImage(Image::named(name));
    parent.addSubview(image);
    return image;
}

}  // namespace

void TeamDetailsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::hex(0xE6ECEF));
    // The scroll view is placed at kBarBottom by hand, so the system must not add its own inset as
    // well.
    automaticallyAdjustsScrollViewInsets = false;
    loadData();
}

// While this screen shows, the bar is orange-tinted and translucent; viewWillDisappear sets it
// back to opaque and black-styled. Without a navigation controller nothing is changed.
void TeamDetailsViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto bar = navigation->navigationBar();
    bar->setTintColor(Color::orange());
    bar->setNeedsDisplay();
    bar->setTranslucent(true);
}

void TeamDetailsViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto bar = navigation->navigationBar();
    bar->setTranslucent(false);
    bar->setBarStyle(BarStyle::Black);
    bar->setBackgroundImageName("tabbar_bg");
}

// Does nothing when the screen is not inside a navigation controller.
void TeamDetailsViewController::push(const ViewControllerPtr& screen) {
    if (auto* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

// Loading

void TeamDetailsViewController::loadData() {
    // The spinner is hidden on both paths, including when "data" is not an object; in that case
    // the page stays empty.
    OVUtils::showHudWith(view());
    const std::string url =
        AppConfig::apiURL("/teams/" + HttpRequestManager::pathSegment(m_teamId.description()));
    auto weak = weakAs<TeamDetailsViewController>();
    OVUtils::sendNetWorkWithUrl(
        url, Value(),
        whileAlive(weak,
                   [](TeamDetailsViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       const Value team = answer["data"];
                       if (!team.isDictionary())
                           return;
                       self.m_team = team;
                       const Value club = team["teamClub"];
                       // The club name and image are copied out before creatUI runs, because
                       // addClubContent reads these fields. changeClub later overwrites them
                       // without touching m_team.
                       self.m_clubName = club["clubName"].text();
                       self.m_clubImage = club["clubAvatar"].text();
                       self.creatUI();
                       self.creatHeader();
                       self.addPDRefresh();
                   }),
        whileAlive(weak, [](TeamDetailsViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

// Page

void TeamDetailsViewController::creatUI() {
    // The role is recomputed on every build, so a rebuild from changeClub also re-reads it from
    // m_team's "members".
    m_viewer = classifyTeamViewer(m_team["members"]);
    const bool captain = m_viewer == TeamViewer::Captain;
    const Size screen = Window::screenSize();
    const double width = screen.width;

    // The height is the full screen height, even though the view starts 64 points down.
    m_scrollView = std::make_shared<ScrollView>(Rect{0, kBarBottom, width, screen.height});
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setContentSize({width, kStartContentHeight});
    view()->addSubview(m_scrollView);

    auto header = addImage(*m_scrollView, {0, 0, width, kHeaderHeight}, "demobg");
    header->setBackgroundColor(Color::rgb(248, 248, 248));
    header->setUserInteractionEnabled(true);
    auto tint = View::create(header->bounds());
    tint->setBackgroundColor(Color::rgb(234, 97, 32, 0.2));
    header->addSubview(tint);

    m_badgeButton = std::make_shared<Button>(Rect{0, 0, kBadgeSize, kBadgeSize});
    // The badge is 100 square and centred at 135. For a width of 375 it spans x 137.5 to 237.5 and
    // y 85 to 185, inside the 220-high header.
    m_badgeButton->setCenter({width / 2, 135});
    m_badgeButton->setBackgroundColor(Color::white());
    if (m_team.contains("teamAvatarUrl"))
        ImageCache::setButtonBackgroundImage(m_badgeButton, m_team["teamAvatarUrl"].text(),
                                             ControlState::Normal, Image::named("icon"));
    else
        m_badgeButton->setImage(Image::named("icon"));
    // The game icon is 25 square at (75, 75), i.e. in the badge's bottom-right corner.
    auto gameIcon = addImage(*m_badgeButton, {75, 75, 25, 25}, "");
    ImageCache::setImage(gameIcon, m_team["gameThumbnailUrl"].text(), Image::named("icon"));
    // Only the captain can tap the badge to pick a new photo.
    if (captain)
        m_badgeButton->addTarget(ControlEvent::TouchUpInside,
                                 whileAlive(weakAs<TeamDetailsViewController>(),
                                            &TeamDetailsViewController::choesePhoto));
    header->addSubview(m_badgeButton);

    setTitle(m_team["teamName"].text());

    const Row slogan =
        addRow({0, kSloganTop, width, kRowHeight}, "team_icon1", "战队口号", "修改", captain);
    m_sloganRow = slogan.row;
    const std::string sloganText =
        m_team.contains("teamSlogan") ? m_team["teamSlogan"].text() : kDefaultSlogan;
    m_sloganLabel = addLabel(*m_sloganRow, {10, 35, width - 20, 35}, sloganText, 14, kHintText);
    m_sloganLabel->setNumberOfLines(2);

    // A count of 4 reads "4个" in the row's small label.
    const std::size_t memberCount = ResponseEnvelope::arrayOf(m_team["members"]).size();
    const Row members = addRow({0, kMembersTop, width, kMembersHeight}, "team_icon2", "战队队员",
                               std::to_string(memberCount) + "个", captain);
    m_membersRow = members.row;
    // Both the row and its small button open the members list, for every viewer.
    for (const auto& target : {members.row, members.small})
        target->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<TeamDetailsViewController>(),
                                     &TeamDetailsViewController::changeMember));

    const Row club =
        addRow({0, kClubTop, width, kRowHeight}, "team_icon3", "所属俱乐部", "修改", captain);
    m_clubRow = club.row;
    // addClubContent reads m_clubName and m_clubImage, which loadData or changeClub must already
    // have set.
    addClubContent(m_clubRow);

    // This order matters: the match section hangs below m_clubRow, and the honour section hangs
    // below the match section.
    teamFightInfo();
    createTeamHonor();

    switch (m_viewer) {
        case TeamViewer::Captain:
            // Only the captain gets the slogan and club editors, wired to both the row and its
            // small button.
            for (const auto& target : {slogan.row, slogan.small})
                target->addTarget(ControlEvent::TouchUpInside,
                                  whileAlive(weakAs<TeamDetailsViewController>(),
                                             &TeamDetailsViewController::changeSlogonTitle));
            for (const auto& target : {club.row, club.small})
                target->addTarget(ControlEvent::TouchUpInside,
                                  whileAlive(weakAs<TeamDetailsViewController>(),
                                             &TeamDetailsViewController::changeClub));
            addMoreButton(&TeamDetailsViewController::actionSheetDidTouch);
            break;
        case TeamViewer::Member:
            // A member keeps the member count and the club's small label visible. A visitor also
            // loses those.
            slogan.smallLabel->setHidden(true);
            addMoreButton(&TeamDetailsViewController::actionSheetForQuitTeam);
            break;
        case TeamViewer::Visitor:
            slogan.smallLabel->setHidden(true);
            members.smallLabel->setHidden(true);
            club.smallLabel->setHidden(true);
            addMoreButton(&TeamDetailsViewController::actionSheetForApplyToInTeam);
            break;
    }
}

// Builds one white row button in the scroll view with an icon, a title and a small button on the
// right. For a width of 375 the small button spans x 322 to 365, holding a 25-wide label and, when
// arrow is set, an arrow at x 25.
TeamDetailsViewController::Row TeamDetailsViewController::addRow(const Rect& frame,
                                                                 const std::string& icon,
                                                                 const std::string& title,
                                                                 const std::string& smallText,
                                                                 bool arrow) {
    Row row;
    row.row = std::make_shared<Button>(frame);
    row.row->setBackgroundColor(Color::white());
    m_scrollView->addSubview(row.row);
    addImage(*row.row, {10, 10, 20, 20}, icon);
    addLabel(*row.row, {40, 10, frame.width() / 2, 22.5}, title, 15, kDarkText);
    row.small = std::make_shared<Button>(Rect{frame.width() - 53, 10, 43, 20});
    row.row->addSubview(row.small);
    row.smallLabel = addLabel(*row.small, {0, 0, 25, 20}, smallText, 12, kHintText);
    if (arrow)
        addImage(*row.small, {25, 2, 10, 16}, "right");
    return row;
}

void TeamDetailsViewController::addClubContent(const ViewPtr& row) {
    const double width = row->frame().width();
    const Value club = m_team["teamClub"];
    // A club counts as present if a name is known, or if the answer's "teamClub" is a non-empty
    // object. Otherwise the invite text takes its place.
    const bool hasClub = !m_clubName.empty() || (club.isDictionary() && !club.empty());
    if (!hasClub) {
        addLabel(*row, {10, 51, width - 20, 19}, "带着您的战队加入俱乐部吧!", 14, kHintText);
        return;
    }
    auto image = addImage(*row, {10, 35, 40, 40}, "");
    image->setCornerRadius(20);
    image->setClipsToBounds(true);
    ImageCache::setImage(image, m_clubImage, Image::named("icon"));
    addLabel(*row, {60, 45, width - 70, 19}, m_clubName, 14, kHintText);
}

void TeamDetailsViewController::creatHeader() {
    // The strip lives in the members row, so nothing is built before creatUI has run.
    if (!m_membersRow)
        return;
    const double width = m_membersRow->frame().width();
    m_memberStrip = std::make_shared<ScrollView>(Rect{0, 40, width, 40});
    m_memberStrip->setBackgroundColor(Color::white());
    m_memberStrip->setAlwaysBounceHorizontal(true);
    m_membersRow->addSubview(m_memberStrip);
    const Value members = ResponseEnvelope::arrayOf(m_team["members"]);
    const ImagePtr placeholder = Image::named("icon");
    // The first avatar sits at x 10 and each next one 60 further, each a 40-point circle.
    m_memberAvatars = WindowedCards::attach(
        m_memberStrip, m_memberStrip,
        {Rect{10, 0, 40, 40}, kAvatarPitch, members.size(), WindowedCards::Axis::Horizontal},
        [members, placeholder](std::size_t index, const Rect& frame) {
            auto avatar = std::make_shared<ImageView>(frame);
            avatar->setCornerRadius(20);
            avatar->setClipsToBounds(true);
            ImageCache::setImage(avatar, members[index]["avatar"].text(), placeholder);
            return ViewPtr(avatar);
        });
    // Up to the last avatar and its margin.
    m_memberStrip->setContentSize({kAvatarPitch * static_cast<double>(members.size()), 40});
}

void TeamDetailsViewController::addPDRefresh() {
    UIScrollViewHeaderRefresh::pd_addHeaderHeldFor(m_scrollView, kRefreshHoldSeconds);
}
