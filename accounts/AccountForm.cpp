/*
 * Builds the shared pieces of the account screens: cards, fields, separators and buttons in one
 * look, each added to the given parent or returned for the caller to place, plus an alert that is
 * shown at once.
 */
#include "accounts/AccountForm.h"

namespace {

constexpr double kFieldFontSize = 15;

}  // namespace

ViewPtr AccountForm::addCard(View& parent, const Rect& frame) {
    auto card = View::create(frame);
    card->setBackgroundColor(Color::white());
    card->setCornerRadius(5);
    parent.addSubview(card);
    return card;
}

TextFieldPtr AccountForm::addCardField(View& card, const Rect& frame,
                                       const std::string& placeholder) {
    auto field = make<TextField>(frame);
    // White to match the card it sits on.
    field->setBackgroundColor(Color::white());
    field->setFont(Font::system(kFieldFontSize));
    field->setPlaceholder(placeholder);
    field->clearButtonMode = ClearButtonMode::WhileEditing;
    card.addSubview(field);
    return field;
}

void AccountForm::addSeparator(View& card, const Rect& frame) {
    auto line = View::create(frame);
    // Uses the sign-in page colour rather than a separator colour of its own.
    line->setBackgroundColor(signInPage());
    card.addSubview(line);
}

namespace {

// A button with a white title on a filled, rounded background.
ButtonPtr makeFilledButton(const Rect& frame, const std::string& title, double fontSize,
                           const Color& color, double cornerRadius) {
    // Not added to any parent; the callers decide where it goes.
    auto button = make<Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->setTitleFont(Font::system(fontSize));
    button->setBackgroundColor(color);
    button->setCornerRadius(cornerRadius);
    return button;
}

}  // namespace

TextFieldPtr AccountForm::addBorderedField(View& parent, const Rect& frame,
                                           const std::string& placeholder, int tag) {
    auto field = make<TextField>(frame);
    field->borderStyle = TextBorderStyle::RoundedRect;
    field->setFont(Font::system(kFieldFontSize));
    field->setPlaceholder(placeholder);
    // The tag is set as given; no uniqueness is checked.
    field->setTag(tag);
    parent.addSubview(field);
    return field;
}

ButtonPtr AccountForm::makeSendButton() {
    // Framed at the origin, so the caller positions it; the inactive colour matches its disabled
    // start.
    auto button = makeFilledButton(Rect{0, 0, 85, 24}, "获取验证码", 11, inactive(), 3);
    // Disabled until the caller enables it, so taps do nothing before then.
    button->setEnabled(false);
    return button;
}

ButtonPtr AccountForm::addWideButton(View& parent, const Rect& frame, const std::string& title,
                                     double fontSize, const Color& color, double cornerRadius) {
    auto button = makeFilledButton(frame, title, fontSize, color, cornerRadius);
    parent.addSubview(button);
    return button;
}

ButtonPtr AccountForm::makeBarSubmitButton() {
    // No title colour is set, so the button keeps the platform default.
    auto button = make<Button>(Rect{0, 0, 50, 25});
    button->setTitle("提交");
    button->setTitleFont(Font::system(15));
    button->setBackgroundColor(Color::clear());
    button->setCornerRadius(3);
    return button;
}

AlertViewPtr AccountForm::showAlert(const std::string& message) {
    auto alert = AlertView::create("提示", message, {"确定"});
    // Shown before it is returned; the caller may keep it or drop it.
    alert->show();
    return alert;
}
