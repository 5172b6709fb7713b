#pragma once

#include <string>

#include "profile/ProfileFieldEditor.h"

// Changes the QQ number; only a whole number is sent.
class QQViewController : public ProfileFieldEditor {
public:
    std::string className() const override { return "QQViewController"; }

    // Kept for the opener; the entry shows the record's value.
    const std::string& nameText() const { return m_nameText; }
    void setNameText(const std::string& text) { m_nameText = text; }
    const Block& block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }
    TextFieldPtr entry() const { return m_entry; }

protected:
    Field field() const override { return {"QQ", "qq", "qq"}; }
    void creatUI() override { m_entry = addLineField("请输入QQ", KeyboardType::NumberPad); }
    std::optional<std::string> refusal(const std::string& text) const override;
    // Blanks around the number are not part of it.
    std::string sentText(const std::string& text) const override;
    void handBack(const std::string& text) override {
        if (m_block)
            m_block(text);
    }

private:
    std::string m_nameText;
    Block m_block;
    TextFieldPtr m_entry;
};
