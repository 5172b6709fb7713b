/*
 * Builds what join-request and invitation handling share: the member's request parameters, an
 * item's URL path, the accept or refuse fields, the row's "同意" button and the lookup of the row a
 * view sits in. handleParameters starts from memberParameters and adds the id and op.
 * acceptFromList posts those fields and passes the answer's success to finishHandling, which shows
 * one of two hints and pops the screen only on success.
 */
#include "teams/TeamMessageHandle.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

namespace TeamMessageHandle {

Value memberParameters() {
    return Value::dictionary({{"userId", AccountRecord::text("memberId")},
                              {"accessToken", AccountRecord::text("token")}});
}

// The id goes through HttpRequestManager::pathSegment before joining, giving path + "/" + segment
// rather than the raw id text.
std::string itemPath(const std::string& path, const Value& id) {
    return path + "/" + HttpRequestManager::pathSegment(id.text());
}

Value handleParameters(const std::string& idKey, const Value& id, const std::string& op) {
    Value parameters = memberParameters();
    // Set after memberParameters, so the id under idKey and the op sit beside userId and
    // accessToken in one dictionary.
    parameters.set(idKey, id.text());
    parameters.set("op", op);
    return parameters;
}

void acceptFromList(const std::shared_ptr<ViewController>& list, const std::string& path,
                    const std::string& idKey, const Value& id) {
    ScreenRequest::post<ViewController>(
        *list, path, handleParameters(idKey, id, "accept"),
        [](ViewController& screen, const Value& answer) {
            // The screen handed to finishHandling is the list itself, so on success it is the list
            // that pops, not a detail page.
            finishHandling(screen, ResponseEnvelope::isSuccess(answer), "成功", "失败");
        });
}

void finishHandling(ViewController& page, bool done, const std::string& doneText,
                    const std::string& failedText) {
    OVUtils::showHint(done ? doneText : failedText);
    if (!done)
        return;
    // A page with no navigation controller still gets the hint but stays where it is.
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
    // Bound to the button with whileAlive, so the handler runs only while the button lives; the
    // action gets the button back as a shared pointer through self().
    button->addTarget(ControlEvent::TouchUpInside, whileAlive(button, [action](Button& self) {
                          action(std::static_pointer_cast<Button>(self.self()));
                      }));
    return button;
}

std::optional<IndexPath> rowOfView(const TableView& table, const View& view) {
    // Example: a window frame of {100, 200, 40, 20} gives the centre (120, 210), which is mapped
    // into table coordinates before the row lookup.
    const Rect frame = view.frameInWindow();
    // In the table's bounds, that is in content coordinates.
    return table.indexPathForRowAtPoint(table.convertFromWindow({frame.midX(), frame.midY()}));
}

}  // namespace TeamMessageHandle
