/*
 * Runs the "我的赛事" screen. Two buttons, "官方赛事" and "娱乐赛", sit in a 50-point bar with a red
 * indicator under the chosen one. The official side loads the member's events from /me/events into
 * m_events, then rebuilds a two-column collection view that uses this controller as its data
 * source and delegate. The entertainment side removes that grid and shows a placeholder picture. A
 * generation counter lets only the newest load's answer fill the grid. Selecting a tile pushes the
 * event's detail screen.
 */
#include "events/MyEventViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "events/EventDetailViewController.h"
#include "events/MyEventCollectionCell.h"
#include "events/MyEventTableViewCell.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kBarHeight = 50;
// The navigation bar and the button bar above the grid.
constexpr double kAboveGrid = 114;
// One section per sample row, each holding a single row.
constexpr int kFunGameRows = 4;

// The entertainment matches' list: four sample rows, a section each.
class FunGameRows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfSections(TableView&) override { return kFunGameRows; }
    int numberOfRows(TableView&, int) override { return 1; }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath&) override {
        // Reuses a row when the table has one; otherwise builds a new MyEventTableViewCell.
        auto cell = table.dequeueReusableCell("MyEventTableViewCell");
        return cell ? cell : make<MyEventTableViewCell>();
    }
    double heightForRow(TableView&, const IndexPath&) override {
        return MyEventTableViewCell::kHeight;
    }
    // A nearly zero but positive header height, so the grouped table shows almost no gap above
    // each section.
    double heightForHeader(TableView&, int) override { return 0.03; }
    double heightForFooter(TableView&, int) override { return 10; }
};

}  // namespace

// Exact, case-sensitive match: "pending" gives "未开始", "inprogress" gives "进行中", "finished" gives
// "已结束", and anything else, "" included, gives an empty string.
std::string MyEventViewController::stageText(const std::string& state) {
    if (state == "pending")
        return "未开始";
    if (state == "inprogress")
        return "进行中";
    if (state == "finished")
        return "已结束";
    return {};
}

void MyEventViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("我的赛事");
    view()->setBackgroundColor(Color::rgb(248, 248, 248));
    // The bar is built first, and then the official events start loading as the default view.
    createSegment();
    loadDataWithEvent();
}

void MyEventViewController::createSegment() {
    const double width = Window::screenSize().width;
    const auto addButton = [&](const std::string& title, double x,
                               void (MyEventViewController::*action)()) {
        // Each button takes half the width, so "官方赛事" covers x 0 to width/2 and "娱乐赛" covers
        // width/2 to width.
        auto button = make<Button>(Rect{x, 0, width / 2, kBarHeight});
        button->setBackgroundColor(Color::white());
        button->setTitle(title);
        button->setTitleColor(Color::black());
        button->setTitleFont(Font::system(15));
        // The action is bound through a weak reference to this screen with whileAlive, so the
        // button does not keep the screen alive.
        button->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<MyEventViewController>(), action));
        view()->addSubview(button);
    };
    addButton("官方赛事", 0, &MyEventViewController::clickBtn1);
    addButton("娱乐赛", width / 2, &MyEventViewController::clickBtn2);

    auto line = make<View>(Rect{0, kBarHeight, width, 0.3});
    line->setBackgroundColor(Color::lightGray());
    view()->addSubview(line);
    // At y 48 and 2 points high, the indicator fills the last two points of the 50-point bar, just
    // above the grey line.
    m_indicator = make<View>(Rect{0, 48, width / 2, 2});
    m_indicator->setBackgroundColor(Color::red());
    view()->addSubview(m_indicator);
}

void MyEventViewController::moveIndicator(double x) {
    // Only x changes; the indicator keeps its width of half the screen.
    Rect frame = m_indicator->frame();
    frame.origin.x = x;
    m_indicator->setFrame(frame);
}

void MyEventViewController::clickBtn1() {
    moveIndicator(0);
    // The placeholder is dropped so that createFunGameUI builds it again next time.
    if (m_placeholder) {
        m_placeholder->removeFromSuperview();
        m_placeholder.reset();
    }
    loadDataWithEvent();
    // createUI runs at once with the m_events that loadDataWithEvent has just cleared, so an empty
    // grid shows until the answer arrives and showEvents builds the grid again.
    createUI();
}

void MyEventViewController::clickBtn2() {
    moveIndicator(Window::screenSize().width / 2);
    createFunGameUI();
}

void MyEventViewController::loadDataWithEvent() {
    OVUtils::showHudWith(view());
    // Clearing here means the grid never shows the events of an earlier load once a new one has
    // started.
    m_events.clear();
    // For example, tapping "官方赛事" twice starts loads 1 and 2; if the answer to load 1 comes in
    // after load 2 began, its generation no longer matches and it is dropped.
    const unsigned load = ++m_loadGeneration;
    const Value parameters = AccountRecord::memberParameters();
    auto self = weakAs<MyEventViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/events"), parameters,
        whileAlive(self,
                   [load](MyEventViewController& screen, const Value& answer) {
                       // The progress indicator is hidden for every answer, stale or current, and
                       // also on failure.
                       OVUtils::hideHudWith(screen.view());
                       if (load == screen.m_loadGeneration)
                           screen.showEvents(answer);
                   }),
        whileAlive(self, [](MyEventViewController& screen, const HttpError&) {
            OVUtils::hideHudWith(screen.view());
        }));
}

