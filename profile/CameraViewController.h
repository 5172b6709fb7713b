/*
 * Declares the QR scanning screen, which is both a view controller and the delegate of its capture
 * metadata output. It keeps the scan line's animation state and timer id beside the capture
 * device, input, output, session and preview that setUpCremera rebuilds.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/CaptureDevice.h"
#include "platform/device/CaptureMetadataOutput.h"
#include "platform/device/CaptureSession.h"
#include "platform/device/CaptureVideoPreviewLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

// "二维码扫描": reads a QR code through the camera and opens its text as a page.
class CameraViewController : public ViewController, public CaptureMetadataOutputDelegate {
public:
    // Seconds between scan line steps.
    static constexpr double kTick = 0.02;
    // Steps each way; at 2 points a step the line sweeps 260 points, the preview's height.
    static constexpr int kTurningStep = 130;
    static constexpr const char* kCameraRefused =
        "无法打开相机,请在设置->隐私->相机中打开程序的相机使用权限";

    ~CameraViewController() override;
    std::string className() const override { return "CameraViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void configUI();
    // One step of the scan line.
    void animation();
    // Camera, session and preview, at every appearance.
    void setUpCremera();
    void captureOutput_didOutputMetadataObjects(
        CaptureMetadataOutput& output, const std::vector<MetadataObject>& objects) override;

private:
    friend class CameraViewControllerTestApi;

    void stopTimer();
    void stopSession();
    void leaveWithAlert();

    ImageViewPtr m_line;
    // Steps below lineTop, from 0 to kTurningStep.
    int m_step = 0;
    // Direction of travel; true moves the line down.
    bool m_down = true;
    // Run loop timer id; 0 when none is scheduled.
    std::uint64_t m_timer = 0;

    CaptureDevicePtr m_device;
    CaptureDeviceInputPtr m_input;
    CaptureMetadataOutputPtr m_output;
    CaptureSessionPtr m_session;
    CaptureVideoPreviewLayerPtr m_preview;
};
