/*
 * Sends a screen's GET or POST through OVUtils. The spinner goes on the screen's view and the path
 * becomes the service URL. Either outcome hides the spinner first and then calls the screen's
 * callback. Both callbacks are wrapped by whileAlive with only a weak reference to the screen, so
 * the request does not hold the screen. acceptedElseShowMsg and closeWhenAccepted then judge a
 * write's answer by its "code".
 */
#include "Utils/Tools/ScreenRequest.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

void ScreenRequest::send(Method method, ViewController& screen, const std::string& path,
                         const Value& parameters, Answered<ViewController> answered,
                         Failed<ViewController> failed, const Options& options) {
    if (options.spinner)
        OVUtils::showHudWith(screen.view());
    // Copied out of options, because options is a reference that the later callbacks must not rely
    // on.
    const bool spinner = options.spinner;
    auto hideSpinner = [spinner](ViewController& self) {
        if (spinner)
            OVUtils::hideHudWith(self.view());
    };
    std::weak_ptr<ViewController> weak = screen.weak_from_this();
    auto onAnswer = [hideSpinner, answered = std::move(answered)](ViewController& self,
                                                                  const Value& answer) {
        hideSpinner(self);
        if (answered)
            answered(self, answer);
    };
    auto onFailure = whileAlive(
        weak, [hideSpinner, failed = std::move(failed)](ViewController& self, const HttpError&) {
            hideSpinner(self);
            if (failed)
                failed(self);
        });
    const std::string url = AppConfig::apiURL(path);
    // A GET's answer arrives already as a value. A POST's answer arrives as bytes and is parsed
    // below, so both reach the same onAnswer.
    if (method == Method::Get) {
        OVUtils::sendNetWorkWithUrl(options.request, url, parameters,
                                    whileAlive(weak, std::move(onAnswer)), std::move(onFailure));
        return;
    }
    OVUtils::postDataWithUrl(
        options.request, url, parameters,
        whileAlive(weak,
                   [onAnswer = std::move(onAnswer)](ViewController& self, const Bytes& bytes) {
                       onAnswer(self, ResponseEnvelope::parse(bytes));
                   }),
        std::move(onFailure));
}

bool ScreenRequest::acceptedElseShowMsg(const Value& answer) {
    if (ResponseEnvelope::isSuccess(answer))
        return true;
    OVUtils::showHint(ResponseEnvelope::msg(answer));
    return false;
}

bool ScreenRequest::closeWhenAccepted(ViewController& screen, const Value& answer,
                                      const std::function<void()>& accepted) {
    // The toast shows on success as well as on failure.
    OVUtils::showHint(ResponseEnvelope::msg(answer));
    if (!ResponseEnvelope::isSuccess(answer))
        return false;
    if (accepted)
        accepted();
    // With no navigation controller nothing is popped, yet the result is still true.
    if (auto* navigation = screen.navigationController())
        navigation->popViewController(true);
    return true;
}
