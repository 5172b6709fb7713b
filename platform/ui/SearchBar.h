#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

class SearchBar;
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string& text) { (void)text; }
    // The keyboard's return key, whatever its kind.
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
    virtual void searchBarResultsListButtonClicked(SearchBar&) {}
};

// A tinted bar holding a rounded text field with a magnifier, an optional
// search-results button inside the field and an optional "取消" button beside it.
// The field is the bar's own; callers may reshape it through textField(), and the
// bar places it again only when its own size or buttons change.
class SearchBar : public View {
public:
    static constexpr double fittingHeight = 44;

    explicit SearchBar(const Rect& frame = {});
    std::string className() const override { return "SearchBar"; }

    const std::string& text() const { return m_field->text(); }
    void setText(const std::string& text);  // tells the delegate nothing
    const std::string& placeholder() const { return m_field->placeholder(); }
    void setPlaceholder(const std::string& placeholder) { m_field->setPlaceholder(placeholder); }
    ReturnKeyType returnKeyType() const { return m_field->returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_field->returnKeyType = type; }
    bool showsSearchResultsButton() const { return m_resultsButton != nullptr; }
    void setShowsSearchResultsButton(bool shows);
    bool showsCancelButton() const { return m_cancelButton != nullptr; }
    void setShowsCancelButton(bool shows);
    Color barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const Color& color);
    // nullopt: the tinted bar; "": no background image at all (the background
    // colour shows); else the named image stretched over the bar.
    const std::optional<std::string>& backgroundImageName() const { return m_backgroundImageName; }
    void setBackgroundImageName(std::optional<std::string> name);

    std::weak_ptr<SearchBarDelegate> delegate;
    const std::shared_ptr<TextField>& textField() const { return m_field; }
    std::shared_ptr<Button> cancelButton() const { return m_cancelButton; }
    std::shared_ptr<Button> searchResultsButton() const { return m_resultsButton; }

    // Keeps the width and takes the bar's natural height.
    void sizeToFit();
    bool isFirstResponder() const { return m_field->isFirstResponder(); }
    // Gives up the keyboard.
    bool resignFirstResponder() { return m_field->resignFirstResponder(); }

    void setFrame(const Rect& frame) override;
    void drawContent(cairo_t* cr) override;

private:
    class FieldDelegate;
    void placeField();
    std::shared_ptr<SearchBarDelegate> observer() const;

    std::shared_ptr<TextField> m_field;
    std::shared_ptr<FieldDelegate> m_fieldDelegate;
    std::shared_ptr<Button> m_cancelButton;
    std::shared_ptr<Button> m_resultsButton;
    Color m_barTintColor = Color::rgb(201, 201, 206);
    std::optional<std::string> m_backgroundImageName;
};
using SearchBarPtr = std::shared_ptr<SearchBar>;
