/*
 * Builds the check-marked friend row. The constructor places the check mark, and setChecked swaps
 * its image and tints the background to match. friendRow reuses a dequeued row only when it
 * already has an avatar; otherwise it builds a new one with avatar and nickname. showFriend fills
 * those two views from a friend's Value.
 */
#include "social/LTableViewCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

LTableViewCell::LTableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    creat();
}

void LTableViewCell::creat() {
    // The check mark sits 15 points in from the left and is 20 wide, so the avatar that friendRow
    // adds starts at x 50 to leave room for it.
    m_checkImageView = make<ImageView>(Rect{15, 15, 20, 20});
    m_checkImageView->setImage(Image::named("unchecked.png"));
    addSubview(m_checkImageView);
}

void LTableViewCell::setChecked(bool checked) {
    m_checked = checked;
    m_checkImageView->setImage(Image::named(checked ? "checked.png" : "unchecked.png"));
    // The background view is made on the first call only, so a row that had none can still be
    // tinted; later calls reuse the same view.
    if (!backgroundView())
        setBackgroundView(View::create());
    backgroundView()->setBackgroundColor(checked ? Color::rgb(223, 230, 250) : Color::white());
    setNeedsLayout();
}

std::shared_ptr<LTableViewCell> LTableViewCell::friendRow(TableView& table,
                                                          const std::string& reuseIdentifier) {
    auto cell =
        std::dynamic_pointer_cast<LTableViewCell>(table.dequeueReusableCell(reuseIdentifier));
    // A row made through the plain constructor has no avatar, so it is not taken as a friend row
    // and a full new row is built instead.
    if (cell && cell->m_avatar)
        return cell;
    cell = std::make_shared<LTableViewCell>(TableViewCellStyle::Default, reuseIdentifier);
    cell->m_avatar = make<ImageView>();
    // The avatar and nickname are added to the row itself, not to its content view.
    OVUtils::imageView(cell->m_avatar, {50, 10, 30, 30}, nullptr, 3, cell);
    cell->m_nickname = make<Label>();
    OVUtils::labelWithLabel(cell->m_nickname, {90, 15, Window::screenSize().width - 90, 20}, "",
                            Color::rgb(0x80, 0x80, 0x80), 15, cell);
    return cell;
}

void LTableViewCell::showFriend(const Value& buddy) {
    // Rows that were not built by friendRow have no avatar or nickname and ignore the friend.
    if (!m_avatar)
        return;
    ImageCache::setImage(m_avatar, buddy["avatarUrl"].text(), Image::named("icon"));
    m_nickname->setText(buddy["nickname"].text());
}
