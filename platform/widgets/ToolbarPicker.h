#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

class ToolbarPicker;
class ToolbarPickerDelegate {
public:
    virtual ~ToolbarPickerDelegate() = default;
    // "完成" with the chosen text.
    virtual void onPickerDone(ToolbarPicker& picker, const std::string& text) = 0;
};

// A list of texts to choose one from, under a toolbar with "取消" at the left and
// "完成" at the right. The first text is chosen at first; a tap on a row chooses
// it. "完成" hands the chosen text to the delegate (nothing for an empty list);
// both buttons take the picker away.
class ToolbarPicker : public View, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr double kToolbarHeight = 44;
    static constexpr double kRowHeight = 40;

    static std::shared_ptr<ToolbarPicker> create(const Rect& frame, std::vector<std::string> items);
    explicit ToolbarPicker(const Rect& frame);
    std::string className() const override { return "ToolbarPicker"; }

    std::weak_ptr<ToolbarPickerDelegate> delegate;
    const std::vector<std::string>& items() const { return m_items; }
    // The list's background.
    void setPickerBackgroundColor(const Color& color);
    // The colour of the toolbar's titles and of the chosen row.
    void setTintColor(const Color& color);
    Color tintColor() const { return m_tint; }
    // -1 for an empty list.
    int selectedRow() const { return m_selected; }
    void selectRow(int row);
    // Brings the picker up from the bottom of its superview.
    void show();
    void done();
    void cancel();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    void build();

    std::vector<std::string> m_items;
    int m_selected = -1;
    Color m_tint = Color::rgb(0, 122, 255);
    ButtonPtr m_cancelButton;
    ButtonPtr m_doneButton;
    TableViewPtr m_list;
};
using ToolbarPickerPtr = std::shared_ptr<ToolbarPicker>;
