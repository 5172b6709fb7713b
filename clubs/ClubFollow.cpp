/*
 * Sends a follow or unfollow request for a club and updates the star button from the answer. The
 * star's selection picks the endpoint. The account's member parameters are merged in after clubId
 * and type, so they win on a shared key. Both callbacks are bound weakly, so a screen or star
 * released before the answer is left alone. The spinner is hidden on success and on failure.
 */
#include "clubs/ClubFollow.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/ui/WeakBinding.h"

namespace ClubFollow {

void toggle(ViewController& screen, const std::string& clubId, const ButtonPtr& star) {
    OVUtils::showHudWith(screen.view());
    Value parameters = Value::dictionary({{"clubId", clubId}, {"type", "club"}});
    for (const auto& [key, value] : AccountRecord::memberParameters().entries())
        parameters.set(key, value);
    // A selected star marks a followed club, so it picks removal; an unselected star picks
    // storing.
    const std::string path = star->isSelected() ? "/followings/remove" : "/followings/store";
    std::weak_ptr<ViewController> weakScreen = screen.weak_from_this();
    auto flipStar = whileAlive(std::weak_ptr<Button>(star),
                               [](Button& shown) { shown.setSelected(!shown.isSelected()); });
    OVUtils::postDataWithUrl(
        AppConfig::apiURL(path), parameters, {},
        whileAlive(weakScreen,
                   [flipStar](ViewController& self, const Bytes& answer) {
                       OVUtils::hideHudWith(self.view());
                       const Value parsed = Value::parseJson(answer);
                       // Only an accepted change moves the star; a refusal keeps it as it is.
                       if (parsed["code"].description() == "1")
                           flipStar();
                       const std::string message = parsed["msg"].text();
                       if (!message.empty())
                           OVUtils::showHint(message);
                   }),
        whileAlive(weakScreen, [](ViewController& self,
                                  const HttpError&) { OVUtils::hideHudWith(self.view()); }),
        &screen);
}

}  // namespace ClubFollow
