#include "social/MessageListLoad.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"

namespace MessageListLoad {

void load(const std::shared_ptr<ViewController>& screen, const std::string& path, const Value& page,
          Done done, Failed failed) {
    OVUtils::showHudWith(screen->view());
    const Value parameters = Value::dictionary({{"page", page},
                                                {"userId", AccountRecord::text("memberId")},
                                                {"accessToken", AccountRecord::text("token")}});
    std::weak_ptr<ViewController> weak = screen;
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL(path), parameters,
        [weak, done](const Bytes& bytes) {
            auto self = weak.lock();
            if (!self)
                return;
            OVUtils::hideHudWith(self->view());
            done(*self, ResponseEnvelope::parse(bytes)["data"]);
        },
        [weak, failed](const HttpError&) {
            auto self = weak.lock();
            if (!self)
                return;
            OVUtils::hideHudWith(self->view());
            if (failed)
                failed(*self);
        });
}

}  // namespace MessageListLoad
