#pragma once

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/widgets/ShareSheet.h"

// A web-page card of a club or an event, sent to the social app.
namespace ShareCard {

// What a page with no card to send says instead of opening the sheet.
inline constexpr const char* kNothingToShare = "暂无可分享的内容";

// Whether a "shareObj" makes a card: an object with a page to open ("shareUrl").
bool hasContent(const Value& shareObj);
// The "分享到" sheet: "微信", "朋友圈" and a blank last place that cancels.
std::shared_ptr<ShareSheet> makeSheet();
// The scene of a sheet button: the chat for the first, the moments for the others.
int sceneForButton(int index);
// Sends the card of a "shareObj" ("shareHeader", "shareBody", "thumbnailUrl",
// "shareUrl") once its thumbnail has arrived or failed; a failed one sends none.
void send(const Value& shareObj, int scene);

}  // namespace ShareCard