void MyEventViewController::showEvents(const Value& answer) {
    // Keys must be registered before the models are filled.
    MyEventModel::registerKeys();
    auto events = AssignToObject::customModelsOf<MyEventModel>(
        MyEventModel::kClassName, ResponseEnvelope::arrayOf(answer["data"]));
    // Appends to the list that loadDataWithEvent emptied.
    m_events.insert(m_events.end(), events.begin(), events.end());
    createUI();
}

void MyEventViewController::createUI() {
    // Any earlier grid is taken off the screen before a new one replaces it, so tiles do not stack
    // up.
    if (m_collectionView)
        m_collectionView->removeFromSuperview();
    const Size screen = Window::screenSize();
    CollectionViewFlowLayout layout;
    // Two columns: with bounds 375 wide each tile is (375 - 20) / 2 = 177.5 wide and 150 high.
    layout.itemSize = {(view()->bounds().width() - 20) / 2, 150};
    layout.sectionInset = {5, 5, 5, 5};
    layout.minimumLineSpacing = 5;
    m_collectionView =
        make<CollectionView>(Rect{0, kBarHeight, screen.width, screen.height - kAboveGrid}, layout);
    m_collectionView->setBackgroundColor(Color::white());
    // shared_from_this requires that the controller is already owned by a shared_ptr when this
    // runs.
    auto self = std::static_pointer_cast<MyEventViewController>(shared_from_this());
    m_collectionView->dataSource = self;
    m_collectionView->delegate = self;
    m_collectionView->registerCellFactory(kReuseIdentifier,
                                          [] { return make<MyEventCollectionCell>(); });
    view()->addSubview(m_collectionView);
}

void MyEventViewController::createFunGameUI() {
    if (m_collectionView) {
        // The pointer is reset as well as removed, so createUI later starts from an empty slot.
        m_collectionView->removeFromSuperview();
        m_collectionView.reset();
    }
    const Size screen = Window::screenSize();
    // The placeholder is built only once; repeated taps on "娱乐赛" reuse it.
    if (!m_placeholder) {
        m_placeholder = make<ImageView>(Rect{0, 0, screen.width, screen.height - kAboveGrid});
        m_placeholder->setImage(Image::named("empty_event"));
        m_placeholder->setContentMode(ContentMode::ScaleAspectFit);
        view()->addSubview(m_placeholder);
    }
    // The matches' list is prepared for a later release and kept off the screen.
    auto rows = std::make_shared<FunGameRows>();
    // Kept on the screen so the rows object lives as long as the screen holds the table.
    m_funGameRows = rows;
    // The table is never added as a subview, so nothing of it appears.
    m_funGameTable = make<TableView>(Rect{0, kBarHeight, screen.width, screen.height - kAboveGrid},
                                     TableViewStyle::Grouped);
    m_funGameTable->dataSource = rows;
    m_funGameTable->delegate = rows;
}

int MyEventViewController::numberOfItems(CollectionView&, int) {
    // One section whose item count equals the number of loaded events; it is 0 while a load is
    // running.
    return static_cast<int>(m_events.size());
}

CollectionViewCellPtr MyEventViewController::cellForItem(CollectionView& view,
                                                         const IndexPath& path) {
    // The cast relies on the factory that createUI registered for kReuseIdentifier, which only
    // makes MyEventCollectionCell.
    auto cell = std::static_pointer_cast<MyEventCollectionCell>(
        view.dequeueReusableCell(kReuseIdentifier, path));
    // at() throws when the index is past the end of the list, rather than reading outside it.
    const auto& event = m_events.at(static_cast<std::size_t>(path.item()));
    ImageCache::setImage(cell->imageView(), event->thumbnailUrl.text());
    cell->nameLabel()->setText(event->name.text());
    cell->dateLabel()->setText(event->fromDate.text());
    const std::string state = event->state.text();
    cell->stageLbl()->setText(stageText(state));
    // Only events in progress get the orange stage backing; all other states, unknown ones
    // included, keep the grey one.
    cell->stageLbl()->setBackgroundColor(state == "inprogress" ? Color::rgb(255, 102, 0, 0.8)
                                                               : Color::rgb(85, 85, 85, 0.8));
    return cell;
}

void MyEventViewController::didSelectItem(CollectionView&, const IndexPath& path) {
    // Out-of-range indexes are ignored, so a stale selection cannot index past the list.
    if (path.item() < 0 || path.item() >= static_cast<int>(m_events.size()))
        return;
    auto detail = makeScreen<EventDetailViewController>();
    detail->setEventId(m_events[static_cast<std::size_t>(path.item())]->eventId.text());
    // The detail screen is pushed only when this screen sits in a navigation stack; otherwise the
    // tap does nothing.
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
