/*
 * Builds the signature editor's text view and hands each edit to ProfileFieldEditor through
 * textChange; a touch on the screen closes the keyboard.
 */
#include "profile/SignEditViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "platform/ui/Window.h"

void SignEditViewController::creatUI() {
    m_entry = make<TextView>(Rect{10, 10, Window::screenSize().width - 20, 80});
    m_entry->setEditable(true);
    m_entry->setFont(Font::system(15));
    m_entry->setTextAlignment(TextAlignment::Left);
    m_entry->setCornerRadius(8);
    m_entry->setClipsToBounds(true);
    m_entry->setBackgroundColor(Color::rgb(235, 235, 241));
    // The entry starts from the account record's "sign" value, not from m_signText.
    m_entry->setText(AccountRecord::text("sign"));
    // Set through a weak reference to this screen, so edits reach textViewDidChange.
    m_entry->delegate = weakAs<SignEditViewController>();
    view()->addSubview(m_entry);
}

void SignEditViewController::textViewDidChange(TextView& textView) {
    // Each change passes the full current text, not just the typed part.
    textChange(textView.text());
}

void SignEditViewController::touchesBegan() {
    view()->endEditing(true);
}
