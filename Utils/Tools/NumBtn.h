#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"

// The chat button with a small count badge at its top right.
class NumBtn : public Button {
    // Only initWithFrame makes one: it adds the badge, which needs the made button.
    struct MadeByInit {
        explicit MadeByInit() = default;
    };

public:
    NumBtn(MadeByInit, const Rect& frame);
    static std::shared_ptr<NumBtn> initWithFrame(const Rect& frame);
    std::string className() const override { return "NumBtn"; }

    // The count badge; once taken off for a zero count it is not shown again.
    ButtonPtr btn() const { return m_btn; }
    const std::optional<std::string>& num() const { return m_num; }
    void setNum(const std::optional<std::string>& num);

private:
    ButtonPtr m_btn;
    std::optional<std::string> m_num;
};
using NumBtnPtr = std::shared_ptr<NumBtn>;
