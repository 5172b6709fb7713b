#include "clubs/PlaceViewController.h"

#include "platform/foundation/NumberText.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kNavigationBarHeight = 64;

// A coordinate text read as single precision: its leading number, 0 for none.
double degrees(const std::string& text) {
    // Through memory, so the optimiser cannot skip the rounding to single precision.
    volatile float single = static_cast<float>(NumberText::leadingReal(text));
    return single;
}

}  // namespace

void PlaceViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    const Location coordinate{degrees(m_lat), degrees(m_lon)};
    const Size screen = Window::screenSize();
    m_mapView = make<MapView>(Rect{0, 0, screen.width, screen.height - kNavigationBarHeight});
    view()->addSubview(m_mapView);
    m_mapView->setRegion({coordinate, {kSpanDegrees, kSpanDegrees}}, true);

    m_annotation = std::make_shared<HMAnnotation>();
    m_annotation->setCoordinate(coordinate);
    m_annotation->setTitle(m_name);
    m_mapView->addAnnotation(m_annotation);
    m_mapView->selectAnnotation(m_annotation, true);
}

void PlaceViewController::showClub(const Value& club) {
    m_location = club["address"].text();
    m_lon = club["lon"].text();
    m_lat = club["lat"].text();
    m_name = club["name"].text();
    setTitle("俱乐部地址");
}
