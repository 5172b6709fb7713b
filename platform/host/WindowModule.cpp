/*
 * Fills a table of plain function pointers that forward to the program's run loop, window, driver,
 * clipboard and audio. It then loads the window module by file name and hands the table to the
 * module's entry.
 */
#include "platform/host/WindowModule.h"

#include <cstdlib>
#include <iostream>

#include "platform/chat/ImVoiceDevices.h"
#include "platform/foundation/LoadableModule.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/UiDriver.h"
#include "platform/host/WindowFrame.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/InputEventTime.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/Window.h"

namespace {

// Only lambdas without captures convert to the function pointer fields. The designated
// initializers must follow the order of the struct's declarations.
const WindowProgram kProgram = {
    .nextTimerDelay = [] { return RunLoop::main().nextTimerDelay(); },
    .runPending = [] { RunLoop::main().runPending(); },
    .animating =
        [] { return Animator::animationsInFlight() > 0 || KeyframeAnimation::anyRunning(); },
    .setWakeHook = [](std::function<void()> hook) { RunLoop::main().setWakeHook(std::move(hook)); },
    .window = [] { return UiDriver::window(); },
    .screenSize = [] { return Window::screenSize(); },
    .setScreenScale = [](double scale) { Window::setScreenScale(scale); },
    .scrollAt = [](Window& window, Point at, double dx, double dy) { window.scrollAt(at, dx, dy); },
    .typeText = [](Window& window, const std::string& text) { window.typeText(text); },
    .deleteBackward = [](Window& window) { window.deleteBackward(); },
    .pressKey = [](Window& window, EditKey key, bool extend) { window.pressKey(key, extend); },
    .pressText = [](Window& window, Point at, int clicks,
                    bool extend) { return window.pressText(at, clicks, extend); },
    .moveTextPointer = [](Window& window, Point at) { window.moveTextPointer(at); },
    .useClipboard =
        [](std::function<std::string()> read, std::function<void(const std::string&)> write) {
            Clipboard::useSystem({std::move(read), std::move(write)});
        },
    .back = [] { UiDriver().back(); },
    .press =
        [](Point at, double age) {
            // The time object is built from now minus age and lives until the driver call returns.
            const InputEventTime happened(RunLoop::main().now() - age);
            UiDriver().press(at);
        },
    .moveFinger =
        [](Point at, double age) {
            const InputEventTime happened(RunLoop::main().now() - age);
            UiDriver().moveTo(at);
        },
    .lift =
        [](Point at, double age) {
            const InputEventTime happened(RunLoop::main().now() - age);
            UiDriver().lift(at);
        },
    .rotate = [](const std::string& orientation) { UiDriver().rotate(orientation); },
    .drawFrame =
        [](cairo_surface_t* frame, Window& window, double scale, bool whole,
           const std::vector<Rect>& also, std::int64_t wallClockMs) {
            // Only the repainted areas cross back; the frame's instant is dropped.
            return WindowFrame::draw(frame, window, scale, whole, also,
                                     StatusBar::clockText(wallClockMs))
                .areas;
        },
    .setAudioMaker =
        [](std::function<std::unique_ptr<AudioOutput>()> maker) {
            AudioOutput::setMaker(std::move(maker));
        },
    .setVoicePlayer =
        [](std::function<void(const std::vector<std::int16_t>&)> player) {
            ImVoiceDevices::setPlayer(std::move(player));
        },
    .endAtOnce =
        [](int status) {
            // The chat store's and the caches' writes are whole as they go; the
            // defaults wait a moment on the run loop.
            UserDefaults::standard().flush();
            // _Exit runs no exit handlers and flushes no stdio or stream buffers, so buffered
            // output must go out first.
            std::cout.flush();
            std::_Exit(status);
        },
};

}  // namespace

namespace WindowModule {

int run(const WindowOptions& options) {
    std::string error;
    using Entry = int (*)(const WindowOptions*, const WindowProgram*);
    const auto entry =
        reinterpret_cast<Entry>(LoadableModule::entry(kFileName, "zantorRunWindowHost", error));
    // A null entry means loading or lookup failed, and error holds why.
    if (!entry) {
        std::cerr << "cannot load the window host: " << error << "\n";
        return 1;
    }
    // kProgram has static storage, so the table stays valid for as long as the module runs.
    return entry(&options, &kProgram);
}

}  // namespace WindowModule
