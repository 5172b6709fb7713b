/*
 * Declares the view controller for entering an identity number alone. It keeps an opener's
 * callback, a name text, an optional number and one text field. It exposes public entry points for
 * edits and for commit, and a private handler that receives an answer value together with a
 * number.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

class TextField;

// The identity number on its own. The opener's callback hears the number once
// the service has stored it.
class CardIdViewController : public ViewController {
public:
    using Block = std::function<void(const std::string& number)>;

    std::string className() const override { return "CardIdViewController"; }
    void viewDidLoad() override;

    const Block& block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }
    const std::string& nameText() const { return m_nameText; }
    void setNameText(const std::string& nameText) { m_nameText = nameText; }

    void textChange(const std::string& text);
    void commitBtn();

private:
    void updateAnswered(const Value& answer, const std::string& number);

    Block m_block;
    std::string m_nameText;
    std::optional<std::string> m_number;
    std::shared_ptr<TextField> m_field;
};
