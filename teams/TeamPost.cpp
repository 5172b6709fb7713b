/*
 * Sends a member's POST from a screen and routes the reply back to it. sendFrom builds the
 * parameters, shows the HUD and posts. Both reply paths lock a weak pointer to the screen, return
 * if it is gone, hide the HUD and then call the typed callback that send wrapped. sendEdit is one
 * use of send that reports the answer's msg and closes the editor on success.
 */
#include "teams/TeamPost.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"

void TeamPost::sendFrom(ViewController& screen, const std::string& path, const Value& fields,
                        Answered<ViewController> answered, Failed<ViewController> failed) {
    Value parameters = AccountRecord::memberParameters();
    // The fields are set after the record's parameters, so a field with the same key is set last.
    for (const auto& [key, value] : fields.entries())
        parameters.set(key, value);
    OVUtils::showHudWith(screen.view());
    // Only a weak reference is captured, so a pending request does not keep a closed screen alive.
    std::weak_ptr<ViewController> weak = screen.weak_from_this();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL(path), parameters, {},
        [weak, answered](const Bytes& bytes) {
            auto self = weak.lock();
            if (!self)
                return;
            // Hidden before the callback runs, on the success and the failure path alike.
            OVUtils::hideHudWith(self->view());
            answered(*self, ResponseEnvelope::parse(bytes));
        },
        [weak, failed](const HttpError&) {
            auto self = weak.lock();
            if (!self)
                return;
            OVUtils::hideHudWith(self->view());
            failed(*self);
        },
        &screen);
}

void TeamPost::sendEdit(ViewController& editor, const std::string& path, const Value& fields,
                        const std::string& text, std::function<void(const std::string&)> block) {
    send<ViewController>(editor, path, fields,
                         [text, block](ViewController& self, const Value& answer) {
                             OVUtils::showHint(ResponseEnvelope::msg(answer));
                             if (!ResponseEnvelope::isSuccess(answer))
                                 return;
                             // The opener's callback is optional; the editor still closes without
                             // one.
                             if (block)
                                 block(text);
                             if (auto* navigation = self.navigationController())
                                 navigation->popViewController(true);
                         });
}
