/*
 * The signed-in member's own page, fetched and rebuilt on each appearance. viewWillAppear calls
 * load, which empties the shared lists, refreshes any existing views so none reads past them, and
 * requests the member. loaded fills m_record and m_lists from the answer, and buildPage replaces
 * the whole page: the header, three tab buttons with their indicator, the games table, the
 * activities table, the album grid and the two bottom bars. showTab then decides which list and
 * bar are visible, and puts a placeholder picture over an empty tab. This controller is the data
 * source and delegate of all three lists, and each row or tile reads from m_lists by index.
 */
#include "profile/MySelfViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/UIViewControllerHUD.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "platform/widgets/WaterfallLayout.h"
#include "profile/AddGameViewController.h"
#include "profile/AlbumPhotoSheet.h"
#include "profile/AlbumUpload.h"
#include "profile/EditViewController.h"
#include "profile/MyPhotosViewController.h"
#include "profile/SelfActiveCell.h"
#include "profile/SelfGameCell.h"
#include "profile/SelfPhotoCell.h"

namespace {

constexpr double kHeaderHeight = 224;
constexpr double kTabHeight = 40;
// Lists begin below the header and the tab row: 224 + 40 = 264 points from the top.
constexpr double kListTop = kHeaderHeight + kTabHeight;
constexpr double kBarHeight = 60;
constexpr const char* kGameRow = "SelfGameCell";
constexpr const char* kPhotoTile = "SelfPhotoCell";

const Color kRed = Color::rgb(239, 83, 68);
const Color kPale = Color::rgb(248, 248, 248);

Size screenSize() {
    return Window::screenSize();
}

}  // namespace

void MySelfViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    showTab(Tab::Games);
}

void MySelfViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The member is fetched again every time the page appears, so edits made on pushed screens
    // show on return. The bar turns translucent with its image while this page is shown, and
    // viewWillDisappear sets it back to opaque with the black style.
    load();
    if (auto* navigation = navigationController()) {
        auto bar = navigation->navigationBar();
        bar->setBackgroundImageName("nav_BGImg");
        bar->setTranslucent(true);
    }
}

void MySelfViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController()) {
        auto bar = navigation->navigationBar();
        bar->setTranslucent(false);
        bar->setBarStyle(BarStyle::Black);
        bar->setBackgroundImageName("tabbar_bg");
    }
}

void MySelfViewController::load() {
    // The spinner opened here is closed in both the success handler and the failure handler.
    OVUtils::showHudWith(view());
    m_lists.clear();
    // The views shown so far must not read past the emptied lists.
    reloadLists();
    const std::string url = AppConfig::apiURL(
        "/members/" + HttpRequestManager::pathSegment(AccountRecord::text("memberId")));
    auto weak = weakAs<MySelfViewController>();
    // Both handlers are bound through whileAlive to a weak reference, so the request does not hold
    // this controller. The failure handler only closes the spinner and leaves the lists empty.
    OVUtils::sendNetWorkWithUrl(url, Value(),
                                whileAlive(weak,
                                           [](MySelfViewController& self, const Value& answer) {
                                               OVUtils::hideHudWith(self.view());
                                               self.loaded(answer);
                                           }),
                                whileAlive(weak, [](MySelfViewController& self, const HttpError&) {
                                    OVUtils::hideHudWith(self.view());
                                }));
}

void MySelfViewController::loaded(const Value& answer) {
    // Each load rebuilds the page from scratch and returns to the games tab, whichever tab was
    // shown before.
    m_record = MemberProfileRecord::fromAnswer(answer);
    m_lists.fill(m_record);
    buildPage();
    showTab(Tab::Games);
}

void MySelfViewController::reloadLists() {
    if (m_gamesTable)
        m_gamesTable->reloadData();
    if (m_album)
        m_album->reloadData();
}

