#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

// The shape of the editors of one profile text (nickname, signature, QQ number,
// mobile number): an entry filled from the member record and "提交" in the bar.
// "提交" with nothing edited closes at once; a text that fails the editor's check
// gets its alert; otherwise the text goes to "/user/update" and, once the service
// answered "1", is stored under the record key, handed to the opener's callback,
// and the editor closes. A refusal shows the service's message, keeps the editor
// open and stores nothing.
class ProfileFieldEditor : public ViewController {
public:
    using Block = std::function<void(const std::string& text)>;

    void viewDidLoad() override;

    // The text typed so far: none until the entry is edited.
    const std::optional<std::string>& str() const { return m_str; }
    void commitBtn();

protected:
    struct Field {
        std::string title;
        std::string updateField;  // "field" of "/user/update"
        std::string recordKey;
    };
    virtual Field field() const = 0;
    // Builds the entry on the view, filled with the record's value.
    virtual void creatUI() = 0;
    // The alert text for a text that may not be sent, or none.
    virtual std::optional<std::string> refusal(const std::string& text) const = 0;
    virtual void handBack(const std::string& text) = 0;
    // The text as sent and stored.
    virtual std::string sentText(const std::string& text) const { return text; }
    // The entry changed to this whole text.
    void textChange(const std::string& text) { m_str = text; }

private:
    void updated(const std::string& text);

    std::optional<std::string> m_str;
};
