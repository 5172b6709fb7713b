#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

enum class KeyboardType {
    Default,
    NumbersAndPunctuation,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
};
// When the field shows its clear button.
enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };
enum class ReturnKeyType { Default, Done, Next, Search, Send };
enum class TextBorderStyle { None, Line, RoundedRect };

class TextField;
class TextFieldClearButton;
class TextLayout;
struct TextStyle;
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    // Asked before the clear button empties the field.
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // Asked before typed text replaces a range (UTF-16 units) of the text.
    virtual bool shouldChangeCharacters(TextField&, std::size_t location, std::size_t length,
                                        const std::string& replacement) {
        (void)location;
        (void)length;
        (void)replacement;
        return true;
    }
};

// A one-line text input. Typing goes through insertText(), which asks the
// delegate, changes the text and sends EditingChanged. The clear button shows at
// the right end, left of the right view, as clearButtonMode says and only over
// some text; a tap on it empties the field as deleting would.
class TextField : public Control, public EditableText {
public:
    // The most a person's edits make a field hold: one line of it stays within what
    // a layout measures.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    explicit TextField(const Rect& frame = {});
    ~TextField() override;
    std::string className() const override { return "TextField"; }

    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    ClearButtonMode clearButtonMode = ClearButtonMode::Never;
    TextBorderStyle borderStyle = TextBorderStyle::None;
    // Views at the field's ends (a send button on the right); the text sits between.
    const std::shared_ptr<View>& leftView() const { return m_leftView; }
    const std::shared_ptr<View>& rightView() const { return m_rightView; }
    void setLeftView(std::shared_ptr<View> view);
    void setRightView(std::shared_ptr<View> view);
    std::weak_ptr<TextFieldDelegate> delegate;

    // Typing goes to the caret, in place of the selection. A typed "\n" is the return
    // key: it asks textFieldShouldReturn and types nothing. A secure text is neither
    // copied nor cut, and its caret steps over one dot at a time.
    View& inputView() override { return *this; }
    // Where the text is painted, between the end views (and the clear button) and
    // inside the border.
    Rect textRect() const;
    // Whether the clear button shows now.
    bool showsClearButton() const;

    void tap(Point local) override;  // focuses the field, the caret at the point
    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;
    // The text, or the placeholder while empty; a secure text shows as dots.
    std::vector<std::string> texts() const override;

protected:
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;
    bool takesReturnKey() override;
    bool shouldChangeText(std::size_t start, std::size_t end,
                          const std::string& replacement) override;
    std::size_t maxTextBytes() const override { return kMaxTextBytes; }
    bool allowsCopy() const override { return !m_secure; }
    TextBoundaries::Stops caretStops() const override;
    std::string pasteable(std::string pasted) const override;
    std::size_t offsetAt(Point local) override;
    void textDidChange(const Change& change) override;
    void didType() override;
    void selectionDidChange() override;
    void focusDidChange() override;

private:
    // The text as it shows: one dot a character when secure.
    std::string shownText() const;
    // A byte offset of the text in the shown text, and back.
    std::size_t shownOffset(std::size_t offset) const;
    std::size_t textOffset(std::size_t shown) const;
    // The edited text laid out on one line (kept until it changes), scrolled
    // sideways so that the caret shows. The scroll is a distance in the line as
    // pango places it, right-to-left runs and all.
    struct EditedLine {
        const TextLayout* layout = nullptr;
        // The line's x at the left of the text rect.
        double scroll = 0;
        // The whole text shows, as aligned.
        bool fits = false;
    };
    EditedLine editedLine();
    // Where the edited line's layout starts in the field.
    Point editedOrigin(const EditedLine& line) const;
    // How the edited text is laid out: on one line however long.
    TextStyle editedStyle() const;
    void drawEditedText(cairo_t* cr);
    void drawEmptyEditing(cairo_t* cr, TextStyle style);

    std::string m_placeholder;
    Font m_font = Font::system(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_secure = false;
    void replaceEndView(std::shared_ptr<View>& end, std::shared_ptr<View> view);
    // Shows or hides the clear button as the text, focus and mode say.
    void updateClearButton();
    void clearText();

    std::shared_ptr<View> m_leftView;
    std::shared_ptr<View> m_rightView;
    std::shared_ptr<TextFieldClearButton> m_clearButton;
    // The shown text laid out on one line while it is edited.
    const TextLayout& editedLayout();
    std::unique_ptr<TextLayout> m_editedLayout;
    // Where the edited line shows from: its x at the left of the text rect.
    double m_scroll = 0;
};
using TextFieldPtr = std::shared_ptr<TextField>;
