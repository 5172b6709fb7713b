#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

class TextField;

// Real-name verification: the legal name and the resident identity number. The
// opener's callback hears the name once the service has accepted it.
class RealNameViewController : public ViewController {
public:
    using Block = std::function<void(const std::string& name)>;

    std::string className() const override { return "RealNameViewController"; }
    void viewDidLoad() override;

    const Block& block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }
    // Kept for the opener; the screen does not show it.
    const std::string& nameText() const { return m_nameText; }
    void setNameText(const std::string& nameText) { m_nameText = nameText; }

    void creatUI();
    // The editing change of either field (tag 1000 the name, else the number).
    void textChange(int tag, const std::string& text);
    void commitBtn();

    static constexpr int kNameTag = 1000;
    static constexpr int kNumberTag = 1001;

private:
    void verificationAnswered(const Value& answer, const std::string& name);

    Block m_block;
    std::string m_nameText;
    std::optional<std::string> m_name;
    std::optional<std::string> m_number;
    std::shared_ptr<TextField> m_nameField;
    std::shared_ptr<TextField> m_numberField;
};
