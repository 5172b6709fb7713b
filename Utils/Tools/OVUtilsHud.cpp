#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kToastSeconds = 2;
constexpr double kToastMargin = 10;

// The window toasts go on: the application delegate's, else the key window.
ViewPtr toastWindow() {
    if (auto delegate = Application::shared().delegate()) {
        if (auto window = delegate->window()) {
            return window;
        }
    }
    return Application::shared().keyWindow();
}

double toastYOffset() {
    return Window::screenSize().height == 568 ? 200 : 150;
}

}  // namespace

ProgressHudPtr OVUtils::showHudWith(const ViewPtr& view) {
    if (!view) {
        return nullptr;
    }
    return ProgressHud::showHUDAddedTo(view, true);
}

ProgressHudPtr OVUtils::showHudWith_text(const ViewPtr& view, const std::string& text) {
    ProgressHudPtr hud = showHudWith(view);
    if (hud) {
        hud->setLabelText(text);
    }
    return hud;
}

void OVUtils::hideHudWith(const ViewPtr& view) {
    if (!view) {
        return;
    }
    const auto huds = ProgressHud::allHUDsForView(view);
    // A HUD already fading out still sits on the view; skip it so that each call
    // takes one spinner away.
    for (auto it = huds.rbegin(); it != huds.rend(); ++it) {
        if (!(*it)->isShown()) {
            continue;
        }
        (*it)->setRemoveFromSuperViewOnHide(true);
        (*it)->hide(true);
        return;
    }
}

ProgressHudPtr OVUtils::showHint(const std::string& text) {
    return showHint_yOffset(text, 0);
}

ProgressHudPtr OVUtils::showHint_yOffset(const std::string& text, double extraYOffset) {
    ViewPtr window = toastWindow();
    if (!window) {
        return nullptr;
    }
    ProgressHudPtr hud = ProgressHud::showTextAddedTo(window, text, kToastSeconds);
    hud->setMargin(kToastMargin);
    hud->setYOffset(toastYOffset() + extraYOffset);
    hud->setNeedsDisplay();
    return hud;
}

std::shared_ptr<AlertView> OVUtils::alertWithLogin() {
    if (AccountRecord::isSignedIn()) {
        return nullptr;
    }
    return alertShow();
}

std::shared_ptr<AlertView> OVUtils::alertShow() {
    // No handler: "去登录" only closes the alert here; screens use LoginGate.
    auto alert = LoginGate::makeAlert();
    alert->show();
    return alert;
}
