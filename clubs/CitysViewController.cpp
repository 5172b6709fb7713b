/*
 * City chooser for one province: placeNamesForProvince picks the names from the place list,
 * viewDidLoad shows them on a tag cloud, and a tap in buttonPressed pops back past the province
 * chooser and stores the city and province in user defaults. The four municipalities in
 * isMunicipality are offered by district, other provinces by city. m_province must be set before
 * the view loads, since viewDidLoad reads it.
 */
#include "clubs/CitysViewController.h"

#include <algorithm>
#include <array>

#include "clubs/PlaceChooserCloud.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

namespace {

void appendNames(const Value& entries, std::vector<std::string>& names) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        names.push_back(entries[i]["name"].description());
}

}  // namespace

// Exact string match against four names; any other string counts as a province.
bool CitysViewController::isMunicipality(const std::string& province) {
    static const std::array<std::string, 4> municipalities = {"上海", "北京", "重庆", "天津"};
    return std::find(municipalities.begin(), municipalities.end(), province) !=
           municipalities.end();
}

// Every entry whose name matches adds its names, so a repeated province entry adds them again. For
// a province with cities [A, B] the result is [A, B]; for a municipality whose cities have
// districts [a, b], [c] and [d], it is [a, b, c].
std::vector<std::string> CitysViewController::placeNamesForProvince(const Value& placeList,
                                                                    const std::string& province) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < placeList.size(); ++i) {
        const Value entry = placeList[i];
        if (entry["name"].description() != province)
            continue;
        const Value cities = entry["cities"];
        if (!isMunicipality(province)) {
            appendNames(cities, names);
            continue;
        }
        // A municipality lists its districts under its first two entries; fewer is
        // taken as it is.
        for (std::size_t c = 0; c < std::min<std::size_t>(2, cities.size()); ++c)
            appendNames(cities[c]["districts"], names);
    }
    return names;
}

void CitysViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto names = placeNamesForProvince(PlaceChooserCloud::readPlaceList(), m_province);
    std::weak_ptr<CitysViewController> weakSelf = as<CitysViewController>();
    m_sphereView = PlaceChooserCloud::build(
        *view(), names,
        whileAlive(weakSelf, [](CitysViewController& self, const ButtonPtr& sender) {
            self.buttonPressed(sender);
        }));
}

void CitysViewController::buttonPressed(const ButtonPtr& sender) {
    PlaceChooserCloud::playTapFeedback(m_sphereView, sender);
    const std::string city = sender->currentTitle();
    auto self = shared_from_this();  // keeps this screen while it is popped
    if (auto* navigation = navigationController()) {
        // With stack [A, province chooser, this screen], index size - 3 is A, so both choosers
        // leave together. With fewer than three screens, it goes back to the root.
        const auto& stack = navigation->viewControllers();
        if (stack.size() >= 3)
            navigation->popToViewController(stack[stack.size() - 3].get(), true);
        else
            navigation->popToRootViewController(true);
    }
    // Written after the pop starts; the owning pointer taken above keeps m_province readable here.
    UserDefaults::standard().setObject("city", Value(city));
    UserDefaults::standard().setObject("province", Value(m_province));
}
