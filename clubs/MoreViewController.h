#pragma once

#include <optional>
#include <string>

#include "platform/services/LocationManager.h"
#include "platform/ui/ViewController.h"

class MoreViewController : public ViewController {
public:
    std::string className() const override { return "MoreViewController"; }
    const std::optional<Location>& location() const { return m_location; }
    void setLocation(const std::optional<Location>& location) { m_location = location; }
    const std::optional<std::string>& province() const { return m_province; }
    void setProvince(const std::optional<std::string>& province) { m_province = province; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("更多俱乐部");
    }

private:
    std::optional<Location> m_location;
    std::optional<std::string> m_province;
};
