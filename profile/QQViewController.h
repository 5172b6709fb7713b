#pragma once

#include <string>

#include "profile/LineFieldEditor.h"

// Changes the QQ number; only a whole number is sent.
class QQViewController : public LineFieldEditor {
public:
    std::string className() const override { return "QQViewController"; }

protected:
    Field field() const override { return {"QQ", "qq", "qq"}; }
    Entry entryLook() const override { return {"请输入QQ", KeyboardType::NumberPad}; }
    std::optional<std::string> refusal(const std::string& text) const override;
    // Blanks around the number are not part of it.
    std::string sentText(const std::string& text) const override;
};
