#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/TagCloud.h"

// Province chooser: the province names of the place list on a rotating tag cloud.
class CityController : public ViewController {
public:
    std::string className() const override { return "CityController"; }

    void setProvinceBlock(std::function<void(const std::string&)> block) {
        m_provinceBlock = std::move(block);
    }
    const std::function<void(const std::string&)>& provinceBlock() const { return m_provinceBlock; }
    // "YES" sends a province with cities on to the city chooser.
    void setIsCity(const std::string& isCity) { m_isCity = isCity; }
    const std::string& isCity() const { return m_isCity; }

    void viewDidLoad() override;
    void buttonPressed(const ButtonPtr& sender);

private:
    friend class CityControllerTestApi;

    std::function<void(const std::string&)> m_provinceBlock;
    std::string m_isCity;
    TagCloudPtr m_sphereView;
};
