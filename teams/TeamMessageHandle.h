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
// URL of one item, the accept or refuse POST and the "同意" button of a list row.
namespace TeamMessageHandle {

// "userId" and "accessToken" of the member record, read now.
Value memberParameters();
// The service URL of the path followed by the id as one path segment.
std::string itemURL(const std::string& path, const Value& id);

// Shows the spinner on the screen's view and GETs one item of the path. When the
// answer comes and the screen is still there, hides the spinner and hands its
// "data" to `show`; a failure only hides the spinner.
void load(const std::shared_ptr<ViewController>& screen, const std::string& path, const Value& id,
          std::function<void(ViewController& screen, const Value& data)> show);

// Shows the spinner on the screen's view and POSTs "op" for the item to the path,
// the id under idKey. When the answer comes and the screen is still there, hides
// the spinner and calls `done` with whether "code" reads "1". A transport failure
// only hides the spinner (the POST operation shows its own toast).
void post(const std::shared_ptr<ViewController>& screen, const std::string& path,
          const std::string& idKey, const Value& id, const std::string& op,
          std::function<void(ViewController& screen, bool accepted)> done);

// The same, handing over the parsed answer.
void postForAnswer(const std::shared_ptr<ViewController>& screen, const std::string& path,
                   const std::string& idKey, const Value& id, const std::string& op,
                   std::function<void(ViewController& screen, const Value& answer)> answered);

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
