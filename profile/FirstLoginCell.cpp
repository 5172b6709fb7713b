/*
 * Builds the visitor's sign-in prompt row, a default person picture beside grey text, and hands
 * out queued rows of its identifier before making new ones.
 */
#include "profile/FirstLoginCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

FirstLoginCell::FirstLoginCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setAccessoryType(TableViewCellAccessory::DisclosureIndicator);

    auto person = make<ImageView>(Rect{10, 10, 68, 68});
    person->setImage(Image::named("default_person"));
    contentView()->addSubview(person);

    auto label = make<Label>(Rect{100, 34, 200, 20});
    label->setText("点击登录或注册");
    label->setFont(Font::system(18));
    label->setTextColor(Color::gray());
    contentView()->addSubview(label);
}

std::shared_ptr<FirstLoginCell> FirstLoginCell::cellWithTableView(TableView& tableView) {
    auto cell =
        std::dynamic_pointer_cast<FirstLoginCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    // These rows have no per-call content, so a reused row needs no refilling.
    if (!cell) {
        cell = make<FirstLoginCell>();
    }
    return cell;
}
