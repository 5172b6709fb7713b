/*
 * A reusable menu row. The constructor lays out a 20-point icon, a title label and a hidden
 * 8-point red dot in the content view. cellWithTableView takes a row from the table's reuse queue
 * or makes a new one. show then overwrites all three parts, so nothing from a reused row's last
 * use remains.
 */
#include "profile/MineView.h"

#include "platform/ui/Window.h"

MineView::MineView() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setAccessoryType(TableViewCellAccessory::DisclosureIndicator);

    m_icon = make<ImageView>(Rect{10, 13.5, 20, 20});
    contentView()->addSubview(m_icon);

    m_title = make<Label>(Rect{45, 12.5, 200, 20});
    m_title->setTextColor(Color::hex(0x161616));
    m_title->setFont(Font::named("PingFang SC", 15));
    contentView()->addSubview(m_title);

    // The dot's x is fixed from the screen width at construction, 40 points in from the right
    // edge.
    m_dot = View::create({Window::screenSize().width - 40, 20, 8, 8});
    m_dot->setBackgroundColor(Color::red());
    // Half of the 8-point side, which makes the dot a circle.
    m_dot->setCornerRadius(4);
    m_dot->setHidden(true);
    contentView()->addSubview(m_dot);
}

std::shared_ptr<MineView> MineView::cellWithTableView(TableView& tableView,
                                                      const std::string& imgName,
                                                      const std::string& text,
                                                      const std::string& notice) {
    auto cell =
        std::dynamic_pointer_cast<MineView>(tableView.dequeueReusableCell(kReuseIdentifier));
    if (!cell) {
        cell = make<MineView>();
    }
    cell->show(imgName, text, notice);
    return cell;
}

void MineView::show(const std::string& imgName, const std::string& text,
                    const std::string& notice) {
    m_icon->setImage(Image::named(imgName));
    m_title->setText(text);
    // Any notice other than exactly "red", the empty text included, hides the dot.
    m_dot->setHidden(notice != "red");
}
