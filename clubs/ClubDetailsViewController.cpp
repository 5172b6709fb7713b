/*
 * Shows one club as a hand-laid scrolling page. loadData requests /clubs/<id>, sending the member
 * parameters when signed in, and stores the answer's "data" in m_club. creatUI then builds
 * everything from m_club in one pass: the nav buttons, header, category row, optional photo strip,
 * and the description and member sections, stacked top to bottom. Pull-to-refresh is added last.
 * Taps push sub-screens through push. Following and sharing require sign-in, shown as an alert
 * whose button kSignInButton opens the login screen.
 */
#include "clubs/ClubDetailsViewController.h"

#include <algorithm>
#include <cmath>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/PDHeaderRefreshView.h"
#include "Utils/Tools/ShareCard.h"
#include "accounts/LoginViewController.h"
#include "clubs/ClubActiveViewController.h"
#include "clubs/ClubContentViewController.h"
#include "clubs/ClubEventViewController.h"
#include "clubs/ClubFollow.h"
#include "clubs/ClubImgViewController.h"
#include "clubs/ClubMembersViewController.h"
#include "clubs/ClubTeamViewController.h"
#include "clubs/PlaceViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

const Color kPageGrey = Color::rgb(248, 248, 248);
const Color kDarkText = Color::rgb(32, 32, 32);
const Color kSecondaryText = Color::rgb(102, 102, 102);

constexpr double kBarBottom = 64;
// This is a fixed height. The stacked sections end at y 580 with photos and at 460 without, both
// inside it.
constexpr double kContentHeight = 675;
constexpr double kGap = 10;
constexpr double kCategoryTop = 160;
constexpr double kCategoryHeight = 70;
constexpr double kStripHeight = 110;
constexpr double kAvatarPitch = 50;
constexpr double kRefreshHoldSeconds = 3;
// alertView ignores every button index except this one.
constexpr int kSignInButton = 1;

double screenWidth() {
    return Window::screenSize().width;
}

// Compares the value's description text with "1", so only a value described exactly as "1" counts
// as set.
bool saysOne(const Value& value) {
    return value.description() == "1";
}

}  // namespace

void ClubDetailsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(kPageGrey);
    // Inset adjustment is off, so the scroll view's frame, starting at kBarBottom, does the offset
    // itself.
    automaticallyAdjustsScrollViewInsets = false;
    loadData();
}

void ClubDetailsViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The bar is translucent only while this screen shows; viewWillDisappear makes it opaque again
    // for the next screen.
    if (auto* navigation = navigationController())
        navigation->navigationBar()->setTranslucent(true);
}

void ClubDetailsViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController())
        navigation->navigationBar()->setTranslucent(false);
}

// Loading

void ClubDetailsViewController::loadData() {
    // The id is a Value here and is turned into text before it is escaped into the path.
    const std::string url =
        AppConfig::apiURL("/clubs/" + HttpRequestManager::pathSegment(m_clubId.description()));
    const Value parameters =
        AccountRecord::isSignedIn() ? AccountRecord::memberParameters() : Value();
    OVUtils::sendNetWorkWithUrl(
        url, parameters,
        whileAlive(as<ClubDetailsViewController>(),
                   [](ClubDetailsViewController& self, const Value& answer) {
                       // The page is built only once the answer arrives; until then the view shows
                       // just the grey background.
                       self.m_club = answer["data"];
                       self.creatUI();
                       self.addPDRefresh();
                   }),
        nullptr);
}

std::string ClubDetailsViewController::recordText(const std::string& key) const {
    return m_club[key].text();
}

// Page

void ClubDetailsViewController::creatUI() {
    // Non-array images or members become empty arrays, so later size() and index reads work on any
    // record.
    m_photoArr = m_club["imgs"].isArray() ? m_club["imgs"] : Value::array();
    m_memberArr = m_club["members"].isArray() ? m_club["members"] : Value::array();
    // Read as an int once here; subHeaderV turns 1 to 5 into a star image name.
    m_level = m_club["level"].intValue();

    const Size screen = Window::screenSize();
    m_scrollView = make<ScrollView>(Rect{0, kBarBottom, screen.width, screen.height - kBarBottom});
    m_scrollView->setContentSize({screen.width, kContentHeight});
    m_scrollView->setBackgroundColor(kPageGrey);
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);

    // Order matters: subcontentV reads the frame of the strip or category view, and submemberV
    // reads the frame of the description section.
    creatNav();
    subHeaderV();
    subcategV();
    // The photo strip exists only when there are photos; otherwise subcontentV places itself under
    // the category view.
    if (!m_photoArr.empty())
        subimgdV();
    subcontentV();
    submemberV();
}

