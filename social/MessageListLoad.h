#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// The one-page loads of the message screens: the spinner on the screen's view, a GET
// of the path with "page" and the member's "userId" and "accessToken" read now, and
// the answer's "data" handed over while the screen is still there.
namespace MessageListLoad {

using Done = std::function<void(ViewController& screen, const Value& data)>;
using Failed = std::function<void(ViewController& screen)>;

// A failure only hides the spinner, then calls `failed` when given.
void load(const std::shared_ptr<ViewController>& screen, const std::string& path, const Value& page,
          Done done, Failed failed = {});

}  // namespace MessageListLoad