void MySelfViewController::buildPage() {
    // The previous page is removed first so that repeated loads do not stack pages. buildLists and
    // buildBar below replace the view members.
    if (m_page)
        m_page->removeFromSuperview();
    const Size screen = screenSize();
    m_page = View::create(Rect{0, 0, screen.width, screen.height});
    view()->addSubview(m_page);
    buildHeader();
    buildTabButtons();
    buildLists();
    // Both bars are built on every page. showTab leaves visible only the bar that matches the tab,
    // and the activities tab shows neither.
    m_gamesBar = buildBar("添加游戏", &MySelfViewController::addGame);
    m_albumBar = buildBar("上传图片", &MySelfViewController::openUploadSheet);

    // The "编辑" button replaces the right bar item on each rebuild and opens EditViewController
    // through edit.
    auto editButton = make<Button>(Rect{0, 0, 30, 20});
    editButton->setTitle("编辑");
    editButton->setTitleFont(Font::system(15));
    editButton->setCornerRadius(3);
    editButton->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<MySelfViewController>(), &MySelfViewController::edit));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(editButton));
}

void MySelfViewController::buildHeader() {
    const double width = screenSize().width;
    auto header = make<ImageView>(Rect{0, 0, width, kHeaderHeight});
    header->setImage(Image::named("C75[Q[9E4D)8Q9(67Y5YUU2.jpg"));
    m_page->addSubview(header);

    // An 80-point square centred at x = width/2 and y = 110. A corner radius of half its side,
    // with clipping, makes it a circle; on a 375-wide screen its frame starts at (147.5, 70).
    auto avatar = make<ImageView>(Rect{width / 2 - 40, 110 - 40, 80, 80});
    avatar->setCornerRadius(40);
    avatar->setClipsToBounds(true);
    // The bundled "icon" image is the placeholder for the avatar URL from the record.
    ImageCache::setImage(avatar, m_record.avatar(), Image::named("icon"));
    header->addSubview(avatar);

    auto name = make<Label>(Rect{0, 165 - 10, width, 20});
    name->setText(m_record.nickname() + "  " + m_record.genderText());
    name->setTextColor(Color::white());
    name->setFont(Font::system(13));
    name->setTextAlignment(TextAlignment::Center);
    header->addSubview(name);

    auto counts = make<Label>(Rect{0, 185 - 10, width, 20});
    // Both counts are read as text from the record's "fans" and "followings" entries and joined on
    // one centred line under the name.
    counts->setText("粉丝:" + m_record["fans"].text() + "   |   " +
                    "关注:" + m_record["followings"].text());
    counts->setTextColor(Color::white());
    counts->setFont(Font::system(11));
    counts->setTextAlignment(TextAlignment::Center);
    header->addSubview(counts);
}

void MySelfViewController::buildTabButtons() {
    const double third = screenSize().width / 3;
    struct TabButton {
        const char* title;
        void (MySelfViewController::*action)();
    };
    // The button order must match the Tab values 0, 1 and 2, because showTab places the indicator
    // at one third of the width times the tab's value.
    const TabButton buttons[] = {{"游戏", &MySelfViewController::showGames},
                                 {"活动", &MySelfViewController::showActivities},
                                 {"相册", &MySelfViewController::showAlbum}};
    for (int i = 0; i < 3; ++i) {
        auto button = make<Button>(Rect{third * i, kHeaderHeight, third, kTabHeight});
        button->setTitle(buttons[i].title);
        button->setBackgroundColor(kPale);
        button->setTitleColor(Color::lightGray());
        button->setTitleFont(Font::system(15));
        button->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<MySelfViewController>(), buttons[i].action));
        m_page->addSubview(button);
    }
    // A 2-point red bar on the bottom edge of the tab row, inset 10 points on each side of the
    // first third.
    m_indicator = View::create(Rect{10, kListTop - 2, third - 20, 2});
    m_indicator->setBackgroundColor(kRed);
    m_page->addSubview(m_indicator);
}

