#pragma once

// Distances on the earth's surface.
namespace Geodesy {

// The geodesic distance in metres between two coordinates (degrees) on the WGS-84
// ellipsoid, as the platform's location objects measure it.
double distanceMeters(double lat1, double lon1, double lat2, double lon2);

}  // namespace Geodesy
