/*
 * Builds the icon and title of a menu row and keeps both replaceable. Each setter takes the old
 * view out of the content view before adding the new one, so a row never holds two icons or two
 * titles.
 */
#include "social/NewsCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Window.h"

NewsCell::NewsCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    creatUI();
}

void NewsCell::creatUI() {
    auto iv = std::make_shared<ImageView>();
    // Made without a parent; setIv adds it to the content view.
    OVUtils::imageView(iv, {10, 10, 50, 50}, Image::named("no-picture"), 0, nullptr);
    setIv(iv);
    auto title = std::make_shared<Label>();
    OVUtils::labelWithLabel(title, {70, 20, Window::screenSize().width - 145, 30}, "战队申请",
                            Color::rgb(32, 32, 32), 17, nullptr);
    setTitle(title);
}

void NewsCell::setIv(const ImageViewPtr& iv) {
    // Passing null removes the current view and leaves none, so iv() or title() then returns null.
    if (m_iv)
        m_iv->removeFromSuperview();
    m_iv = iv;
    if (iv)
        contentView()->addSubview(iv);
}

void NewsCell::setTitle(const LabelPtr& title) {
    if (m_title)
        m_title->removeFromSuperview();
    m_title = title;
    if (title)
        contentView()->addSubview(title);
}
