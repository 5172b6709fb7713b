#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One system message of the message centre; "read" is the number 0 or 1.
class MessageModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "MessageModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value msgBody;
    Value msgId;
    Value msgTitle;
    Value read;
};
using MessageModelPtr = std::shared_ptr<MessageModel>;
