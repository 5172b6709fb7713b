#include "platform/widgets/TextLimitToast.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

TextLimitToast::TextLimitToast()
    : m_observer(NotificationCenter::defaultCenter().addObserver(
          EditableText::kDidLimitText, [](const Notification& notification) {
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
    const std::string size = std::to_string(limit / 1024) + " KB";
    if (paste)
        return "一次最多粘贴 " + size + "，超出的部分没有粘贴";
    return "最多输入 " + size + "，超出的部分没有加入";
}
