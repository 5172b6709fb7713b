/*
 * Supplies the nickname's field, an entry hint with the default keyboard, and the refusal of empty
 * text to the LineFieldEditor it extends.
 */
#pragma once

#include <string>

#include "profile/LineFieldEditor.h"

// Changes the nickname; an emptied nickname is not sent.
class NameEditViewController : public LineFieldEditor {
public:
    std::string className() const override { return "NameEditViewController"; }

protected:
    Field field() const override { return {"昵称", "nickname", "name"}; }
    Entry entryLook() const override { return {"请输入昵称", KeyboardType::Default}; }
    std::optional<std::string> refusal(const std::string& text) const override;
};