void MySelfViewController::buildLists() {
    const Size screen = screenSize();
    auto self = as<MySelfViewController>();

    // The games table and the album are screen.height − 314 high. That is 50 points less than the
    // activities table's screen.height − 264.
    m_gamesTable = make<TableView>(Rect{0, kListTop, screen.width, screen.height - 314});
    m_gamesTable->dataSource = std::static_pointer_cast<TableViewDataSource>(self);
    m_gamesTable->delegate = std::static_pointer_cast<TableViewDelegate>(self);
    m_gamesTable->setTableFooterView(View::create(Rect{}));
    m_page->addSubview(m_gamesTable);

    m_activitiesTable = make<TableView>(Rect{0, kListTop, screen.width, screen.height - kListTop});
    m_activitiesTable->dataSource = std::static_pointer_cast<TableViewDataSource>(self);
    m_activitiesTable->delegate = std::static_pointer_cast<TableViewDelegate>(self);
    m_page->addSubview(m_activitiesTable);

    auto layout = std::make_shared<WaterfallLayout>();
    layout->columnCount = 3;
    layout->columnSpacing = 10;
    layout->minimumInteritemSpacing = 10;
    layout->sectionInset = {10, 10, 10, 10};
    m_album = make<CollectionView>(Rect{0, kListTop, screen.width, screen.height - 314});
    m_album->setCustomLayout(layout);
    m_album->setBackgroundColor(Color::white());
    // Tiles are made only by this factory, 100 by 100, and are filled in cellForItem.
    m_album->registerCellFactory(kPhotoTile, [] {
        return make<SelfPhotoCell>(Rect{0, 0, 100, 100});
    });
    m_album->dataSource = std::static_pointer_cast<CollectionViewDataSource>(self);
    m_album->delegate = std::static_pointer_cast<CollectionViewDelegate>(self);
    m_page->addSubview(m_album);
}

ViewPtr MySelfViewController::buildBar(const std::string& title,
                                       void (MySelfViewController::*action)()) {
    const Size screen = screenSize();
    // The bar starts 64 points above the bottom of the screen and is 60 high. Its single red
    // button spans the width less 10 points on each side and calls action on this controller.
    auto bar = View::create(Rect{0, screen.height - 64, screen.width, kBarHeight});
    bar->setBackgroundColor(kPale);
    auto button = make<Button>(Rect{10, 5, screen.width - 20, 40});
    button->setTitle(title);
    button->setBackgroundColor(kRed);
    button->setCornerRadius(5);
    button->setTitleColor(Color::white());
    button->setTitleFont(Font::system(17));
    button->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weakAs<MySelfViewController>(), action));
    bar->addSubview(button);
    m_page->addSubview(bar);
    return bar;
}

void MySelfViewController::showTab(Tab tab) {
    // Every view is null-checked because viewDidLoad calls this before any answer has built a
    // page.
    m_tab = tab;
    const double third = screenSize().width / 3;
    auto show = [](const ViewPtr& view, bool shown) {
        if (view)
            view->setHidden(!shown);
    };
    show(m_gamesTable, tab == Tab::Games);
    show(m_gamesBar, tab == Tab::Games);
    show(m_activitiesTable, tab == Tab::Activities);
    show(m_album, tab == Tab::Album);
    show(m_albumBar, tab == Tab::Album);
    if (m_emptyPicture) {
        m_emptyPicture->removeFromSuperview();
        m_emptyPicture.reset();
    }
    // The indicator moves under the chosen button. On a 375-wide screen a third is 125, so Album
    // (2) gives x = 260 and a width of 105.
    if (m_indicator)
        m_indicator->setFrame(
            Rect{third * static_cast<int>(tab) + 10, kListTop - 2, third - 20, 2});
    // Only a non-empty games list or album list counts as filled. The activities tab always falls
    // through to the placeholder picture, as does any tab with no items.
    bool empty = true;
    if (tab == Tab::Games && !m_lists.games.empty()) {
        // A non-empty list means loaded has run and buildPage made this table, so the pointer is
        // set.
        m_gamesTable->reloadData();
        empty = false;
    } else if (tab == Tab::Album && !m_lists.album.empty()) {
        m_album->reloadData();
        empty = false;
    }
    if (!empty)
        return;
    const double width = screenSize().width;
    auto picture = make<ImageView>(Rect{width / 4, kListTop, width / 2, width / 2});
    picture->setImage(Image::named("icon_club1"));
    // The picture goes on the root view rather than the page, so it sits above the lists until the
    // next showTab call removes it.
    view()->addSubview(picture);
    m_emptyPicture = picture;
}

int MySelfViewController::numberOfRows(TableView& table, int) {
    // The activities have no rows.
    if (&table != m_gamesTable.get())
        return 0;
    return static_cast<int>(m_lists.games.size());
}

