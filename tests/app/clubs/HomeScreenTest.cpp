#include "tests/app/clubs/HomeScreenTest.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/device/LocationManager.h"

void HomeScreenTest::SetUp() {
    AppHarness::SetUp();
    service().answerJson("POST", "/v2/province",
                         Value::dictionary({{"province", "江苏省"}, {"city", "南京市"}}));
}

void HomeScreenTest::TearDown() {
    AppHarness::TearDown();
}

void HomeScreenTest::start(const std::string& location, bool guideSeen) {
    ASSERT_TRUE(LocationManager::simulate(location));
    if (guideSeen) {
        OVUtils::setObject(Bundle::version(), "version");
    } else {
        UserDefaults::standard().removeObject("version");
    }
    launch();
    settle();
}

NavigationController& HomeScreenTest::homeStack() {
    return static_cast<NavigationController&>(*tabs()->viewControllers().at(0));
}

std::shared_ptr<ClubViewController> HomeScreenTest::home() {
    return std::dynamic_pointer_cast<ClubViewController>(homeStack().viewControllers().front());
}

Value HomeScreenTest::club(const std::string& id, const Value& distance, const Value& approved) {
    Value item = Value::dictionary({{"clubId", id},
                                    {"name", "俱乐部" + id},
                                    {"address", "上海市静安区南京西路" + id + "号"},
                                    {"thumbnail", ""},
                                    {"lat", "31.23"},
                                    {"lon", "121.47"},
                                    {"participations", "12"},
                                    {"unknownKey", "ignored"}});
    if (!distance.isMissing())
        item.set("distance", distance);
    if (!approved.isMissing())
        item.set("approved", approved);
    return item;
}

void HomeScreenTest::signIn() {
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"memberId", "42"}, {"token", "tok"}, {"isON", "ON"}, {"lat", ""}, {"lon", ""}}));
}
