#pragma once

#include <memory>
#include <string>

// The device's video camera and the input that feeds its pictures to a capture
// session (see CameraSource for where the pictures come from).
class CaptureDevice {
public:
    // The default video camera; none when the device has none.
    static std::shared_ptr<CaptureDevice> defaultVideoDevice();

    std::string localizedName() const { return "Back Camera"; }
};
using CaptureDevicePtr = std::shared_ptr<CaptureDevice>;

class CaptureDeviceInput {
public:
    // An input for the device; none, with the reason in `error`, when there is no
    // device or the user refused the app the camera.
    static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(const CaptureDevicePtr& device,
                                                                     std::string* error = nullptr);

    explicit CaptureDeviceInput(CaptureDevicePtr device) : m_device(std::move(device)) {}
    const CaptureDevicePtr& device() const { return m_device; }

private:
    CaptureDevicePtr m_device;
};
using CaptureDeviceInputPtr = std::shared_ptr<CaptureDeviceInput>;
