/*
 * Builds the search bar's subviews and passes their events to the bar's weakly held delegate. The
 * constructor makes the rounded text field with a magnifier left view. It sends the field's
 * editing callbacks through a private FieldDelegate and its EditingChanged event through a target
 * closure, then places the field. The results and cancel buttons are created when shown and
 * destroyed when hidden, and their presence is the state the show flags report. placeField runs
 * again when the bar's size or cancel button changes. drawContent paints a tint, a named image or
 * nothing.
 */
#include "platform/ui/SearchBar.h"

#include <cairo.h>

#include <cmath>

#include "platform/ui/ImageView.h"
#include "platform/ui/TextLayout.h"

namespace {

constexpr double kMargin = 8;
constexpr double kFieldHeight = 28;
constexpr double kGlyphSide = 22;
constexpr double kCancelGap = 6;
// placeField measures the title with this same font, so the measured width matches the drawn
// title.
const Font kCancelFont = Font::system(17);
constexpr const char* kCancelTitle = "取消";

// The magnifier at the start of the field.
class MagnifierView : public View {
public:
    using View::View;
    // The circle has radius 5 and its centre sits one point up and left of the middle, with a
    // handle from +2.5 to +6 on both axes. In the 22-point-high left view this spans y 5 to 17.
    void drawContent(cairo_t* cr) override {
        const Rect b = bounds();
        cairo_set_source_rgb(cr, 142 / 255.0, 142 / 255.0, 147 / 255.0);
        cairo_set_line_width(cr, 1.5);
        // Without a new sub-path, cairo_arc would first draw a line from any current point to the
        // arc's start.
        cairo_new_sub_path(cr);
        cairo_arc(cr, b.midX() - 1, b.midY() - 1, 5, 0, 2 * M_PI);
        cairo_move_to(cr, b.midX() + 2.5, b.midY() + 2.5);
        cairo_line_to(cr, b.midX() + 6, b.midY() + 6);
        cairo_stroke(cr);
    }
};

// The search-results button: three short lines in a circle.
class ResultsListButton : public Button {
public:
    using Button::Button;
    void drawContent(cairo_t* cr) override {
        const Rect b = bounds();
        cairo_set_source_rgb(cr, 0, 122 / 255.0, 1);
        cairo_set_line_width(cr, 1.2);
        cairo_arc(cr, b.midX(), b.midY(), 8, 0, 2 * M_PI);
        cairo_stroke(cr);
        // Draws three 8-point lines at offsets -3, 0 and +3 from the middle. The one stroke after
        // the loop draws all three.
        for (int line = -1; line <= 1; ++line) {
            cairo_move_to(cr, b.midX() - 4, b.midY() + line * 3);
            cairo_line_to(cr, b.midX() + 4, b.midY() + line * 3);
        }
        cairo_stroke(cr);
    }
};

}  // namespace

// Passes the field's editing to the bar's delegate.
class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar& bar) : m_bar(bar) {}
    // With no live delegate, editing may begin. Otherwise the delegate's answer decides.
    bool textFieldShouldBeginEditing(TextField&) override {
        auto observer = m_bar.observer();
        return !observer || observer->searchBarShouldBeginEditing(m_bar);
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (auto observer = m_bar.observer())
            observer->searchBarTextDidBeginEditing(m_bar);
    }
    void textFieldDidEndEditing(TextField&) override {
        if (auto observer = m_bar.observer())
            observer->searchBarTextDidEndEditing(m_bar);
    }
    // The return key is reported as a search-button click, and the answer is false whether or not
    // a delegate is set.
    bool textFieldShouldReturn(TextField&) override {
        if (auto observer = m_bar.observer())
            observer->searchBarSearchButtonClicked(m_bar);
        return false;
    }

private:
    SearchBar& m_bar;
};

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    m_field = make<TextField>(Rect{});
    m_field->setBackgroundColor(Color::white());
    m_field->setCornerRadius(5);
    m_field->setClipsToBounds(true);
    m_field->setFont(Font::system(14));
    m_field->setLeftView(make<MagnifierView>(Rect{0, 0, kGlyphSide + 4, kGlyphSide}));
    // The bar holds this object in m_fieldDelegate, so it lives as long as the bar does.
    m_fieldDelegate = std::make_shared<FieldDelegate>(*this);
    m_field->delegate = m_fieldDelegate;
    // Reports the field's text after each edit. The closure captures the bar raw and reads the
    // delegate again each time it runs.
    m_field->addTarget(ControlEvent::EditingChanged, [this] {
        if (auto observer = this->observer())
            observer->searchBarTextDidChange(*this, m_field->text());
    });
    addSubview(m_field);
    // The field was made with an empty rect; this gives it its real frame inside the bar.
    placeField();
}

