/*
 * Returns a camera device only when the hardware has one, and wraps a device in an input unless
 * camera access was refused, reporting the reason through an optional string.
 */
#include "platform/device/CaptureDevice.h"

#include "platform/foundation/CameraSource.h"

std::shared_ptr<CaptureDevice> CaptureDevice::defaultVideoDevice() {
    if (!CameraSource::hasCamera())
        return nullptr;
    // A new object is created on each call.
    return std::make_shared<CaptureDevice>();
}

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(
    const CaptureDevicePtr& device, std::string* error) {
    const auto fail = [error](const char* reason) -> std::shared_ptr<CaptureDeviceInput> {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (!device)
        return fail("no camera");
    // This is checked after the null device, so with no camera the reason is always "no camera";
    // on success the error string is left untouched.
    if (CameraSource::isAccessDenied())
        return fail("camera access refused");
    return std::make_shared<CaptureDeviceInput>(device);
}
