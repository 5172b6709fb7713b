/*
 * Checks the bundled sample service answers behind the home lists. ordersByDistance picks the
 * routes in routes.d/home.json that serve a club list sorted by distance. For each such route the
 * test loads its answer file and walks the clubs in order, keeping the last known distance and
 * whether a club without one has been seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Value.h"
#include "tests/support/SampleFiles.h"

namespace {

// True only for the around and local paths, and there only when orderBy is absent or one of the
// accepted distance values.
bool ordersByDistance(const Value& route) {
    const std::string path = route["path"].string();
    if (path != "/v2/clubs/around" && path != "/v2/clubs/local")
        return false;
    const Value order = route["query"]["orderBy"];
    return order.isNone() || order == Value("distance") || order == Value("diatance");
}

}  // namespace

// The home lists the sample service answers come nearest first, as the service
// orders them by distance; a club without a distance comes last.
TEST(SampleListsTest, ListsByDistanceComeNearestFirst) {
    const Value routes = sample_files::json("routes.d/home.json");
    ASSERT_TRUE(routes.isArray());
    int checked = 0;
    for (const Value& route : routes.items()) {
        if (!ordersByDistance(route))
            continue;
        SCOPED_TRACE(route["file"].string());
        const Value clubs = sample_files::json(route["file"].string());
        ASSERT_TRUE(clubs.isArray());
        // Starting below zero lets any first distance, 0 included, pass the non-decreasing check.
        double last = -1;
        bool unknownSeen = false;
        for (const Value& club : clubs.items()) {
            const std::string distance = club["distance"].string();
            if (distance.empty()) {
                unknownSeen = true;
                continue;
            }
            EXPECT_FALSE(unknownSeen) << "a known distance after an unknown one";
            EXPECT_GE(std::stod(distance), last);
            last = std::stod(distance);
        }
        ++checked;
    }
    // Keeps the test from passing with nothing checked when no route matches.
    EXPECT_GT(checked, 0);
}
