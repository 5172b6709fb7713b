/*
 * Loads the films of one event and shows them in a two-column grid, where a tapped card opens a
 * player. viewDidLoad starts the request. showFilms, bound so it runs only while the screen is
 * alive, turns the answer's "data" array into EventMovieModel records and rebuilds the grid. The
 * grid then reads m_dataArr through the data source and delegate methods below, which also give
 * the card size, insets and row spacing.
 */
#include "events/EventVideoViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/NetTool.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "events/EventVideoCollectionViewCell.h"
#include "events/VideoPlayViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

// The grid is the screen height less this, so a 667-point screen gives a grid 603 high.
constexpr double kNavigationBarHeight = 64;
constexpr double kCardHeight = EventVideoCollectionViewCell::kCardHeight;
constexpr double kMargin = 5;

}  // namespace

void EventVideoViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("比赛视频");
    m_dataArr.clear();
    view()->setBackgroundColor(Color::white());
    loadData();
}

void EventVideoViewController::loadData() {
    NetTool::requestWithUrlString(
        AppConfig::apiURL("/films?"), Value::dictionary({{"eventId", m_eventId.text()}}),
        whileAlive(weakAs<EventVideoViewController>(), &EventVideoViewController::showFilms),
        // NetTool shows the time-out or the failure.
        [](const HttpError&) {});
}

void EventVideoViewController::showFilms(const Value& answer) {
    // The keys must be declared before AssignToObject builds records from them.
    EventMovieModel::registerKeys();
    m_dataArr = AssignToObject::customModelsOf<EventMovieModel>(
        EventMovieModel::kClassName, ResponseEnvelope::arrayOf(answer["data"]));
    createCollectView();
}

void EventVideoViewController::createCollectView() {
    // A second answer replaces the old grid instead of stacking a new one on top.
    if (m_videoCollectView)
        m_videoCollectView->removeFromSuperview();
    const Size screen = Window::screenSize();
    m_videoCollectView =
        make<CollectionView>(Rect{0, 0, screen.width, screen.height - kNavigationBarHeight});
    m_videoCollectView->setBackgroundColor(Color::white());
    // The grid's data source and delegate get the controller's shared pointer. shared_from_this
    // works only when a shared_ptr already owns the controller.
    auto self = std::static_pointer_cast<EventVideoViewController>(shared_from_this());
    m_videoCollectView->dataSource = self;
    m_videoCollectView->delegate = self;
    m_videoCollectView->registerCellFactory(kReuseIdentifier,
                                            [] { return make<EventVideoCollectionViewCell>(); });
    view()->addSubview(m_videoCollectView);
}

int EventVideoViewController::numberOfItems(CollectionView&, int) {
    return static_cast<int>(m_dataArr.size());
}

CollectionViewCellPtr EventVideoViewController::cellForItem(CollectionView& view,
                                                            const IndexPath& path) {
    auto cell = std::static_pointer_cast<EventVideoCollectionViewCell>(
        view.dequeueReusableCell(kReuseIdentifier, path));
    cell->setBackgroundColor(Color::white());
    // at() throws for an item past the list instead of reading out of range.
    cell->setModel(*m_dataArr.at(static_cast<std::size_t>(path.item())));
    return cell;
}

std::optional<Size> EventVideoViewController::sizeForItem(CollectionView&, const IndexPath&) {
    // The 20 points taken off the width cover the two 5-point side insets and leave 10 between the
    // columns. A 375-point view gives cards 177.5 wide.
    return Size{(view()->bounds().width() - 20) / 2, kCardHeight};
}

std::optional<EdgeInsets> EventVideoViewController::insetForSection(CollectionView&, int) {
    return EdgeInsets{kMargin, kMargin, kMargin, kMargin};
}

std::optional<double> EventVideoViewController::minimumLineSpacingForSection(CollectionView&, int) {
    return kMargin;
}

void EventVideoViewController::didSelectItem(CollectionView&, const IndexPath& path) {
    // A tap on an index outside the current list opens nothing.
    if (path.item() < 0 || path.item() >= static_cast<int>(m_dataArr.size()))
        return;
    auto player = makeScreen<VideoPlayViewController>();
    player->setVideoURL(m_dataArr[static_cast<std::size_t>(path.item())]->filmUrl.text());
    if (auto* navigation = navigationController())
        navigation->pushViewController(player, true);
}
