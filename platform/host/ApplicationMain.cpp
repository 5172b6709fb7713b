/*
 * Runs the process from the command line to exit. ApplicationMain parses the options, starts font
 * and image warm-up, applies configure(), marks the current thread as the main loop's thread and
 * hands over to runHeadless or runWindow; both go through launch() and are followed by the same
 * shutDown(). Headless runs read a script or standard input under a manual clock; window runs use
 * the system clock.
 */
#include "platform/host/ApplicationMain.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "platform/chat/ImKit.h"
#include "platform/chat/ImVoiceDevices.h"
#include "platform/chat/XmppImTransport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/host/HeadlessDriver.h"
#include "platform/host/HostOptions.h"
#include "platform/host/WindowModule.h"
#include "platform/net/CurlTransferQueue.h"
#include "platform/render/ImagePrefetch.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontMapWarmup.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ImagePickerController.h"

namespace {

// Returned for a bad command line, an unreadable script, or a delegate class that launch() could
// not find.
constexpr int kUsageError = 2;
// Seconds handed to the headless driver's runAfterLaunch together with the script stream.
constexpr double kLaunchSettleSeconds = 10;

void configure(const HostOptions& options) {
    // The home folder is set on every run, keeping Paths::home() when none is given; each later
    // option changes its setting only when it is non-empty or present.
    Paths::setHome(options.home.empty() ? Paths::home() : options.home);
    if (!options.service.empty())
        Settings::set("service", options.service);
    if (!options.location.empty())
        Settings::set("location", options.location);
    if (!options.chat.empty())
        Settings::set("chat", options.chat);
    if (!options.chatDomain.empty())
        Settings::set("chat.domain", options.chatDomain);
    if (!options.microphone.empty())
        ImVoiceDevices::setMicrophoneFile(options.microphone);
    if (options.screen)
        Window::setScreenSize(*options.screen);
    if (!options.photos.empty())
        ImagePickerController::setPhotoLibraryFolder(options.photos);
    if (!options.camera.empty())
        ImagePickerController::setCameraPicture(options.camera);
    // A new chat transport is installed on every call, whatever the options say.
    ImKit::shared().setTransport(std::make_shared<XmppImTransport>());
}

bool launch(const HostOptions& options, const std::string& delegateClassName) {
    Application& app = Application::shared();
    Value launchOptions;
    // The push option is read as JSON and passed under the remote-notification key; without it the
    // app gets a missing Value.
    if (!options.push.empty()) {
        launchOptions = Value::dictionary(
            {{Application::kLaunchRemoteNotificationKey, Value::parseJson(options.push)}});
    }
    app.launch(delegateClassName, launchOptions);
    // Success is judged only by whether launching produced a delegate.
    if (app.delegate())
        return true;
    std::cerr << "no application delegate class named " << delegateClassName << "\n";
    return false;
}

int runHeadless(const HostOptions& options, const std::string& delegateClassName) {
    std::ifstream file;
    // The script is opened before the clock and launch, so an unreadable file fails at once with
    // the usage code.
    if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::cerr << "cannot read the script " << options.script << "\n";
            return kUsageError;
        }
    }
    // Dates start from today; time then moves only as the script says.
    RunLoop::main().useManualClock(SystemClock().calendarNow());
    HeadlessDriver driver(std::cout, std::cerr);
    driver.prepareFrames(Window::screenSize());
    if (!launch(options, delegateClassName))
        return kUsageError;
    // With no script the driver reads standard input; file stays open in this scope for the whole
    // run.
    return driver.runAfterLaunch(options.script.empty() ? std::cin : file, kLaunchSettleSeconds);
}

int runWindow(const HostOptions& options, const std::string& delegateClassName) {
    // Window runs use real time, unlike the manual clock of headless runs.
    RunLoop::main().setClock(std::make_shared<SystemClock>());
    if (!launch(options, delegateClassName))
        return kUsageError;
    WindowOptions windowOptions;
    windowOptions.frames = options.frames;
    windowOptions.shotPath = options.shot;
    return WindowModule::run(windowOptions);
}

// Frees the app's screens while the loop they cancel timers on still exists; left
// to exit-time destruction, the loop may go first. Transfers still out end now,
// stale; the transfer worker itself stops at exit, so a process that runs the app
// again (the tests) still has it.
void shutDown() {
    FontMapWarmup::finish();  // the app may have laid out no text
    ImagePrefetch::end();     // nor drawn a frame
    CurlTransferQueue::shared().abortAll();
    Application::shared().terminate();
    ImKit::shared().reset();  // signs out of the chat server and stops the kit's thread
    // The loop is reset last, after terminate() has freed the screens that cancel timers on it.
    RunLoop::main().reset();
}

}  // namespace

int ApplicationMain(int argc, char** argv, const std::string& delegateClassName) {
    const std::string program = argc > 0 ? argv[0] : "zantor";
    // std::min(argc, 1) keeps the range valid when argc is 0 and otherwise skips the program name.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    std::string error;
    const auto options = HostOptions::parse(args, error);
    if (!options) {
        std::cerr << program << ": " << error << "\n" << HostOptions::usage(program);
        return kUsageError;
    }
    // Help goes to standard output with exit code 0, before any warm-up or configuration starts.
    if (options->help) {
        std::cout << HostOptions::usage(program);
        return 0;
    }
    FontMapWarmup::start();
    ImagePrefetch::begin();
    configure(*options);
    RunLoop::main().setMainThreadToCurrent();
    // shutDown() follows either runner, also when launch failed and the runner returned early.
    const int code = options->headless ? runHeadless(*options, delegateClassName)
                                       : runWindow(*options, delegateClassName);
    shutDown();
    return code;
}
