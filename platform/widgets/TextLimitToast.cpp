/*
 * Shows a short toast in the key window each time an editable text reports it hit its limit, for
 * as long as this object lives. The constructor registers the observer and the destructor removes
 * it by the id it kept.
 */
#include "platform/widgets/TextLimitToast.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

TextLimitToast::TextLimitToast()
    : m_observer(NotificationCenter::defaultCenter().addObserver(
          EditableText::kDidLimitText, [](const Notification& notification) {
              // With no key window the notification is dropped and nothing is shown.
              if (auto window = Application::shared().keyWindow()) {
                  const auto limit =
                      static_cast<std::size_t>(notification.userInfo["limit"].integerValue());
                  ProgressHud::showTextAddedTo(
                      window, text(limit, notification.userInfo["paste"].boolValue()), 2);
              }
          })) {}

TextLimitToast::~TextLimitToast() {
    NotificationCenter::defaultCenter().removeObserver(m_observer);
}

std::string TextLimitToast::text(std::size_t limit, bool paste) {
    // Integer division truncates to whole kilobytes: a limit of 1500 bytes reads "1 KB", and
    // anything under 1024 reads "0 KB".
    const std::string size = std::to_string(limit / 1024) + " KB";
    // Short enough for the toast's one line.
    if (paste)
        return "只粘贴了前 " + size;
    return "最多输入 " + size;
}
