/*
 * Listens, for as long as the object lives, for the kit's failure to store messages and shows a
 * short text toast over the key window each time it is posted.
 */
#include "platform/chatscreens/ImStoreFullToast.h"

#include "platform/chat/ImKit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

ImStoreFullToast::ImStoreFullToast()
    : m_observer(NotificationCenter::defaultCenter().addObserver(
          ImKit::kDidFailToStoreMessages, [](const Notification&) {
              // Messages that could not be stored come later; the member learns why.
              if (auto window = Application::shared().keyWindow()) {
                  // With no key window at that moment the toast is skipped and that failure goes
                  // unshown.
                  ProgressHud::showTextAddedTo(window, kText, 2);
              }
          })) {}

ImStoreFullToast::~ImStoreFullToast() {
    // Removing the observer here stops the callback from running after this object is gone.
    NotificationCenter::defaultCenter().removeObserver(m_observer);
}
