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
    std::weak_ptr<TextField> weakEntry = m_entry;
    m_entry->addTarget(ControlEvent::EditingChanged,
                       whileAlive(weakAs<LineFieldEditor>(), [weakEntry](LineFieldEditor& self) {
                           if (auto entry = weakEntry.lock())
                               self.textChange(entry->text());
                       }));
    view()->addSubview(m_entry);
}
