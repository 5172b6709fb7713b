#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the device's camera gets its pictures, for the whole process: the host's
// --camera (a picture file, a folder of frames, or "denied" for a camera whose
// access the user refused) or a test. Without a source the device has no camera.
namespace CameraSource {

constexpr const char* kDenied = "denied";

void set(const std::optional<std::string>& source);
std::optional<std::string> source();

// The device has a camera (any source, refused or not).
bool hasCamera();
// The user refused the app the camera.
bool isAccessDenied();
// The pictures the camera sees, in order: the file, or the folder's PNG and JPEG
// files sorted by name; none when refused or without a source.
std::vector<std::string> framePaths();

// No camera again.
void reset();

}  // namespace CameraSource