void ClubDetailsViewController::creatNav() {
    auto holder = View::create(Rect{0, 0, 50, 20});
    const auto weak = as<ClubDetailsViewController>();
    m_shareButton = make<Button>(Rect{0, 0, 20, 20});
    // The share icon is redrawn at 0.9 scale, and a missing image stays null.
    const ImagePtr shareImage = imageCompressWithSimple(Image::named("club_share"), 0.9f);
    m_shareButton->setImage(shareImage, ControlState::Normal);
    m_shareButton->setImage(shareImage, ControlState::Selected);
    m_shareButton->setImageEdgeInsets({3, 0, -3, 0});
    m_shareButton->addTarget(ControlEvent::TouchUpInside,
                             whileAlive(weak, &ClubDetailsViewController::shareClick));
    holder->addSubview(m_shareButton);

    // The holder is 50 points wide: share spans x 0 to 20 and the follow star x 30 to 50.
    m_followButton = make<Button>(Rect{30, 0, 20, 20});
    m_followButton->setImage(Image::named("club_star"), ControlState::Normal);
    m_followButton->setImage(Image::named("club_star2"), ControlState::Selected);
    m_followButton->setImageEdgeInsets({2, 5, -2, -5});
    // The star starts selected when the record's "following" says "1".
    m_followButton->setSelected(saysOne(m_club["following"]));
    m_followButton->addTarget(ControlEvent::TouchUpInside,
                              whileAlive(weak, &ClubDetailsViewController::collectionClick));
    holder->addSubview(m_followButton);

    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(holder));
    setTitle(recordText("name"));
}

ImageViewPtr ClubDetailsViewController::addImageView(const ViewPtr& parent, const Rect& frame,
                                                     const std::string& imageName) {
    auto imageView = make<ImageView>(frame);
    if (!imageName.empty())
        imageView->setImage(Image::named(imageName));
    parent->addSubview(imageView);
    return imageView;
}

LabelPtr ClubDetailsViewController::addLabel(const ViewPtr& parent, const Rect& frame,
                                             const std::string& text, double fontSize,
                                             const Color& color) {
    auto label = make<Label>(frame);
    label->setText(text);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    parent->addSubview(label);
    return label;
}

void ClubDetailsViewController::addSeparator(const ViewPtr& parent, double y) {
    auto line = View::create(Rect{0, y, screenWidth(), 0.3});
    line->setBackgroundColor(kPageGrey);
    parent->addSubview(line);
}

void ClubDetailsViewController::subHeaderV() {
    const double width = screenWidth();
    m_headerView = View::create(Rect{0, 0, width, 150});
    m_headerView->setBackgroundColor(Color::white());
    m_scrollView->addSubview(m_headerView);

    m_clubImageView = addImageView(m_headerView, {10, 10, 90, 90}, "");
    ImageCache::setImage(m_clubImageView, recordText("avatar"), Image::named("icon"));
    addLabel(m_headerView, {110, 10, width - 120, 20}, recordText("name"), 20, kDarkText);

    const bool approved = saysOne(m_club["approved"]);
    m_approvedBadge =
        addImageView(m_headerView, {110, 50, 55, 18}, approved ? "club_renzheng2" : "");
    // Only an explicit "0" hands the first badge slot over; an absent flag keeps it.
    const double top500X = m_club["approved"].description() == "0" ? 110 : 165;
    m_top500Badge = addImageView(m_headerView, {top500X, 50, 60, 18},
                                 saysOne(m_club["top500"]) ? "club_jlb500_1" : "");
    // Levels outside 1 to 5 leave the star view empty; level 3 gives "star_3".
    const bool rated = m_level >= 1 && m_level <= 5;
    m_starView = addImageView(m_headerView, {110, 80, 117, 17},
                              rated ? "star_" + std::to_string(m_level) : "");

    addSeparator(m_headerView, 113);
    addImageView(m_headerView, {10, 127, 15, 15}, "event_Location1");
    // The width leaves room for the pin and the arrow. On 375 points the title spans x 35 to 348,
    // where the arrow begins.
    m_locationButton = make<Button>(Rect{35, 127, width - 62, 15});
    m_locationButton->setTitle(recordText("address"));
    m_locationButton->setTitleFont(Font::system(15));
    m_locationButton->setTitleColor(kSecondaryText);
    m_locationButton->setContentHorizontalAlignment(TextAlignment::Left);
    m_locationButton->addTarget(
        ControlEvent::TouchUpInside,
        whileAlive(as<ClubDetailsViewController>(), &ClubDetailsViewController::jumpToLocation));
    m_headerView->addSubview(m_locationButton);
    addImageView(m_headerView, {width - 27, 127, 10, 15}, "right");
}

