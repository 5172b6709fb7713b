#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/support/SampleFiles.h"

namespace {

// The GET paths the sample routes answer.
std::set<std::string> answeredPaths(const Value& routes) {
    std::set<std::string> paths;
    for (const Value& route : routes.items()) {
        if (route["method"].string() == "GET")
            paths.insert(route["path"].string());
    }
    return paths;
}

}  // namespace

// Every route's answer is there, and every request and invitation that a sample
// list shows opens a sample detail.
TEST(MyTeamsSamplesTest, ListsAndTheirDetailsGoTogether) {
    const Value routes = sample_files::json("routes.d/myteams.json");
    ASSERT_TRUE(routes.isArray());
    for (const Value& route : routes.items()) {
        SCOPED_TRACE(route["file"].string());
        EXPECT_TRUE(sample_files::json(route["file"].string()).isDictionary());
    }
    const auto paths = answeredPaths(routes);
    struct List {
        const char* file;
        const char* path;
        const char* idKey;
        bool nested;
    };
    for (const List& list :
         {List{"myteams/me-teamRequests.json", "/v2/me/teamRequests", "requestId", true},
          List{"myteams/me-teamInvitations.json", "/v2/me/teamInvitations", "invitationId",
               false}}) {
        SCOPED_TRACE(list.file);
        const Value data = sample_files::json(list.file)["data"];
        const Value items = list.nested ? data["requests"] : data;
        ASSERT_GE(items.size(), 2u);
        for (const Value& item : items.items())
            EXPECT_TRUE(paths.count(std::string(list.path) + "/" + item[list.idKey].text()))
                << item[list.idKey].text();
    }
    // Two pages of cards for the sample member, with a team of 12 members.
    std::size_t largest = 0;
    for (const char* page : {"myteams/me-teams-1.json", "myteams/me-teams-2.json"}) {
        const Value cards = sample_files::json(page)["data"];
        EXPECT_GE(cards.size(), 1u);
        for (const Value& card : cards.items())
            largest = std::max(largest, card["memberAvatars"].size());
    }
    EXPECT_EQ(largest, 12u);
}
