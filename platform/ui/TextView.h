#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/EditableText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

class TextBlocks;
struct TextStyle;

class TextView;
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    // Typing changed the text (setText does not tell).
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
};

// A block of text of any length, wrapped at the view's width, that scrolls when it
// is taller than the view: every line of it can be reached, to its end. It is laid
// out by paragraph and kept: an edit lays out again the paragraphs it touched, and
// painting costs the lines that show. The text sits inside the container
// insets (8 points above and below) and 5 points of line padding left and right. An editable text
// view takes the keys after a tap: the caret goes where it was tapped.
class TextView : public ScrollView, public EditableText {
public:
    static constexpr double kLinePadding = 5;

    explicit TextView(const Rect& frame = {});
    ~TextView() override;
    std::string className() const override { return "TextView"; }

    Font font() const { return m_font; }
    void setFont(const Font& font);
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    EdgeInsets textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    // Whether the user may change the text; a view made read-only stops editing.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    std::weak_ptr<TextViewDelegate> delegate;

    // A typed "\n" starts a new line.
    View& inputView() override { return *this; }
    void tap(Point local) override;  // focuses an editable view, the caret at the point

    void setFrame(const Rect& frame) override;
    void drawContent(cairo_t* cr) override;
    std::vector<std::string> texts() const override;

protected:
    bool takesKeys() const override { return m_editable; }
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;
    std::size_t offsetAt(Point local) override;
    std::size_t offsetOnNextLine(std::size_t offset, int direction) override;
    std::pair<std::size_t, std::size_t> lineAround(std::size_t offset) override;
    void textDidChange(const Change& change) override;
    // Typing changed the text: the caret in view, the delegate told.
    void didType() override;
    // The caret moved: it scrolls into view.
    void selectionDidChange() override;
    void focusDidChange() override;

private:
    // How the text is laid out: wrapped at the view's width.
    TextStyle textStyle() const;
    // The text laid out, kept until its style changes; edits lay out what they touched.
    const TextBlocks& layout() const;
    // Drops the kept layout after a change of how the text shows.
    void relayout();
    // Where the layout's top-left stands in the content.
    Point textOrigin() const;
    void scrollCaretIntoView();
    // The content height follows the wrapped text.
    void updateContentSize();
    double textWidth() const;
    // Lines an edit moved past what it laid out at once are carried on from the run
    // loop a slice at a time, the view shown again after each.
    void schedulePendingLayout();
    void continuePendingLayout();

    Font m_font = Font::system(12);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    EdgeInsets m_inset{8, 0, 8, 0};
    bool m_editable = true;
    mutable std::unique_ptr<TextBlocks> m_layout;
    std::uint64_t m_pendingTimer = 0;
};
using TextViewPtr = std::shared_ptr<TextView>;
