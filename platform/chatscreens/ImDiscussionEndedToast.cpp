/*
 * While an instance lives, each discussion-ended notification shows a toast with the discussion's
 * name on the key window; the constructor registers the observer and the destructor removes it.
 */
#include "platform/chatscreens/ImDiscussionEndedToast.h"

#include "platform/chat/ImKit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

std::string ImDiscussionEndedToast::text(const std::string& discussionName) {
    return "讨论组「" + discussionName + "」已解散";
}

ImDiscussionEndedToast::ImDiscussionEndedToast()
    : m_observer(NotificationCenter::defaultCenter().addObserver(
          ImKit::kDidEndDiscussion, [](const Notification& note) {
              // With no key window, nothing is shown.
              if (auto window = Application::shared().keyWindow()) {
                  ProgressHud::showTextAddedTo(window, text(note.userInfo["name"].string()), 2);
              }
          })) {}

ImDiscussionEndedToast::~ImDiscussionEndedToast() {
    NotificationCenter::defaultCenter().removeObserver(m_observer);
}
