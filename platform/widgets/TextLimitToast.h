#pragma once

#include <cstddef>
#include <string>

#include "platform/foundation/NotificationCenter.h"

// While it lives, each time an edit was cut or refused at a limit (a paste past
// what one paste takes, a field full) the person is told so in front of whatever
// screen is up: what was not taken does not vanish unsaid.
class TextLimitToast {
public:
    TextLimitToast();
    ~TextLimitToast();
    TextLimitToast(const TextLimitToast&) = delete;
    TextLimitToast& operator=(const TextLimitToast&) = delete;

    // What the toast says for a paste cut, or an edit refused, at `limit` bytes.
    static std::string text(std::size_t limit, bool paste);

private:
    NotificationCenter::ObserverId m_observer = 0;
};
