/*
 * Computes the distance between two latitude/longitude points on the ellipsoid. It iterates on the
 * longitude difference on an auxiliary sphere until a step changes it by less than 1e-12 radians,
 * then turns the resulting angle into metres with series terms. If 200 iterations do not settle,
 * it falls back to a great-circle distance on a sphere of mean radius. Non-finite input yields
 * NaN, and coincident points yield 0.
 */
#include "platform/device/Geodesy.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSemiMajor = 6378137.0;           // WGS-84 a
constexpr double kFlattening = 1 / 298.257223563;  // WGS-84 f
// Polar semi-axis b = a(1 − f), about 6356752.3 metres.
constexpr double kSemiMinor = kSemiMajor * (1 - kFlattening);
constexpr double kMeanRadius = 6371008.8;

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Great-circle distance; the fallback for nearly antipodal points where the
// ellipsoidal iteration does not settle.
double haversine(double lat1, double lon1, double lat2, double lon2) {
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double h =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // The min keeps asin's argument within 1 when rounding pushes h slightly above it for
    // antipodal points.
    return 2 * kMeanRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace

// Vincenty's inverse formula.
double Geodesy::distanceMeters(double lat1, double lon1, double lat2, double lon2) {
    if (!std::isfinite(lat1) || !std::isfinite(lon1) || !std::isfinite(lat2) ||
        !std::isfinite(lon2)) {
        return NAN;
    }
    const double f = kFlattening;
    const double L = radians(lon2 - lon1);
    // Reduced latitudes, tan U = (1 − f) tan φ, carry the ellipsoid latitudes onto the auxiliary
    // sphere.
    const double U1 = std::atan((1 - f) * std::tan(radians(lat1)));
    const double U2 = std::atan((1 - f) * std::tan(radians(lat2)));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

    double lambda = L;
    double sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        sinSigma = std::sqrt((cosU2 * sinLambda) * (cosU2 * sinLambda) +
                             (cosU1 * sinU2 - sinU1 * cosU2 * cosLambda) *
                                 (cosU1 * sinU2 - sinU1 * cosU2 * cosLambda));
        // Returning here also avoids dividing by zero in sinAlpha on the next line.
        if (sinSigma == 0) {
            return 0;  // the same point
        }
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // cosSqAlpha is 0 for a geodesic along the equator (both latitudes 0); cos2SigmaM is then
        // set to 0 rather than dividing by zero.
        cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0;
        const double C = f / 16 * cosSqAlpha * (4 + f * (4 - 3 * cosSqAlpha));
        const double previous = lambda;
        lambda =
            L + (1 - C) * f * sinAlpha *
                    (sigma + C * sinSigma *
                                 (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // Converged: uSq, A and B correct the spherical angle sigma into a length along the
        // ellipsoid, scaled by the semi-minor axis.
        if (std::fabs(lambda - previous) < 1e-12) {
            const double uSq = cosSqAlpha * (kSemiMajor * kSemiMajor - kSemiMinor * kSemiMinor) /
                               (kSemiMinor * kSemiMinor);
            const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
            const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
            const double deltaSigma =
                B * sinSigma *
                (cos2SigmaM + B / 4 *
                                  (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                                   B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                                       (-3 + 4 * cos2SigmaM * cos2SigmaM)));
            return kSemiMinor * A * (sigma - deltaSigma);
        }
    }
    // Reached when lambda keeps oscillating, as it can for nearly antipodal points.
    return haversine(lat1, lon1, lat2, lon2);
}
