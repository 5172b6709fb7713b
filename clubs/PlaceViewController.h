#pragma once

#include <memory>
#include <string>

#include "clubs/HMAnnotation.h"
#include "platform/device/MapView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// A club's place on the map, its pin selected so that the club's name shows at
// once. The address is kept, not shown; the opener sets the title.
class PlaceViewController : public ViewController {
public:
    static constexpr double kSpanDegrees = 0.5;

    std::string className() const override { return "PlaceViewController"; }
    void viewDidLoad() override;

    const std::string& location() const { return m_location; }
    void setLocation(const std::string& location) { m_location = location; }

    const std::string& lon() const { return m_lon; }
    void setLon(const std::string& lon) { m_lon = lon; }

    const std::string& lat() const { return m_lat; }
    void setLat(const std::string& lat) { m_lat = lat; }

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // Address, coordinates, name and title from a club record.
    void showClub(const Value& club);

private:
    friend class PlaceViewControllerTestApi;

    std::string m_location;
    std::string m_lon;
    std::string m_lat;
    std::string m_name;
    MapViewPtr m_mapView;
    std::shared_ptr<HMAnnotation> m_annotation;
};
