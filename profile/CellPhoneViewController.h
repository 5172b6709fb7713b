#pragma once

#include <string>

#include "profile/LineFieldEditor.h"

// Changes the mobile number; only a valid mobile number is sent.
class CellPhoneViewController : public LineFieldEditor {
public:
    std::string className() const override { return "CellPhoneViewController"; }

protected:
    Field field() const override { return {"手机号码", "cellPhone", "cellPhone"}; }
    Entry entryLook() const override { return {"请输入手机号码", KeyboardType::NumberPad}; }
    std::optional<std::string> refusal(const std::string& text) const override;
};
