#pragma once

#include <functional>
#include <string>

#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// How a screen's request differs from the plain one (outside the class, so that its
// defaults can serve the class's own default arguments).
struct ScreenRequestOptions {
    bool spinner = true;
    OVUtils::RequestOptions request;
};

// A screen's request on the two operations of OVUtils: the spinner on the screen's
// view until the answer or the failure, the service URL of the path, the answer read
// as JSON, and the callbacks only while the screen lives, the screen first.
class ScreenRequest {
public:
    template <typename Screen>
    using Answered = std::function<void(Screen& screen, const Value& answer)>;
    template <typename Screen>
    using Failed = std::function<void(Screen& screen)>;

    using Options = ScreenRequestOptions;
    static Options withoutSpinner() { return {false, {}}; }
    // The forms that speak for themselves: no toast of the operations' own.
    static Options silent(bool spinner = true) {
        return {spinner, OVUtils::RequestOptions::quiet()};
    }

    template <typename Screen>
    static void get(Screen& screen, const std::string& path, const Value& parameters,
                    Answered<Screen> answered, Failed<Screen> failed = {},
                    const Options& options = {}) {
        send(Method::Get, screen, path, parameters, erase(std::move(answered)),
             erase(std::move(failed)), options);
    }
    template <typename Screen>
    static void post(Screen& screen, const std::string& path, const Value& parameters,
                     Answered<Screen> answered, Failed<Screen> failed = {},
                     const Options& options = {}) {
        send(Method::Post, screen, path, parameters, erase(std::move(answered)),
             erase(std::move(failed)), options);
    }

    // A write's answer: true when its "code" is "1"; otherwise its "msg" shows as
    // the toast and the result is false.
    static bool acceptedElseShowMsg(const Value& answer);
    // A write whose answer speaks for itself: its "msg" shows as the toast; on "1"
    // `accepted` runs and the screen goes back. True then.
    static bool closeWhenAccepted(ViewController& screen, const Value& answer,
                                  const std::function<void()>& accepted = {});

private:
    enum class Method { Get, Post };

    template <typename Screen>
    static Answered<ViewController> erase(Answered<Screen> answered) {
        if (!answered)
            return {};
        return [answered = std::move(answered)](ViewController& screen, const Value& answer) {
            answered(static_cast<Screen&>(screen), answer);
        };
    }
    template <typename Screen>
    static Failed<ViewController> erase(Failed<Screen> failed) {
        if (!failed)
            return {};
        return [failed = std::move(failed)](ViewController& screen) {
            failed(static_cast<Screen&>(screen));
        };
    }

    static void send(Method method, ViewController& screen, const std::string& path,
                     const Value& parameters, Answered<ViewController> answered,
                     Failed<ViewController> failed, const Options& options);
};
