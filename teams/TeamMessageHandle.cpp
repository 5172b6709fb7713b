#include "teams/TeamMessageHandle.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/ui/NavigationController.h"

namespace TeamMessageHandle {

Value memberParameters() {
    return Value::dictionary({{"userId", AccountRecord::text("memberId")},
                              {"accessToken", AccountRecord::text("token")}});
}

std::string itemURL(const std::string& path, const Value& id) {
    return AppConfig::apiURL(path + "/" + HttpRequestManager::pathSegment(id.text()));
}

void load(const std::shared_ptr<ViewController>& screen, const std::string& path, const Value& id,
          std::function<void(ViewController& screen, const Value& data)> show) {
    OVUtils::showHudWith(screen->view());
    std::weak_ptr<ViewController> weak = screen;
    OVUtils::sendNetWorkWithUrl(
        itemURL(path, id), memberParameters(),
        [weak, show](const Value& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            OVUtils::hideHudWith(self->view());
            show(*self, answer["data"]);
        },
        [weak](const HttpError&) {
            if (auto self = weak.lock())
                OVUtils::hideHudWith(self->view());
        });
}

void post(const std::shared_ptr<ViewController>& screen, const std::string& path,
          const std::string& idKey, const Value& id, const std::string& op,
          std::function<void(ViewController& screen, bool accepted)> done) {
    postForAnswer(screen, path, idKey, id, op, [done](ViewController& self, const Value& answer) {
        done(self, ResponseEnvelope::isSuccess(answer));
    });
}

void postForAnswer(const std::shared_ptr<ViewController>& screen, const std::string& path,
                   const std::string& idKey, const Value& id, const std::string& op,
                   std::function<void(ViewController& screen, const Value& answer)> answered) {
    OVUtils::showHudWith(screen->view());
    Value parameters = memberParameters();
    parameters.set(idKey, id.text());
    parameters.set("op", op);
    std::weak_ptr<ViewController> weak = screen;
    OVUtils::postDataWithUrl(
        AppConfig::apiURL(path), parameters, nullptr,
        [weak, answered](const Bytes& bytes) {
            auto self = weak.lock();
            if (!self)
                return;
            OVUtils::hideHudWith(self->view());
            answered(*self, ResponseEnvelope::parse(bytes));
        },
        [weak](const HttpError&) {
            if (auto self = weak.lock())
                OVUtils::hideHudWith(self->view());
        });
}

void acceptFromList(const std::shared_ptr<ViewController>& list, const std::string& path,
                    const std::string& idKey, const Value& id) {
    post(list, path, idKey, id, "accept", [](ViewController& screen, bool accepted) {
        finishHandling(screen, accepted, "成功", "失败");
    });
}

void finishHandling(ViewController& page, bool done, const std::string& doneText,
                    const std::string& failedText) {
    OVUtils::showHint(done ? doneText : failedText);
    if (!done)
        return;
    if (auto* navigation = page.navigationController())
        navigation->popViewController(true);
}

ButtonPtr addAgreeButton(const ViewPtr& parent, const Rect& frame,
                         std::function<void(const ButtonPtr& button)> action) {
    auto button = std::make_shared<Button>();
    OVUtils::buttonWithBtn(button, frame, 3, Color::hex(0xEA6120), 15, parent, "同意");
    button->setTitleColor(Color::hex(0x666666), ControlState::Selected);
    button->setBackgroundColor(Color::clear());
    button->setBorderWidth(1);
    button->setBorderColor(Color::hex(0x666666));
    std::weak_ptr<Button> weak = button;
    button->addTarget(ControlEvent::TouchUpInside, [weak, action] {
        if (auto self = weak.lock())
            action(self);
    });
    return button;
}

std::optional<IndexPath> rowOfView(const TableView& table, const View& view) {
    const Rect frame = view.frameInWindow();
    // In the table's bounds, that is in content coordinates.
    return table.indexPathForRowAtPoint(table.convertFromWindow({frame.midX(), frame.midY()}));
}

}  // namespace TeamMessageHandle
