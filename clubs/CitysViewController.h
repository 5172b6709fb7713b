#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/TagCloud.h"

// City chooser: the cities of one province, or the districts of a municipality.
class CitysViewController : public ViewController {
public:
    std::string className() const override { return "CitysViewController"; }

    void setProvince(const std::string& province) { m_province = province; }
    const std::string& province() const { return m_province; }

    void viewDidLoad() override;
    void buttonPressed(const ButtonPtr& sender);

    // The names offered for a province of the place list (in file order).
    static std::vector<std::string> placeNamesForProvince(const Value& placeList,
                                                          const std::string& province);
    static bool isMunicipality(const std::string& province);

private:
    friend class CitysViewControllerTestApi;

    std::string m_province;
    TagCloudPtr m_sphereView;
};
