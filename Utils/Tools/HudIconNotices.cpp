/*
 * Three of its methods forward unchanged to HudShortcuts. showMessag_toView differs from
 * HudShortcuts::showMessage_toView in two ways: it dims the background, and it resolves a null
 * view to the key window itself.
 */
#include "Utils/Tools/HudIconNotices.h"

#include "Utils/Tools/HudShortcuts.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

ProgressHudPtr HudIconNotices::show(const std::string& text, const std::string& icon,
                                    const ViewPtr& view) {
    return HudShortcuts::show(text, icon, view);
}

ProgressHudPtr HudIconNotices::showError_toView(const std::string& text, const ViewPtr& view) {
    return HudShortcuts::showError_toView(text, view);
}

ProgressHudPtr HudIconNotices::showSuccess_toView(const std::string& text, const ViewPtr& view) {
    return HudShortcuts::showSuccess_toView(text, view);
}

ProgressHudPtr HudIconNotices::showMessag_toView(const std::string& text, const ViewPtr& view) {
    // A null view becomes the key window here. If that is null too, addSpinner's own default tries
    // the key window and then the delegate's window.
    return HudShortcuts::addSpinner(text, view ? view : ViewPtr(Application::shared().keyWindow()),
                                    true);
}