// Returns null once the delegate is gone, which is why every callback site checks the result.
std::shared_ptr<SearchBarDelegate> SearchBar::observer() const {
    return delegate.lock();
}

void SearchBar::setText(const std::string& text) {
    m_field->setText(text);
}

void SearchBar::setShowsSearchResultsButton(bool shows) {
    // The flag is derived from whether m_resultsButton exists, so a repeated call changes nothing.
    if (shows == showsSearchResultsButton())
        return;
    if (!shows) {
        m_resultsButton.reset();
        m_field->setRightView(nullptr);
        return;
    }
    // The button is sized like the magnifier's left view, 26 by 22, and lives inside the field as
    // its right view.
    m_resultsButton = make<ResultsListButton>(Rect{0, 0, kGlyphSide + 4, kGlyphSide});
    m_resultsButton->addTarget(ControlEvent::TouchUpInside, [this] {
        if (auto observer = this->observer())
            observer->searchBarResultsListButtonClicked(*this);
    });
    m_field->setRightView(m_resultsButton);
}

void SearchBar::setShowsCancelButton(bool shows) {
    if (shows == showsCancelButton())
        return;
    // The cancel button is a subview of the bar, not of the field, so placeField has to shrink the
    // field to make room for it.
    if (shows) {
        m_cancelButton = Button::create(ButtonType::System);
        m_cancelButton->setTitle(kCancelTitle);
        m_cancelButton->setTitleFont(kCancelFont);
        m_cancelButton->addTarget(ControlEvent::TouchUpInside, [this] {
            if (auto observer = this->observer())
                observer->searchBarCancelButtonClicked(*this);
        });
        addSubview(m_cancelButton);
    } else {
        m_cancelButton->removeFromSuperview();
        m_cancelButton.reset();
    }
    // Recomputes the field's width for the new button state.
    placeField();
}

void SearchBar::setBarTintColor(const Color& color) {
    if (color == m_barTintColor)
        return;
    m_barTintColor = color;
    setNeedsDisplay();
}

void SearchBar::setBackgroundImageName(std::optional<std::string> name) {
    if (name == m_backgroundImageName)
        return;
    m_backgroundImageName = std::move(name);
    setNeedsDisplay();
}

// Goes through the overridden setFrame, so a height change also places the field again.
void SearchBar::sizeToFit() {
    Rect f = frame();
    f.size.height = fittingHeight;
    setFrame(f);
}

void SearchBar::setFrame(const Rect& frame) {
    // The sizes are compared before the base class stores the new frame. A pure move skips
    // placeField, which keeps a field that was reshaped through textField().
    const bool resized = frame.size != this->frame().size;
    View::setFrame(frame);
    if (resized)
        placeField();
}

// Example: a 320×44 bar whose cancel title measures 30.2 wide. The button gets width ceil(30.2)+4
// = 35 at x 312−35 = 277. right drops by 6 to 271. The field is then 28 high at y (44−28)/2 = 8,
// from x 8 with width 271−8 = 263.
void SearchBar::placeField() {
    const Rect b = bounds();
    double right = b.width() - kMargin;
    if (m_cancelButton) {
        const double width =
            std::ceil(TextMeasure::boundingSize(kCancelTitle, kCancelFont).width) + 4;
        right -= width;
        m_cancelButton->setFrame({right, 0, width, b.height()});
        right -= kCancelGap;
    }
    // The field is 28 high, or 4 less than the bar if the bar is lower than 32, and never
    // negative. A 20-point bar gets a 16-point field.
    const double height = std::min(kFieldHeight, std::max(0.0, b.height() - 4));
    // Keeps the width at zero or more when the buttons and margins use up a narrow bar.
    m_field->setFrame({kMargin, (b.height() - height) / 2, std::max(0.0, right - kMargin), height});
}

void SearchBar::drawContent(cairo_t* cr) {
    // An empty name draws nothing, so whatever lies behind the bar's content shows through.
    if (m_backgroundImageName && m_backgroundImageName->empty())
        return;
    const Rect b = bounds();
    // A name that finds no image also leaves the bar undrawn; it does not fall back to the tint.
    if (m_backgroundImageName) {
        if (ImagePtr image = Image::named(*m_backgroundImageName))
            drawImage(cr, *image, b, ContentMode::ScaleToFill);
        return;
    }
    cairo_set_source_rgba(cr, m_barTintColor.r, m_barTintColor.g, m_barTintColor.b,
                          m_barTintColor.a);
    cairo_rectangle(cr, 0, 0, b.width(), b.height());
    cairo_fill(cr);
}
