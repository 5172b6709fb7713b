/*
 * Checks Geodesy::distanceMeters against known ellipsoid distances, each within its own tolerance
 * in metres and in both directions, then covers nearly antipodal points and NaN input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/device/Geodesy.h"

TEST(GeodesyDistance, KnownDistancesOnTheEllipsoid) {
    struct Case {
        const char* what;
        double lat1, lon1, lat2, lon2;
        double meters;
        double tolerance;
    };
    // A tolerance of 0 for the same point demands exactly zero metres.
    const std::vector<Case> cases = {
        // Vincenty's own worked example (Flinders Peak to Buninyong).
        {"Flinders Peak", -37.95103342, 144.42486789, -37.65282114, 143.92649554, 54972.271, 0.01},
        {"same point", 31.2, 121.4, 31.2, 121.4, 0, 0},
        {"one degree of latitude at the equator", 0, 0, 1, 0, 110574.4, 1},
        {"one degree of latitude at 45", 44.5, 10, 45.5, 10, 111132.9, 2},
        {"one degree of longitude at the equator", 0, 0, 0, 1, 111319.5, 1},
        {"across the date line", 0, 179.5, 0, -179.5, 111319.5, 1},
        {"pole to pole", 90, 0, -90, 0, 20003931.5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Geodesy::distanceMeters(c.lat1, c.lon1, c.lat2, c.lon2), c.meters, c.tolerance)
            << c.what;
        // Swapping the two points must give the same distance.
        EXPECT_NEAR(Geodesy::distanceMeters(c.lat2, c.lon2, c.lat1, c.lon1), c.meters, c.tolerance)
            << c.what << " (reversed)";
    }
}

TEST(GeodesyDistance, NearlyAntipodalPointsStillGiveADistance) {
    // The points are half a degree short of antipodal in latitude and 0.3 degrees short in
    // longitude; the answer must be finite and close to half the meridian length, about 20.0e6
    // metres.
    const double d = Geodesy::distanceMeters(0, 0, 0.5, 179.7);
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_GT(d, 19.9e6);
    EXPECT_LT(d, 20.1e6);
}

TEST(GeodesyDistance, NonFiniteInputGivesNaN) {
    EXPECT_TRUE(std::isnan(Geodesy::distanceMeters(NAN, 0, 0, 0)));
}
