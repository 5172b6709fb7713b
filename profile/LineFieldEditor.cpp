/*
 * Builds the one-line editor's text field. Its placeholder and keyboard come from the subclass's
 * entryLook, and its starting text comes from the account record under the field's recordKey. Each
 * edit passes the whole current text to textChange.
 */
#include "profile/LineFieldEditor.h"

#include "Utils/Tools/AccountRecord.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void LineFieldEditor::creatUI() {
    const Entry look = entryLook();
    m_entry = make<TextField>(Rect{10, 10, Window::screenSize().width - 20, 40});
    m_entry->borderStyle = TextBorderStyle::RoundedRect;
    m_entry->clearButtonMode = ClearButtonMode::WhileEditing;
    m_entry->keyboardType = look.keyboard;
    m_entry->setPlaceholder(look.placeholder);
    m_entry->setText(AccountRecord::text(field().recordKey));
    m_entry->addTarget(ControlEvent::EditingChanged,
                       whileAlive(weakAs<LineFieldEditor>(), [](LineFieldEditor& self) {
                           self.textChange(self.m_entry->text());
                       }));
    view()->addSubview(m_entry);
}
