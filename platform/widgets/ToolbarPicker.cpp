/*
 * Builds a bottom sheet that offers one choice from a list of texts. create() stores the texts and
 * selects the first one, then calls build(). build() needs the picker to be shared-owned already,
 * which is why the constructor cannot call it. build() makes the toolbar buttons and the table,
 * and serves as the table's data source and delegate through a weak pointer. A row tap goes from
 * didSelectRow to selectRow, which reloads the table so the chosen row is drawn in the tint
 * colour. done() reports the choice to the delegate and then removes the picker; cancel() only
 * removes it.
 */
#include "platform/widgets/ToolbarPicker.h"

namespace {

const Color kToolbarColor = Color::rgb(247, 247, 247);
const Font kRowFont = Font::system(17);

}  // namespace

std::shared_ptr<ToolbarPicker> ToolbarPicker::create(const Rect& frame,
                                                     std::vector<std::string> items) {
    auto picker = std::make_shared<ToolbarPicker>(frame);
    picker->m_items = std::move(items);
    // -1 means nothing can be chosen, so done() reports nothing.
    picker->m_selected = picker->m_items.empty() ? -1 : 0;
    picker->build();
    return picker;
}

ToolbarPicker::ToolbarPicker(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white());
}

void ToolbarPicker::build() {
    const double width = frame().width();
    auto toolbar = View::create({0, 0, width, kToolbarHeight});
    toolbar->setBackgroundColor(kToolbarColor);
    addSubview(toolbar);
    // The button targets and the table hold only this weak pointer, so they do not keep the picker
    // alive.
    std::weak_ptr<ToolbarPicker> weak = std::static_pointer_cast<ToolbarPicker>(self());
    const auto button = [&](const std::string& title, double x, void (ToolbarPicker::*action)()) {
        auto made = make<Button>(Rect{x, 0, 60, kToolbarHeight});
        made->setTitle(title);
        made->setTitleFont(Font::system(16));
        made->setTitleColor(m_tint);
        made->addTarget(ControlEvent::TouchUpInside, [weak, action] {
            if (auto picker = weak.lock())
                ((*picker).*action)();
        });
        toolbar->addSubview(made);
        return made;
    };
    m_cancelButton = button("取消", 0, &ToolbarPicker::cancel);
    // The button sits flush with the right edge: on a width of 320 it starts at x = 260.
    m_doneButton = button("完成", width - 60, &ToolbarPicker::done);

    // The list takes the rest of the height below the toolbar: a frame 300 high gives a list 256
    // high.
    m_list = make<TableView>(Rect{0, kToolbarHeight, width, frame().height() - kToolbarHeight});
    m_list->setRowHeight(kRowHeight);
    m_list->setBackgroundColor(Color::clear());
    m_list->setTableFooterView(View::create());
    m_list->dataSource = weak;
    m_list->delegate = weak;
    addSubview(m_list);
}

void ToolbarPicker::setPickerBackgroundColor(const Color& color) {
    // The list is transparent, so this colour shows through beneath the rows.
    setBackgroundColor(color);
}

void ToolbarPicker::setTintColor(const Color& color) {
    m_tint = color;
    // The buttons are null until build() runs; the checks let the tint be set before that.
    for (const auto& button : {m_cancelButton, m_doneButton}) {
        if (button)
            button->setTitleColor(color);
    }
    // Reloading redraws the chosen row's text in the new tint.
    if (m_list)
        m_list->reloadData();
}

void ToolbarPicker::selectRow(int row) {
    // Rows out of range, or the row already chosen, are ignored, which avoids a needless reload.
    if (row < 0 || row >= static_cast<int>(m_items.size()) || row == m_selected)
        return;
    m_selected = row;
    m_list->reloadData();
}

void ToolbarPicker::show() {
    auto parent = superview();
    if (!parent)
        return;
    const Rect shown = frame();
    // The picker starts just below the parent's bottom edge and animates back to the frame it had,
    // so it slides up into place.
    setFrame({shown.x(), parent->bounds().height(), shown.width(), shown.height()});
    animate(0.3, [this, shown] { setFrame(shown); });
}

void ToolbarPicker::done() {
    // Holds a strong reference so the picker survives until this method returns, even if removing
    // it from its superview drops the last other owner.
    auto keep = self();
    if (m_selected >= 0) {
        if (auto observer = delegate.lock())
            observer->onPickerDone(*this, m_items[static_cast<std::size_t>(m_selected)]);
    }
    removeFromSuperview();
}

void ToolbarPicker::cancel() {
    removeFromSuperview();
}

int ToolbarPicker::numberOfRows(TableView&, int) {
    return static_cast<int>(m_items.size());
}

TableViewCellPtr ToolbarPicker::cellForRow(TableView& table, const IndexPath& path) {
    // Cells are reused, so every property is set again to clear another row's text and colour.
    auto cell = table.dequeueReusableCell("PickerRow");
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "PickerRow");
    cell->setBackgroundColor(Color::clear());
    auto label = cell->textLabel();
    label->setText(m_items.at(static_cast<std::size_t>(path.row)));
    label->setFont(kRowFont);
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(path.row == m_selected ? m_tint : Color::black());
    return cell;
}

void ToolbarPicker::didSelectRow(TableView& table, const IndexPath& path) {
    // The table's highlight is cleared at once; the chosen row is shown by its text colour
    // instead.
    table.deselectRow(path);
    selectRow(path.row);
}
