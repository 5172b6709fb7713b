/*
 * Shows, styles and hides progress HUDs, resolving a null view through defaultView(). Icon HUDs
 * and the text HUD hide themselves after a fixed delay. Spinners stay until hideHUD() or
 * hideHUDForView() is called. Every HUD is set to leave its superview when hidden.
 */
#include "Utils/Tools/HudShortcuts.h"

#include "platform/render/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

ViewPtr orDefault(const ViewPtr& view) {
    return view ? view : HudShortcuts::defaultView();
}

}  // namespace

// Tries the key window first, then the application delegate's window; null when there is neither.
ViewPtr HudShortcuts::defaultView() {
    if (auto window = Application::shared().keyWindow()) {
        return window;
    }
    if (auto delegate = Application::shared().delegate()) {
        return delegate->window();
    }
    return nullptr;
}

ProgressHudPtr HudShortcuts::show(const std::string& text, const std::string& icon,
                                  const ViewPtr& view) {
    ProgressHudPtr hud = ProgressHud::showHUDAddedTo(orDefault(view), true);
    // No view means no HUD, and null is returned without any setup.
    if (!hud) {
        return nullptr;
    }
    hud->setLabelText(text);
    hud->setCustomImage(Image::named(icon));
    hud->setMode(ProgressHudMode::CustomView);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setNeedsDisplay();
    // Starts an animated hide after kIconSeconds; together with the remove-on-hide flag, the HUD
    // leaves the view by itself.
    hud->hide(true, kIconSeconds);
    return hud;
}

ProgressHudPtr HudShortcuts::showError_toView(const std::string& text, const ViewPtr& view) {
    return show(text, "error.png", view);
}

ProgressHudPtr HudShortcuts::showSuccess_toView(const std::string& text, const ViewPtr& view) {
    return show(text, "success.png", view);
}

ProgressHudPtr HudShortcuts::showMessage_toView(const std::string& text, const ViewPtr& view) {
    // Not dimmed and never hidden by itself; the caller must hide it.
    return addSpinner(text, view, false);
}

ProgressHudPtr HudShortcuts::addSpinner(const std::string& text, const ViewPtr& view,
                                        bool dimBackground) {
    ProgressHudPtr hud = ProgressHud::showHUDAddedTo(orDefault(view), true);
    if (!hud) {
        return nullptr;
    }
    hud->setLabelText(text);
    hud->setMode(ProgressHudMode::Indeterminate);
    hud->setDimBackground(dimBackground);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setNeedsDisplay();
    return hud;
}

ProgressHudPtr HudShortcuts::showError(const std::string& text) {
    return showError_toView(text, nullptr);
}

ProgressHudPtr HudShortcuts::showSuccess(const std::string& text) {
    return showSuccess_toView(text, nullptr);
}

ProgressHudPtr HudShortcuts::showMessage(const std::string& text) {
    return showMessage_toView(text, nullptr);
}

void HudShortcuts::hideHUDForView(const ViewPtr& view) {
    // Resolves null the same way the show calls do, so hideHUD() finds a spinner shown with a null
    // view as long as the default view has not changed since.
    ProgressHud::hideHUDForView(orDefault(view), true);
}

void HudShortcuts::hideHUD() {
    hideHUDForView(nullptr);
}

ProgressHudPtr HudShortcuts::showTextMessage(const std::string& text) {
    ViewPtr window = defaultView();
    if (!window) {
        return nullptr;
    }
    // Built and added by hand at the window's bounds, so it needs an explicit show() before the
    // timed hide.
    auto hud = make<ProgressHud>(window->bounds());
    hud->setMode(ProgressHudMode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    window->addSubview(hud);
    hud->show(true);
    hud->hide(true, kTextSeconds);
    return hud;
}
