/*
 * Checks that the home tab treats an answer nested 80000 arrays deep exactly like one that is
 * plainly not JSON, by comparing the texts each leaves visible.
 */
#include <string>

#include "tests/app/clubs/ClubViewControllerTestApi.h"
#include "tests/app/clubs/HomeScreenTest.h"
#include "tests/support/TableViewChecker.h"

namespace {

// An array holding itself `levels` times: "[[[...]]]".
std::string nested(int levels) {
    // For example, nested(3) gives "[[[]]]".
    return std::string(levels, '[') + std::string(levels, ']');
}

}  // namespace

TEST_F(HomeScreenTest, AnswersNestedDeeperThanTheCapAreRefusedAsUnparsable) {
    // The home tab as it shows answers given in `body`.
    const auto homeWith = [this](const std::string& body) {
        signIn();
        // Every home request gets the same body, so no endpoint returns a usable answer.
        for (const char* path : {"/v2/slides", "/v2/clubs/around", "/v2/clubs/local"}) {
            service().answer("GET", path, 200, body, "application/json");
        }
        service().answer("POST", "/v2/province", 200, body, "application/json");
        start("31.2,121.4");
        EXPECT_TRUE(home());
        EXPECT_TRUE(checkTableDataSource(*ClubViewControllerTestApi(*home()).tableView()));
        return visibleTexts();
    };
    const auto deep = homeWith(nested(80000));
    tearDown();
    setUp();
    const auto unparsable = homeWith("[[not json");
    EXPECT_EQ(deep, unparsable);
    // Guards against the two runs matching only because nothing showed at all.
    EXPECT_FALSE(deep.empty());
}
