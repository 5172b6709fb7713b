/*
 * Shows one event: a header picture with title and state badge, a footer of signed-up team
 * avatars, and a one-section table of date, arenas, awards, description and films. configUI builds
 * the fixed views. The detail load then passes its answer's data to showDetail, which keeps it in
 * m_backData and fills the header, footer and rows. Row taps, avatar taps, the join button and the
 * share bar all read m_backData, so before a load succeeds they see an empty detail. Every push
 * goes through push() and needs a navigation controller.
 */
#include "events/EventDetailViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ShareCard.h"
#include "Utils/Tools/UIViewGeometry.h"
#include "accounts/RealNameViewController.h"
#include "events/ChoeseClubViewController.h"
#include "events/ChoeseTeamViewController.h"
#include "events/DescribeViewController.h"
#include "events/DetailCell.h"
#include "events/EventMember.h"
#include "events/EventVideoViewController.h"
#include "events/PrizeViewController.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamDetailsViewController.h"

namespace {

const Color kPageGrey = Color::rgb(248, 248, 248);
const Color kDarkText = Color::rgb(32, 32, 32);
const Color kOrange = Color::rgb(234, 97, 32);

constexpr double kBottomBarHeight = 47;
constexpr double kFooterHeight = 145;
constexpr double kGridTop = 50;

constexpr int kBlankSharePlace = 2;

// Row numbers of the single section showDetail builds, in its order; cellForRow and didSelectRow
// switch on them.
enum Row { kTimeRow, kArenaRow, kAwardsRow, kContentRow, kFilmsRow };

}  // namespace

void EventDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(kPageGrey);
    m_timeStr.clear();
    // configUI must run first, because the load's answer writes into the header, footer and table
    // it makes.
    configUI();
    loadDataWithisRemove(true);
}

void EventDetailViewController::configUI() {
    const Size screen = Window::screenSize();
    std::weak_ptr<EventDetailViewController> weak = as<EventDetailViewController>();
    // One weakly bound share action serves both the whole bottom bar and its share button.
    auto share = whileAlive(weak, &EventDetailViewController::shareEvent);

    // A 10-point grey strip just above the bar; the table stops at screen.height - 113, right over
    // it.
    view()->addSubview(UIViewGeometry::createLine({0, screen.height - 112, screen.width, 10},
                                                  Color::rgb(238, 238, 238)));

    auto bar = std::make_shared<View>(Rect{0, screen.height - 111, screen.width, kBottomBarHeight});
    bar->setBackgroundColor(Color::white());
    bar->addTapHandler(share);
    view()->addSubview(bar);

    m_shareButton = std::make_shared<Button>(Rect{10, 16, 15, 15});
    m_shareButton->setImage(Image::named("event_share"));
    m_shareButton->addTarget(ControlEvent::TouchUpInside, share);
    bar->addSubview(m_shareButton);

    auto shareLabel = std::make_shared<Label>();
    OVUtils::labelWithLabel(shareLabel, {35, 16, 30, 15}, "分享", Color::rgb(102, 102, 102), 15,
                            bar);

    m_joinButton = std::make_shared<Button>();
    OVUtils::buttonWithBtn(m_joinButton, {screen.width - 85, 11, 75, 25}, 3, Color::white(), 14,
                           bar, "参加赛事");
    m_joinButton->setBackgroundColor(kOrange);
    m_joinButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weak, &EventDetailViewController::joinEvent));

    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - 113});
    m_tableView->setRowHeight(45);
    m_tableView->setBackgroundColor(kPageGrey);
    // Registered for DetailCell::kReuseIdentifier so dequeues can return DetailCell; cellForRow
    // still makes one if a dequeue gives none.
    m_tableView->registerCellFactory(DetailCell::kReuseIdentifier,
                                     [] { return std::make_shared<DetailCell>(); });
    m_tableView->dataSource = weak;
    m_tableView->delegate = weak;
    view()->addSubview(m_tableView);

    // The header is half as tall as it is wide, with a 20% orange tint over the picture and the
    // title 30 points above its bottom edge.
    m_headerImage = std::make_shared<ImageView>(Rect{0, 0, screen.width, screen.width / 2});
    m_headerImage->setClipsToBounds(true);
    auto overlay = std::make_shared<View>(Rect{0, 0, screen.width, screen.width / 2});
    overlay->setBackgroundColor(Color::rgb(234, 97, 32, 0.2));
    m_headerImage->addSubview(overlay);
    m_titleLabel = std::make_shared<Label>(Rect{10, screen.width / 2 - 30, screen.width - 60, 20});
    m_titleLabel->setTextColor(Color::white());
    m_titleLabel->setFont(Font::system(18));
    m_headerImage->addSubview(m_titleLabel);
    m_tableView->setTableHeaderView(m_headerImage);

    // A fixed 145-point footer, which updateUIWithBackData fills with the teams heading and the
    // avatars or the empty picture.
    m_footer = std::make_shared<View>(Rect{0, 0, screen.width, kFooterHeight});
    m_footer->setBackgroundColor(Color::white());
    m_tableView->setTableFooterView(m_footer);
}

void EventDetailViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    OVUtils::showHudWith(view());
    std::weak_ptr<EventDetailViewController> weak = as<EventDetailViewController>();
    // A failure only hides the HUD; m_dataArr stays empty, so the table shows no sections.
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/events/" + HttpRequestManager::pathSegment(eventIdText())),
        Value::dictionary(),
        whileAlive(weak,
                   [](EventDetailViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       self.showDetail(ResponseEnvelope::data(answer));
                   }),
        whileAlive(weak, [](EventDetailViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

void EventDetailViewController::showDetail(const Value& data) {
    // A non-dictionary answer becomes an empty dictionary, so every later lookup reads from a
    // dictionary.
    m_backData = data.isDictionary() ? data : Value::dictionary();
    m_loaded = true;
    updateUIWithBackData(m_backData);
    // Read after the header update. The first row shows this start date and the others show fixed
    // titles.
    m_timeStr = m_backData["fromDate"].text();
    // One section of five rows, in the order of the Row enum.
    m_dataArr = {{
        EventsDetailModel::row("event_time", m_timeStr),
        EventsDetailModel::row("event_Location1", "比赛地点"),
        EventsDetailModel::row("event_Reward", "奖项设置"),
        EventsDetailModel::row("event_Label", "比赛详情"),
        EventsDetailModel::row("event_Detail", "比赛视频"),
    }};
    m_tableView->reloadData();
}

void EventDetailViewController::updateUIWithBackData(const Value& backData) {
    const Size screen = Window::screenSize();
    m_titleLabel->setText(backData["title"].text());
    ImageCache::setImage(m_headerImage, backData["thumbnail"].text());
    setTitle(backData["gameName"].text());

    const std::string state = backData["state"].text();
    // Replacing the old badge keeps repeated answers from stacking badges.
    if (m_stateBadge)
        m_stateBadge->removeFromSuperview();
    m_stateBadge =
        std::make_shared<ImageView>(Rect{screen.width - 50, screen.width / 2 - 50, 40, 40});
    // inprogress shows staring.PNG, pending leaves the badge without an image, and any other state
    // shows stop.
    if (state == "inprogress")
        m_stateBadge->setImage(Image::named("staring.PNG"));
    else if (state != "pending")
        m_stateBadge->setImage(Image::named("stop"));
    m_headerImage->addSubview(m_stateBadge);

    m_footer->addSubview(
        UIViewGeometry::createLine({0, 44, screen.width, 0.5}, Color::rgb(235, 240, 241)));
    auto flag = std::make_shared<ImageView>();
    OVUtils::imageView(flag, {10, 15, 15, 15}, Image::named("event_Flag"), 0, m_footer);
    auto heading = std::make_shared<Label>();
    OVUtils::labelWithLabel(heading, {35, 15, screen.width - 45, 15}, "参赛战队", kDarkText, 15,
                            m_footer);

    // An empty teams list shows the empty_team picture centred at y 98 instead of the grid.
    const Value teams = ResponseEnvelope::arrayOf(backData["teams"]);
    if (!teams.empty()) {
        addAvatarGrid(teams);
        return;
    }
    auto empty = std::make_shared<ImageView>(Rect{0, 0, screen.width / 2, 100});
    empty->setCenter({screen.width / 2, 98});
    empty->setImage(Image::named("empty_team"));
    empty->setContentMode(ContentMode::ScaleAspectFit);
    m_footer->addSubview(empty);
}

void EventDetailViewController::addAvatarGrid(const Value& teams) {
    const double width = Window::screenSize().width;
    // Equal gaps around seven 40-point columns. On a 375-point screen the gap is (375 - 280) / 8 =
    // 11.875, so column c starts at 11.875 + 51.875c and row r at 50 + 51.875r. Two rows end at
    // 141.875, inside the 145-point footer.
    const double gap = (width - kAvatarColumns * kAvatarSide) / (kAvatarColumns + 1);
    std::weak_ptr<EventDetailViewController> weak = as<EventDetailViewController>();
    const ImagePtr placeholder = Image::named("no-picture");
    for (int r = 0; r < kAvatarRows; ++r) {
        for (int c = 0; c < kAvatarColumns; ++c) {
            const int index = r * kAvatarColumns + c;
            // At most 14 avatars show, and the loop ends at the first index past the list.
            if (index >= static_cast<int>(teams.size()))
                return;
            auto button = std::make_shared<Button>(Rect{gap + c * (kAvatarSide + gap),
                                                        kGridTop + r * (kAvatarSide + gap),
                                                        kAvatarSide, kAvatarSide});
            button->setCornerRadius(kAvatarSide / 2);
            button->setClipsToBounds(true);
            ImageCache::setButtonImage(button, teams[index]["avatarUrl"].text(),
                                       ControlState::Normal, placeholder);
            // Each button's tag is 100 plus its team's index, and its tap opens that team through
            // jumpToTeam.
            button->setTag(kAvatarTagBase + index);
            button->addTarget(ControlEvent::TouchUpInside,
                              whileAlive(weak, [index](EventDetailViewController& self) {
                                  self.jumpToTeam(index);
                              }));
            m_footer->addSubview(button);
        }
    }
}

void EventDetailViewController::jumpToTeam(int index) {
    // Reads the team again from m_backData by index; an entry that is not a dictionary opens
    // nothing.
    const Value team = ResponseEnvelope::arrayOf(m_backData["teams"])[index];
    if (!team.isDictionary())
        return;
    auto details = makeScreen<TeamDetailsViewController>();
    details->setTeamId(team["teamId"]);
    push(details, true);
}

int EventDetailViewController::numberOfSections(TableView&) {
    return static_cast<int>(m_dataArr.size());
}

int EventDetailViewController::numberOfRows(TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(m_dataArr.size()))
        return 0;
    return static_cast<int>(m_dataArr[static_cast<std::size_t>(section)].size());
}

TableViewCellPtr EventDetailViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<DetailCell>(
        table.dequeueReusableCell(DetailCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<DetailCell>();
    cell->setModel(m_dataArr.at(static_cast<std::size_t>(path.section))
                       .at(static_cast<std::size_t>(path.row)));
    // Only the start-date row is inert, with no selection style and no arrow, and didSelectRow
    // ignores it as well.
    const bool isTime = path.row == kTimeRow;
    cell->setSelectionStyleNone(isTime);
    cell->setAccessoryType(isTime ? TableViewCellAccessory::None
                                  : TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

double EventDetailViewController::heightForFooter(TableView&, int) {
    return 10;
}

void EventDetailViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    switch (path.row) {
        case kArenaRow:
            openArenas();
            break;
        case kAwardsRow: {
            auto prizes = makeScreen<PrizeViewController>();
            prizes->setAwards(m_backData["awards"]);
            push(prizes);
            break;
        }
        case kContentRow: {
            auto description = makeScreen<DescribeViewController>();
            // Hands over the raw content value, which DescribeViewController shows as an HTML
            // page.
            description->setContent(m_backData["content"]);
            push(description, true);
            break;
        }
        case kFilmsRow: {
            auto films = makeScreen<EventVideoViewController>();
            films->setEventId(m_eventId);
            push(films);
            break;
        }
        default:
            break;
    }
}

void EventDetailViewController::openArenas() {
    if (!EventMember::checkOrSignIn(*this))
        return;
    // Needs the loaded detail to carry an eventId key, though the id pushed is the one set by the
    // pusher. A missing key gets the 未获得比赛地址 alert.
    if (!m_backData.contains("eventId")) {
        AlertView::create("提示", "未获得比赛地址", {"确定"})->show();
        return;
    }
    auto arenas = makeScreen<ChoeseClubViewController>();
    arenas->setEventId(eventIdText());
    push(arenas);
}

void EventDetailViewController::joinEvent() {
    // Who the user is matters before the event does: a visitor signs in even on a
    // page whose load failed.
    if (!EventMember::checkOrSignIn(*this))
        return;
    // Only an authState whose text is exactly "1" counts as verified; anything else shows the
    // verification alert.
    if (AccountRecord::value("authState").description() != "1") {
        showVerificationAlert();
        return;
    }
    // Without a loaded detail there is no state: only a finished event stops here.
    if (m_backData["state"].text() == "finished") {
        OVUtils::showHint("赛事已结束");
        return;
    }
    showSignUpSheet();
}

void EventDetailViewController::showVerificationAlert() {
    auto alert = AlertView::create("", "实名认证之后才可以报名赛事", {"取消", "去认证"});
    alert->cancelButtonIndex = 0;
    std::weak_ptr<EventDetailViewController> weak = as<EventDetailViewController>();
    alert->handler = whileAlive(weak, [](EventDetailViewController& self, int index) {
        if (index == 1)
            self.push(makeScreen<RealNameViewController>());
    });
    alert->show();
}

void EventDetailViewController::showSignUpSheet() {
    // Place 0 is a personal sign-up, going straight to the arena choice with no team; place 1 goes
    // through the team choice; place 2 cancels.
    auto sheet =
        AlertView::create("", "", {"个人报名", "战队报名", "取消"}, AlertStyle::ActionSheet);
    sheet->cancelButtonIndex = 2;
    std::weak_ptr<EventDetailViewController> weak = as<EventDetailViewController>();
    sheet->handler = whileAlive(weak, [](EventDetailViewController& self, int index) {
        if (index == 0) {
            auto arenas = makeScreen<ChoeseClubViewController>();
            arenas->setEventId(self.eventIdText());
            self.push(arenas);
        } else if (index == 1) {
            self.openTeamChoice();
        }
    });
    sheet->show();
}

void EventDetailViewController::openTeamChoice() {
    auto teams = makeScreen<ChoeseTeamViewController>();
    teams->setEventId(eventIdText());
    push(teams);
}

void EventDetailViewController::shareEvent() {
    // A page whose detail did not come (or came without a card) has nothing to send.
    if (!ShareCard::hasContent(m_backData["shareObj"])) {
        OVUtils::showHint(ShareCard::kNothingToShare);
        return;
    }
    auto sheet = ShareCard::makeSheet();
    // This controller becomes the sheet's delegate, so the chosen place comes back through
    // onShareButton.
    sheet->delegate = as<EventDetailViewController>();
    sheet->showInView(view());
}

void EventDetailViewController::onShareButton(int index) {
    // The blank last place of the sheet closes it without sharing.
    if (index >= kBlankSharePlace)
        return;
    // Places 0 and 1 become share scenes through ShareCard::sceneForButton.
    ShareCard::send(m_backData["shareObj"], ShareCard::sceneForButton(index));
}

void EventDetailViewController::push(const ViewControllerPtr& screen, bool hidesBottomBar) {
    // Set before the push; the team details and description pages pass true, and the others keep
    // the default false.
    screen->setHidesBottomBarWhenPushed(hidesBottomBar);
    // Without a navigation controller nothing is pushed.
    if (auto* navigation = navigationController())
        navigation->pushViewController(screen, true);
}