void ClubDetailsViewController::subcategV() {
    const double width = screenWidth();
    m_categoryView = View::create(Rect{0, kCategoryTop, width, kCategoryHeight});
    m_categoryView->setBackgroundColor(Color::white());
    m_scrollView->addSubview(m_categoryView);

    addImageView(m_categoryView, {50, 12, 25, 25}, "club_Event");
    auto activity = addImageView(m_categoryView, {0, 0, 25, 25}, "club_activity");
    activity->setCenter({width / 2, 25});
    addImageView(m_categoryView, {width - 75, 13, 25, 25}, "club_group");

    auto events = addLabel(m_categoryView, {32, 36, 60, 30}, "赛事", 15, kDarkText);
    events->setTextAlignment(TextAlignment::Center);
    auto activities = addLabel(m_categoryView, {0, 0, 60, 30}, "活动", 15, kDarkText);
    activities->setCenter({width / 2, 52});
    activities->setTextAlignment(TextAlignment::Center);
    addLabel(m_categoryView, {width - 78, 37, 60, 30}, "战队", 15, kDarkText);

    // Clear thirds over the icons and words take the taps.
    using Action = void (ClubDetailsViewController::*)();
    // Array order is the left-to-right order of the thirds: events, activities, teams.
    const Action actions[] = {&ClubDetailsViewController::envetDetails,
                              &ClubDetailsViewController::activeDetails,
                              &ClubDetailsViewController::teamsDetails};
    const auto self = as<ClubDetailsViewController>();
    for (int i = 0; i < 3; ++i) {
        // On 375 points each third is 125 wide, at x 0, 125 and 250, covering the full 70-point
        // row.
        auto third = make<Button>(Rect{width / 3 * i, 0, width / 3, kCategoryHeight});
        third->addTarget(ControlEvent::TouchUpInside, whileAlive(self, actions[i]));
        m_categoryView->addSubview(third);
    }
}

void ClubDetailsViewController::subimgdV() {
    m_photoStrip = make<ClubPhotoStrip>(
        Rect{0, kCategoryTop + kCategoryHeight + kGap, screenWidth(), kStripHeight});
    m_photoStrip->setBackgroundColor(Color::white());
    m_photoStrip->setAlwaysBounceHorizontal(true);
    m_photoStrip->setShowsHorizontalScrollIndicator(false);
    m_scrollView->addSubview(m_photoStrip);

    std::vector<std::string> thumbnails;
    thumbnails.reserve(m_photoArr.size());
    // One thumbnail URL per photo, in array order. jumpToImgDetail uses the tapped button's tag as
    // the viewer's start index.
    for (std::size_t i = 0; i < m_photoArr.size(); ++i)
        thumbnails.push_back(m_photoArr[i]["thumbnailUrl"].text());
    m_photoStrip->setPhotos(std::move(thumbnails), Image::named("no-picture"));
    m_photoStrip->setOnTap(
        whileAlive(as<ClubDetailsViewController>(), &ClubDetailsViewController::jumpToImgDetail));
}

// Builds a white block with a title, a separator at y 40 and a right arrow at arrowY. A tap
// anywhere on the block runs action.
ViewPtr ClubDetailsViewController::addSection(const Rect& frame, const std::string& title,
                                              double arrowY,
                                              void (ClubDetailsViewController::*action)()) {
    auto section = View::create(frame);
    section->setBackgroundColor(Color::white());
    addLabel(section, {10, 10, 90, 20}, title, 17, kDarkText);
    addSeparator(section, 40);
    addImageView(section, {frame.width() - 27, arrowY, 10, 15}, "right");
    section->addTapHandler(whileAlive(as<ClubDetailsViewController>(), action));
    m_scrollView->addSubview(section);
    return section;
}

void ClubDetailsViewController::subcontentV() {
    const double width = screenWidth();
    // With photos the strip ends at 350, so the description starts at 360; without photos the
    // category row ends at 230, so it starts at 240.
    const double above =
        m_photoStrip ? m_photoStrip->frame().maxY() : m_categoryView->frame().maxY();
    m_contentSection = addSection({0, above + kGap, width, 110}, "俱乐部描述", 65,
                                  &ClubDetailsViewController::jumpToClubContent);
    auto content = addLabel(m_contentSection, {10, 50, width - 20, 40}, recordText("content"), 14,
                            kSecondaryText);
    // Zero lines lets the text wrap, but only within the label's fixed 40-point height.
    content->setNumberOfLines(0);
}

