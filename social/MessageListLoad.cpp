/*
 * Runs one page request for a message screen. It shows the spinner, sends the page with the
 * member's id and token taken from the account record at call time, and hides the spinner
 * whichever way the request ends. Both callbacks go through whileAlive and receive the screen as
 * self.
 */
#include "social/MessageListLoad.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/ui/WeakBinding.h"

namespace MessageListLoad {

void load(const std::shared_ptr<ViewController>& screen, const std::string& path, const Value& page,
          Done done, Failed failed) {
    OVUtils::showHudWith(screen->view());
    const Value parameters = Value::dictionary({{"page", page},
                                                {"userId", AccountRecord::text("memberId")},
                                                {"accessToken", AccountRecord::text("token")}});
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL(path), parameters,
        whileAlive(screen,
                   [done](ViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       // Only the answer's "data" reaches done; the rest of the answer is dropped
                       // here.
                       done(self, answer["data"]);
                   }),
        whileAlive(screen, [failed](ViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
            // failed is optional, and the error itself is never passed on.
            if (failed)
                failed(self);
        }));
}

}  // namespace MessageListLoad
