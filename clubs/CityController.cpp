/*
 * Province chooser: viewDidLoad puts the names of the stored place list on a tag cloud whose taps
 * reach buttonPressed. A province listed with no cities is reported through the province block,
 * stored in user defaults with the city cleared, and the screen is popped. Otherwise, with isCity
 * "YES", a city chooser for it is pushed; with any other value, the province is reported and the
 * screen popped without touching user defaults.
 */
#include "clubs/CityController.h"

#include "clubs/CitysViewController.h"
#include "clubs/PlaceChooserCloud.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

void CityController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Value places = PlaceChooserCloud::readPlaceList();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < places.size(); ++i)
        names.push_back(places[i]["name"].description());
    // The cloud's tap handler holds only a weak pointer to this controller, bound through
    // whileAlive.
    std::weak_ptr<CityController> weakSelf = as<CityController>();
    m_sphereView = PlaceChooserCloud::build(
        *view(), names, whileAlive(weakSelf, [](CityController& self, const ButtonPtr& sender) {
            self.buttonPressed(sender);
        }));
}

void CityController::buttonPressed(const ButtonPtr& sender) {
    PlaceChooserCloud::playTapFeedback(m_sphereView, sender);
    const std::string province = sender->currentTitle();
    auto self = shared_from_this();  // the pop below may drop the last other owner
    const Value places = PlaceChooserCloud::readPlaceList();
    // Matches the button title against each entry's name. A province with cities, or one missing
    // from the list, falls through to the checks below.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Value entry = places[i];
        if (entry["name"].description() != province)
            continue;
        if (!entry["cities"].empty())
            continue;
        if (m_provinceBlock)
            m_provinceBlock(province);
        UserDefaults::standard().setObject("province", Value(province));
        UserDefaults::standard().setObject("city", Value(std::string()));
        if (auto* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    // Compared with the exact string "YES"; any other value, empty included, ends in the plain pop
    // below.
    if (m_isCity == "YES") {
        auto cities = makeScreen<CitysViewController>();
        cities->setProvince(province);
        if (auto* navigation = navigationController())
            navigation->pushViewController(cities, true);
        return;
    }
    if (m_provinceBlock)
        m_provinceBlock(province);
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}
