/*
 * Tests the province cloud (CityController) and the city cloud (CitysViewController) on a
 * navigation stack: root, then opener, then chooser. Tags are pressed by title. Depending on
 * isCity and whether the province has cities, a press calls the province callback, pushes the city
 * cloud or stores the place in UserDefaults, popping back to the opener in the callback and
 * storing cases. Most tests use the bundled place list. Others write a small one and point the
 * bundle's resources directory at it, and TearDown restores that directory and deletes the files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "clubs/CityController.h"
#include "clubs/CitysViewController.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/app/clubs/CityControllerTestApi.h"
#include "tests/app/clubs/CitysViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

// Builds a place with a name and its children under childKey, either "cities" or "districts".
Value place(const std::string& name, std::vector<Value> children, const char* childKey) {
    auto entry = Value::dictionary({{"name", Value(name)}});
    entry.set(childKey, Value::array(std::move(children)));
    return entry;
}

Value named(const std::string& name) {
    return Value::dictionary({{"name", Value(name)}});
}

// Tag titles in the cloud's tag order.
std::vector<std::string> tagTitles(const TagCloudPtr& cloud) {
    std::vector<std::string> titles;
    for (const auto& tag : cloud->tags())
        titles.push_back(tag->currentTitle());
    return titles;
}

class CityChooserTest : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        launch();
        // Saved before any test can redirect it, so TearDown can put it back.
        m_savedResources = Bundle::resourcesDir();
        // Known old values show whether a press stored anything.
        UserDefaults::standard().setObject("province", Value("旧省"));
        UserDefaults::standard().setObject("city", Value("旧市"));
    }
    void TearDown() override {
        Bundle::setResourcesDir(m_savedResources);
        if (!m_placeDir.empty())
            std::filesystem::remove_all(m_placeDir);
        AppHarness::TearDown();
    }

    // A place list of our own: a province without cities, one with two cities and
    // a municipality with a single entry.
    void useSmallPlaceList() {
        m_placeDir = home() + "/places";
        std::filesystem::create_directories(m_placeDir);
        const auto list = Value::array({
            place("海岛", {}, "cities"),
            place("江南", {place("苏城", {named("园区")}, "districts"), named("杭城")}, "cities"),
            place("北京", {place("城区", {named("东城"), named("西城")}, "districts")}, "cities"),
        });
        // The file must be named add.plist, the resource the screens load.
        ASSERT_TRUE(PropertyList::write(m_placeDir + "/add.plist", list));
        Bundle::setResourcesDir(m_placeDir);
    }

    // Stack: the opener, then the province chooser on top.
    std::shared_ptr<CityController> openProvinceChooser(const std::string& isCity) {
        m_opener = makeScreen<ViewController>();
        // A plain root under the opener, so the choosers can pop back to the opener without
        // emptying the stack.
        m_navigation = std::make_shared<NavigationController>(makeScreen<ViewController>());
        window()->setRootViewController(m_navigation);
        m_navigation->pushViewController(m_opener, false);
        auto chooser = makeScreen<CityController>();
        // Tests pass "" or "YES"; with "YES" a province with cities opens the city cloud instead
        // of calling back.
        chooser->setIsCity(isCity);
        chooser->setProvinceBlock([this](const std::string& name) { m_chosen.push_back(name); });
        m_navigation->pushViewController(chooser, false);
        settle();
        return chooser;
    }

    // Presses the first tag with this title and settles; a missing title fails the test.
    void press(const TagCloudPtr& cloud, const std::string& title) {
        for (const auto& tag : cloud->tags())
            if (tag->currentTitle() == title) {
                tag->sendActions(ControlEvent::TouchUpInside);
                settle();
                return;
            }
        FAIL() << "no tag " << title;
    }

    std::string stored(const char* key) const {
        // Values compared as their text description.
        return UserDefaults::standard().objectForKey(key).description();
    }

    std::string m_savedResources;
    std::string m_placeDir;
    std::shared_ptr<NavigationController> m_navigation;
    ViewControllerPtr m_opener;
    std::vector<std::string> m_chosen;
};

TEST_F(CityChooserTest, ProvinceChooserListsEveryProvinceOfTheBundledList) {
    auto chooser = openProvinceChooser("");
    const auto titles = tagTitles(CityControllerTestApi(*chooser).sphereView());
    // The bundled list holds 34 provinces, from 北京 to 台湾.
    ASSERT_EQ(titles.size(), 34u);
    EXPECT_EQ(titles.front(), "北京");
    EXPECT_EQ(titles.back(), "台湾");
    EXPECT_EQ(CityControllerTestApi(*chooser).sphereView()->frame(),
              (Rect{0, 100, Window::screenSize().width, Window::screenSize().width}));
    EXPECT_TRUE(CityControllerTestApi(*chooser).sphereView()->isRotating());
}

// With isCity empty, a province that has cities calls back and pops, but stores nothing.
TEST_F(CityChooserTest, ProvinceWithCitiesFromHomeCallsBackAndPopsWithoutStoring) {
    auto chooser = openProvinceChooser("");
    press(CityControllerTestApi(*chooser).sphereView(), "河北");
    EXPECT_EQ(m_chosen, std::vector<std::string>{"河北"});
    EXPECT_EQ(m_navigation->topViewController(), m_opener);
    EXPECT_EQ(stored("province"), "旧省");
    EXPECT_EQ(stored("city"), "旧市");
}

TEST_F(CityChooserTest, ProvinceWithoutCitiesStoresItAndPopsOnBothRoads) {
    useSmallPlaceList();
    // Both isCity values take the same road for a province without cities: store it, clear city,
    // call back and pop.
    for (const std::string isCity : {"", "YES"}) {
        SCOPED_TRACE(isCity);
        m_chosen.clear();
        auto chooser = openProvinceChooser(isCity);
        press(CityControllerTestApi(*chooser).sphereView(), "海岛");
        EXPECT_EQ(m_chosen, std::vector<std::string>{"海岛"});
        EXPECT_EQ(stored("province"), "海岛");
        EXPECT_EQ(stored("city"), "");
        EXPECT_EQ(m_navigation->topViewController(), m_opener);
    }
}

TEST_F(CityChooserTest, IsCityOpensCityChooserForProvinceWithCities) {
    auto chooser = openProvinceChooser("YES");
    press(CityControllerTestApi(*chooser).sphereView(), "河北");
    EXPECT_TRUE(m_chosen.empty());
    auto cities = std::dynamic_pointer_cast<CitysViewController>(m_navigation->topViewController());
    ASSERT_TRUE(cities);
    EXPECT_EQ(cities->province(), "河北");
    const auto titles = tagTitles(CitysViewControllerTestApi(*cities).sphereView());
    // 河北 has 11 cities in the bundled list; nothing is stored until a city is pressed.
    ASSERT_EQ(titles.size(), 11u);
    EXPECT_EQ(titles.front(), "石家庄市");
    EXPECT_EQ(stored("province"), "旧省");
}

TEST_F(CityChooserTest, BeijingDistrictTapStoresPlaceAndReturnsToOpener) {
    auto chooser = openProvinceChooser("YES");
    press(CityControllerTestApi(*chooser).sphereView(), "北京");
    auto cities = std::dynamic_pointer_cast<CitysViewController>(m_navigation->topViewController());
    ASSERT_TRUE(cities);
    // The districts of both entries, the first entry's first.
    const auto titles = tagTitles(CitysViewControllerTestApi(*cities).sphereView());
    ASSERT_EQ(titles.size(), 16u);
    const Value list = PropertyList::read(Bundle::pathForResource("add", "plist"));
    EXPECT_EQ(titles.front(), list[0]["cities"][0]["districts"][0]["name"].description());
    EXPECT_EQ(titles.back(), list[0]["cities"][1]["districts"][7]["name"].description());

    // A district press stores it as city with 北京 as province. It pops past both choosers to the
    // opener without calling back.
    press(CitysViewControllerTestApi(*cities).sphereView(), titles[3]);
    EXPECT_EQ(m_navigation->topViewController(), m_opener);
    EXPECT_EQ(stored("city"), titles[3]);
    EXPECT_EQ(stored("province"), "北京");
    EXPECT_TRUE(m_chosen.empty());
}

TEST_F(CityChooserTest, PlaceNamesPerProvince) {
    const auto list = Value::array({
        place("江南", {place("苏城", {named("园区")}, "districts"), named("杭城")}, "cities"),
        place("北京", {place("城区", {named("东城"), named("西城")}, "districts")}, "cities"),
        place("上海", {}, "cities"),
        place("天津",
              {place("甲", {named("一")}, "districts"), place("乙", {named("二")}, "districts"),
               place("丙", {named("三")}, "districts")},
              "cities"),
    });
    // An unknown province, like one without entries, gives no names.
    const struct {
        std::string province;
        std::vector<std::string> names;
    } cases[] = {
        {"江南", {"苏城", "杭城"}},
        {"北京", {"东城", "西城"}},  // a single entry is used as it is
        {"上海", {}},
        {"天津", {"一", "二"}},  // only the first two entries
        {"无此省", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CitysViewController::placeNamesForProvince(list, c.province), c.names)
            << c.province;
}

TEST_F(CityChooserTest, MunicipalityWithOneEntryStillOpens) {
    useSmallPlaceList();
    auto chooser = openProvinceChooser("YES");
    // With the small list 北京 has a single entry, and the city cloud shows its two districts.
    press(CityControllerTestApi(*chooser).sphereView(), "北京");
    auto cities = std::dynamic_pointer_cast<CitysViewController>(m_navigation->topViewController());
    ASSERT_TRUE(cities);
    EXPECT_EQ(tagTitles(CitysViewControllerTestApi(*cities).sphereView()),
              (std::vector<std::string>{"东城", "西城"}));
}

TEST_F(CityChooserTest, TapGrowsNameAndResumesRotationAfterward) {
    auto chooser = openProvinceChooser("YES");
    auto cloud = CityControllerTestApi(*chooser).sphereView();
    ButtonPtr tag = cloud->tags()[2];
    // Sent without settling, so the checks see the state at once: rotation stops and the tag
    // doubles in size.
    tag->sendActions(ControlEvent::TouchUpInside);
    EXPECT_FALSE(cloud->isRotating());
    EXPECT_EQ(tag->transform().scaleX, 2);
    // After 0.3 s the tag is back to normal size; rotation resumes only after another 0.3 s.
    advance(0.3);
    EXPECT_EQ(tag->transform().scaleX, 1);
    advance(0.3);
    EXPECT_TRUE(cloud->isRotating());
}

}  // namespace
