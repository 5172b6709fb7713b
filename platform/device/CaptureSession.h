#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/CaptureDevice.h"
#include "platform/device/CaptureMetadataOutput.h"
#include "platform/render/Image.h"

class View;

// Runs a camera input into its outputs. While running it takes the camera's
// pictures (the CameraSource frames in turn, every kFrameInterval seconds of the
// run loop's clock, or frames delivered by a test), keeps the latest for its
// preview layers and hands each to its outputs.
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static constexpr const char* kPresetHigh = "AVCaptureSessionPresetHigh";
    static constexpr double kFrameInterval = 0.1;

    ~CaptureSession();

    std::string sessionPreset = kPresetHigh;

    // One input and any number of outputs, each once.
    bool canAddInput(const CaptureDeviceInputPtr& input) const;
    void addInput(const CaptureDeviceInputPtr& input);
    bool canAddOutput(const CaptureMetadataOutputPtr& output) const;
    void addOutput(const CaptureMetadataOutputPtr& output);
    const std::vector<CaptureMetadataOutputPtr>& outputs() const { return m_outputs; }

    void startRunning();
    void stopRunning();
    bool isRunning() const { return m_running; }

    ImagePtr currentFrame() const { return m_frame; }
    // A picture from the camera; ignored unless running with an input.
    void deliverFrame(const ImagePtr& frame);
    // Every running session gets the picture (tests, hosts).
    static void deliverToRunningSessions(const ImagePtr& frame);
    static std::size_t runningSessionCount();

    // Views repainted with each new frame (the preview layers).
    void addFrameObserver(const std::shared_ptr<View>& view);

private:
    void feedNextFrame();

    CaptureDeviceInputPtr m_input;
    std::vector<CaptureMetadataOutputPtr> m_outputs;
    std::vector<std::weak_ptr<View>> m_observers;
    std::vector<std::string> m_framePaths;
    std::size_t m_nextFrame = 0;
    std::uint64_t m_feedTimer = 0;
    ImagePtr m_frame;
    bool m_running = false;
};
using CaptureSessionPtr = std::shared_ptr<CaptureSession>;
