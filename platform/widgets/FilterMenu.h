#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

class FilterMenuDelegate {
public:
    virtual ~FilterMenuDelegate() = default;
    // An entry was chosen; the column already shows it as its title.
    virtual void onFilterMenuSelect(int column, int row) = 0;
};

// A bar of pull-down filters. Each column shows a title; a tap opens its entries
// in a list below the bar, over the content there (scrollable when long).
// Choosing an entry closes the list and makes the entry the column's title; a tap
// on the open column or outside the list closes it without a choice.
// The menu must sit in a superview before a column can open.
class FilterMenu : public View {
public:
    struct Column {
        std::vector<std::string> entries;
        // Shown until a choice; none: the first entry is shown and chosen.
        std::optional<std::string> title;
    };
    static constexpr double kRowHeight = 40;
    static constexpr int kMaxVisibleRows = 8;

    explicit FilterMenu(const Rect& frame = {});
    std::string className() const override { return "FilterMenu"; }

    void setColumns(std::vector<Column> columns);
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    std::string titleOfColumn(int column) const;
    // The chosen entry of a column, -1 while a fixed title shows.
    int selectedRow(int column) const;

    Color selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const Color& color);
    std::weak_ptr<FilterMenuDelegate> delegate;

    // The column whose list is open, -1 when none is.
    int openColumn() const { return m_openColumn; }
    // As a tap on the column: opens it, or closes it when it is open.
    void toggleColumn(int column);
    void close();
    // As a tap on an entry of the open list.
    void selectRow(int column, int row);
    // The open list (for tests and dumps), none while closed.
    std::shared_ptr<ScrollView> listView() const { return m_list; }

    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;

private:
    void rebuildTitles();
    void refreshTitle(int column);
    void open(int column);
    Rect columnFrame(int column) const;

    std::vector<Column> m_columns;
    std::vector<int> m_selected;
    std::vector<ButtonPtr> m_titleButtons;
    Color m_selectedColor = Color::red();
    int m_openColumn = -1;
    ViewPtr m_backdrop;
    std::shared_ptr<ScrollView> m_list;
};
using FilterMenuPtr = std::shared_ptr<FilterMenu>;
