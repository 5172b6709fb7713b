#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// A club's place: address, coordinate texts and the club name; the opener sets its title.
class PlaceViewController : public ViewController {
public:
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

private:
    std::string m_location;
    std::string m_lon;
    std::string m_lat;
    std::string m_name;
};
