#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// What join requests and team invitations share: the member's parameters, the
// path of one item, the accept or refuse fields and the "同意" button of a list row.
namespace TeamMessageHandle {

// "userId" and "accessToken" of the member record, read now.
Value memberParameters();
// The path followed by the id as one path segment.
std::string itemPath(const std::string& path, const Value& id);
// The member's parameters with the item's id under idKey and the handling "op".
Value handleParameters(const std::string& idKey, const Value& id, const std::string& op);

// "同意" of a list row: accepts the item; done, "成功" and the list pops itself,
// else "失败" and the list stays.
void acceptFromList(const std::shared_ptr<ViewController>& list, const std::string& path,
                    const std::string& idKey, const Value& id);
// Ends a handling in a detail page: done pops back to the list with `doneText`,
// else `failedText` and the page stays.
void finishHandling(ViewController& page, bool done, const std::string& doneText,
                    const std::string& failedText);

// A row's "同意": 55 x 30 with a grey border; the action gets the button.
ButtonPtr addAgreeButton(const ViewPtr& parent, const Rect& frame,
                         std::function<void(const ButtonPtr& button)> action);
// The row under the centre of a view shown in the table.
std::optional<IndexPath> rowOfView(const TableView& table, const View& view);

}  // namespace TeamMessageHandle
