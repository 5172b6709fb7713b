/*
 * Sets up the home-screen fixture by running the base set-up and then preparing the launcher, and
 * builds club list dictionaries that carry distance and approved only when those values are given.
 */
#include "tests/app/clubs/HomeScreenTest.h"

void HomeScreenTest::SetUp() {
    AppHarness::SetUp();
    launcher.prepare();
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
