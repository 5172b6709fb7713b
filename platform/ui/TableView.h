#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListCells.h"
#include "platform/ui/ScrollView.h"

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessory { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableViewCell : public View {
public:
    TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                  std::string reuseIdentifier = "");
    std::string className() const override { return "TableViewCell"; }

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    TableViewCellStyle style() const { return m_style; }
    // Subviews go here (the cell's own layout keeps it at the cell's bounds).
    std::shared_ptr<View> contentView() const { return m_contentView; }
    // Made on first use: the Default/Value1/Subtitle style labels and image.
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();
    TableViewCellAccessory accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessory type);
    // A view in place of the drawn accessory, at the right edge.
    const std::shared_ptr<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    bool selectionStyleNone() const { return m_selectionStyleNone; }
    void setSelectionStyleNone(bool none);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    virtual void prepareForReuse() {}
    // The line under the row, set by the table that shows the cell.
    bool showsSeparator() const { return m_showsSeparator; }
    void setShowsSeparator(bool shows);
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);
    double separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(double inset);
    // Width the accessory takes at the right edge (0 without one).
    double accessoryWidth() const;

    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;

private:
    TableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    void replaceEdgeView(std::shared_ptr<View>& held, std::shared_ptr<View> view);

    TableViewCellAccessory m_accessoryType = TableViewCellAccessory::None;
    std::shared_ptr<View> m_accessoryView;
    std::shared_ptr<View> m_backgroundView;
    bool m_selectionStyleNone = false;
    bool m_selected = false;
    bool m_showsSeparator = false;
    Color m_separatorColor = Color::rgb(200, 199, 204);
    double m_separatorInset = 15;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableView;

// A row action of a swipe (delete and the like).
struct TableViewRowAction {
    std::string title;
    Color backgroundColor = Color::red();
    std::function<void(const IndexPath&)> handler;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual TableViewCellPtr cellForRow(TableView&, const IndexPath&) = 0;
    virtual std::string titleForHeader(TableView&, int section) {
        (void)section;
        return {};
    }
    virtual bool canEditRow(TableView&, const IndexPath&) { return false; }
    virtual void commitDelete(TableView&, const IndexPath&) {}
    // Title of the single swipe action of an editable row.
    virtual std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) {
        return "删除";
    }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRow(TableView&, const IndexPath&) { return -1; }  // <0: rowHeight
    // A cheap guess at a row's height (<0: none). A guessed row is placed by its guess
    // and asked heightForRow only when it comes near the view, so a long list opens
    // at the cost of what shows.
    virtual double estimatedHeightForRow(TableView&, const IndexPath&) { return -1; }
    virtual double heightForHeader(TableView&, int section) {
        (void)section;
        return -1;
    }
    virtual double heightForFooter(TableView&, int section) {
        (void)section;
        return -1;
    }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int section) {
        (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int section) {
        (void)section;
        return nullptr;
    }
    virtual void didSelectRow(TableView&, const IndexPath&) {}
    virtual std::vector<TableViewRowAction> editActionsForRow(TableView&, const IndexPath&) {
        return {};
    }
    virtual void scrollViewDidScroll(TableView&) {}
};

// A list of rows in sections. Rows are asked of the data source when they come
// into view; cells are reused by identifier.
class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "TableView"; }

    std::weak_ptr<TableViewDataSource> dataSource;
    std::weak_ptr<TableViewDelegate> delegate;
    TableViewStyle style() const { return m_style; }
    // Heights where the delegate gives none.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);
    std::shared_ptr<View> tableHeaderView() const { return m_header; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const { return m_footer; }
    void setTableFooterView(std::shared_ptr<View> view);

    void reloadData();
    // A reused cell of the identifier, or none; a cell class registered for it makes a new one.
    TableViewCellPtr dequeueReusableCell(const std::string& identifier);
    void registerCellFactory(const std::string& identifier,
                             std::function<TableViewCellPtr()> factory);

    int numberOfSections() const;
    int numberOfRows(int section) const;
    // The cell shown at the index path, or none when it is not in view.
    TableViewCellPtr cellForRow(const IndexPath& path) const;
    std::vector<TableViewCellPtr> visibleCells() const;
    Rect rectForRow(const IndexPath& path) const;
    // The row under a point in content coordinates, if any.
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    void scrollToRow(const IndexPath& path, bool animated = false);
    // Selection as by a tap on the row: the delegate's didSelectRow.
    void selectRow(const IndexPath& path);
    void deselectRow(const IndexPath& path, bool animated = false);
    // The swipe actions of a row: the delegate's, else one delete action (titled by
    // the data source, "删除" by default) when the row can be edited.
    std::vector<TableViewRowAction> swipeActions(const IndexPath& path);
    // Shows the row's swipe actions as buttons over its right end, as a swipe to the
    // left does. Pressing one runs it; a tap elsewhere, a scroll or a reload closes
    // them. False when the row has no actions.
    bool revealSwipeActions(const IndexPath& path);
    void hideSwipeActions();

    void layoutSubviews() override;
    void tap(Point local) override;
    void drawContent(cairo_t* cr) override;

protected:
    void didScroll() override;

private:
    // Asks the data source and delegate for counts and heights; places header,
    // footer and section views; sets the content size.
    void relayout();
    // Shows the cells of the rows in view, asking for new ones, reusing the rest.
    void layoutVisibleRows();
    void placeSectionViews();
    // Asks the real height of the guessed rows near the view, keeping what shows in
    // place when a row above it changes.
    void measureGuessedRowsInView();
    // Asks the real height of the guessed rows that show when the row is scrolled to.
    void measureGuessedRowsAround(const IndexPath& path);
    // Asks a guessed row its height and moves the rows after it; the change in height.
    double measureGuessedRow(const IndexPath& path, TableViewDelegate& observer);
    bool isGuessed(const IndexPath& path) const;
    TableViewStyle m_style;
    std::shared_ptr<View> m_header;
    std::shared_ptr<View> m_footer;
    ListCells<TableViewCell> m_rows;
    std::vector<std::pair<double, double>> m_sectionHeaders;  // y, height
    std::vector<std::pair<double, double>> m_sectionFooters;
    std::vector<std::shared_ptr<View>> m_sectionViews;
    std::optional<IndexPath> m_selected;
    std::shared_ptr<View> m_swipeActionsView;
    // Sets a height the rows are placed by; they are placed again at the next layout.
    void setGeometryValue(double& field, double value);

    double m_rowHeight = 44;
    double m_sectionHeaderHeight = 0;
    double m_sectionFooterHeight = 0;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    Color m_separatorColor = Color::rgb(200, 199, 204);
    double m_contentHeight = 0;
    bool m_geometryStale = false;
    // By section, the rows placed by a guess so far; none until a delegate guesses.
    std::vector<std::vector<bool>> m_guessed;
    std::size_t m_guessedCount = 0;
    bool m_measuring = false;
};
using TableViewPtr = std::shared_ptr<TableView>;