TableViewCellPtr MySelfViewController::cellForRow(TableView& table, const IndexPath& path) {
    // Both tables reach this method, but only the games table has rows. A reused cell that is not
    // a SelfGameCell is replaced by a new one under the same identifier.
    auto cell = std::dynamic_pointer_cast<SelfGameCell>(table.dequeueReusableCell(kGameRow));
    if (!cell)
        cell = make<SelfGameCell>(TableViewCellStyle::Default, kGameRow);
    // An out-of-range row returns the cell without a model, so a reused cell keeps what it showed
    // before.
    if (path.row >= 0 && path.row < static_cast<int>(m_lists.games.size()))
        cell->setModel(m_lists.games[static_cast<std::size_t>(path.row)]);
    return cell;
}

double MySelfViewController::heightForRow(TableView& table, const IndexPath&) {
    // Game rows take the cell's own height; a row of any other table gets 170.
    return &table == m_gamesTable.get() ? SelfGameCell::rowHeight() : 170;
}

int MySelfViewController::numberOfItems(CollectionView&, int) {
    return static_cast<int>(m_lists.album.size());
}

CollectionViewCellPtr MySelfViewController::cellForItem(CollectionView& view,
                                                        const IndexPath& path) {
    // Tiles come from the factory registered in buildLists. If the dequeued cell is not a
    // SelfPhotoCell, the null result is returned unfilled.
    auto cell =
        std::dynamic_pointer_cast<SelfPhotoCell>(view.dequeueReusableCell(kPhotoTile, path));
    if (cell && path.item() >= 0 && path.item() < static_cast<int>(m_lists.album.size()))
        cell->setModel(m_lists.album[static_cast<std::size_t>(path.item())]);
    return cell;
}

std::optional<Size> MySelfViewController::sizeForItem(CollectionView&, const IndexPath&) {
    // Every tile reports the same 1-by-1 size, whatever its photo.
    return Size{1, 1};
}

void MySelfViewController::didSelectItem(CollectionView&, const IndexPath& path) {
    // An index outside the album is ignored before the viewer is opened.
    if (path.item() < 0 || path.item() >= static_cast<int>(m_lists.album.size()))
        return;
    auto photos = makeScreen<MyPhotosViewController>();
    // The viewer gets the tapped position plus every photo URL and id from m_lists, so it pages
    // through the whole album starting at the tapped photo.
    photos->setIndex(path.item());
    photos->setPhotoArr(m_lists.photoUrls);
    photos->setImgId(m_lists.photoIds);
    photos->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(photos, true);
}

void MySelfViewController::edit() {
    auto editor = makeScreen<EditViewController>();
    editor->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(editor, true);
}

void MySelfViewController::addGame() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(makeScreen<AddGameViewController>(), true);
}

void MySelfViewController::openUploadSheet() {
    // The sheet is kept in m_photoSheet so this controller owns it while it is shown. Each open
    // replaces the previous sheet.
    m_photoSheet = AlbumPhotoSheet::create(
        *this, whileAlive(weakAs<MySelfViewController>(),
                          [](MySelfViewController& self, std::vector<Bytes> jpegs,
                             AlbumPhotoSheet::Source) {
                              // Each pick replaces what waited.
                              self.m_pending = std::move(jpegs);
                              self.upload();
                          }));
    m_photoSheet->show();
}

// Sends whatever m_pending holds. A failure goes to an empty handler, so only a reply reaches
// uploaded.
void MySelfViewController::upload() {
    AlbumUpload::send(
        m_pending,
        whileAlive(weakAs<MySelfViewController>(),
                   [](MySelfViewController& self, const Value& answer) { self.uploaded(answer); }),
        {});
}

void MySelfViewController::uploaded(const Value& answer) {
    // When signOutWhenElsewhere handles the answer, no hint is shown and nothing reloads.
    if (AlbumUpload::signOutWhenElsewhere(answer))
        return;
    // The service's message is shown for success and refusal alike. Only success fetches the
    // member again and switches to the album tab.
    UIViewControllerHUD::showHint(ResponseEnvelope::msg(answer));
    if (!ResponseEnvelope::isSuccess(answer))
        return;
    load();
    showTab(Tab::Album);
}
