#pragma once

#include <string>

#include "platform/ui/TextField.h"
#include "profile/ProfileFieldEditor.h"

// A profile text edited in one line (nickname, QQ number, mobile number). The
// input text and the callback are kept for the opener under the names
// `nameText` and `block`.
class LineFieldEditor : public ProfileFieldEditor {
public:
    const std::string& nameText() const { return m_nameText; }
    void setNameText(const std::string& text) { m_nameText = text; }
    const Block& block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }

protected:
    struct Entry {
        std::string placeholder;
        KeyboardType keyboard = KeyboardType::Default;
    };
    virtual Entry entryLook() const = 0;
    void creatUI() override;
    void handBack(const std::string& text) override {
        if (m_block)
            m_block(text);
    }

private:
    friend class LineFieldEditorTestApi;

    std::string m_nameText;
    Block m_block;
    TextFieldPtr m_entry;
};
