#pragma once

#include <string>

#include "platform/ui/TextView.h"
#include "profile/ProfileFieldEditor.h"

// Changes the signature in a text view; an emptied signature is sent as it is.
class SignEditViewController : public ProfileFieldEditor, public TextViewDelegate {
public:
    std::string className() const override { return "SignEditViewController"; }
    void touchesBegan() override;

    // Kept for the opener; the entry shows the record's value.
    const std::string& signText() const { return m_signText; }
    void setSignText(const std::string& text) { m_signText = text; }
    const Block& signBlock() const { return m_signBlock; }
    void setSignBlock(Block block) { m_signBlock = std::move(block); }

    void textViewDidChange(TextView& textView) override;

protected:
    Field field() const override { return {"个性签名", "description", "sign"}; }
    void creatUI() override;
    std::optional<std::string> refusal(const std::string&) const override { return std::nullopt; }
    void handBack(const std::string& text) override {
        if (m_signBlock)
            m_signBlock(text);
    }

private:
    friend class SignEditViewControllerTestApi;

    std::string m_signText;
    Block m_signBlock;
    TextViewPtr m_entry;
};