void ClubDetailsViewController::submemberV() {
    const double width = screenWidth();
    m_memberSection = addSection({0, m_contentSection->frame().maxY() + kGap, width, 100},
                                 "俱乐部队员", 70, &ClubDetailsViewController::jumpToMembers);
    // Counts how many 50-point avatar slots fit: on 375 points, floor(350 / 50) = 7. Further
    // members are left off this page but still reach the members screen.
    const auto fitting = static_cast<std::size_t>(std::floor((width - 25) / kAvatarPitch));
    const std::size_t shown = std::min(m_memberArr.size(), fitting);
    const ImagePtr placeholder = Image::named("no-picture");
    for (std::size_t i = 0; i < shown; ++i) {
        auto avatar = addImageView(m_memberSection,
                                   {kAvatarPitch * static_cast<double>(i) + 10, 50, 40, 40}, "");
        // A radius of half the side makes each avatar a circle.
        avatar->setCornerRadius(20);
        avatar->setClipsToBounds(true);
        ImageCache::setImage(avatar, m_memberArr[i]["memberAvatar"].text(), placeholder);
    }
}

void ClubDetailsViewController::addPDRefresh() {
    UIScrollViewHeaderRefresh::pd_addHeaderHeldFor(m_scrollView, kRefreshHoldSeconds);
}

// Navigation

void ClubDetailsViewController::push(const ViewControllerPtr& screen, bool hidesBottomBar) {
    auto* navigation = navigationController();
    if (!navigation)
        return;
    // Callers choose whether the bottom bar hides; the event, activity and photo screens keep it.
    screen->setHidesBottomBarWhenPushed(hidesBottomBar);
    navigation->pushViewController(screen, true);
}

void ClubDetailsViewController::jumpToLocation() {
    // No "lon" means no map position, so an alert replaces the place screen.
    if (m_club["lon"].isMissing()) {
        auto alert = AlertView::create("提示", "未获得俱乐部地址", {"确定"});
        alert->delegate = std::static_pointer_cast<ClubDetailsViewController>(shared_from_this());
        alert->show();
        return;
    }
    auto place = makeScreen<PlaceViewController>();
    place->showClub(m_club);
    push(place, true);
}

void ClubDetailsViewController::envetDetails() {
    push(makeScreen<ClubEventViewController>(), false);
}

void ClubDetailsViewController::activeDetails() {
    push(makeScreen<ClubActiveViewController>(), false);
}

void ClubDetailsViewController::teamsDetails() {
    auto teams = makeScreen<ClubTeamViewController>();
    teams->setClubId(m_clubId);
    push(teams, true);
}

void ClubDetailsViewController::jumpToImgDetail(const ButtonPtr& photo) {
    auto viewer = makeScreen<ClubImgViewController>();
    // The tapped thumbnail's tag selects where the viewer opens within m_photoArr.
    viewer->setIndex(photo->tag());
    viewer->setPhotoArr(m_photoArr);
    push(viewer, false);
}

void ClubDetailsViewController::jumpToClubContent() {
    auto content = makeScreen<ClubContentViewController>();
    content->setContent(recordText("content"));
    push(content, true);
}

void ClubDetailsViewController::jumpToMembers() {
    auto members = makeScreen<ClubMembersViewController>();
    members->setDataArr(m_memberArr);
    push(members, true);
}

// Sign-in prompt

void ClubDetailsViewController::showSignInPrompt() {
    auto alert = LoginGate::makeAlert();
    alert->delegate = std::static_pointer_cast<ClubDetailsViewController>(shared_from_this());
    alert->show();
}

// Every alert this controller delegates arrives here; only button kSignInButton acts, by pushing
// the login screen.
void ClubDetailsViewController::alertView(AlertView& alert, int buttonIndex) {
    (void)alert;
    if (buttonIndex != kSignInButton)
        return;
    push(makeScreen<LoginViewController>(), true);
}

// Follow

void ClubDetailsViewController::collectionClick() {
    // A signed-out tap gets the sign-in prompt instead of a follow toggle.
    if (!AccountRecord::isSignedIn()) {
        showSignInPrompt();
        return;
    }
    ClubFollow::toggle(*this, m_clubId.description(), m_followButton);
}

// Share

void ClubDetailsViewController::shareClick() {
    // Sharing from this page also requires sign-in.
    if (!AccountRecord::isSignedIn()) {
        showSignInPrompt();
        return;
    }
    auto sheet = ShareCard::makeSheet();
    sheet->delegate = std::static_pointer_cast<ClubDetailsViewController>(shared_from_this());
    sheet->showInView(view());
}

void ClubDetailsViewController::onShareButton(int index) {
    // The scene comes from the tapped sheet button through ShareCard::sceneForButton, and the
    // shared content is the record's "shareObj".
    sharedByWeChatWithImage("icon", ShareCard::sceneForButton(index));
}

void ClubDetailsViewController::sharedByWeChatWithImage(const std::string& imageName, int scene) {
    (void)imageName;
    ShareCard::send(m_club["shareObj"], scene);
}

ImagePtr ClubDetailsViewController::imageCompressWithSimple(const ImagePtr& image, float scale) {
    // A null image gives null; otherwise the image is redrawn at the given scale.
    return image ? image->redrawnScaled(scale) : nullptr;
}
