#pragma once

#include <functional>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// "游戏昵称": the member's nickname in the chosen game.
class GameNickViewController : public ViewController {
public:
    using NickBlock = std::function<void(const std::string& nickName)>;

    std::string className() const override { return "GameNickViewController"; }
    void viewDidLoad() override;

    void setNickBlock(NickBlock block) { m_nickBlock = std::move(block); }
    void textChange(TextField& field);
    // Hands over the typed text (empty when nothing was typed) and goes back.
    void commitBtn();

    const std::string& text() const { return m_text; }

private:
    friend class GameNickViewControllerTestApi;

    std::string m_text;
    NickBlock m_nickBlock;
    TextFieldPtr m_field;
};
