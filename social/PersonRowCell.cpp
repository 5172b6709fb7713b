/*
 * Lays out a person row once: the avatar at the left edge, and the grey nickname beside it
 * spanning the rest of the screen width. setPerson refills both, with the avatar showing "icon"
 * until its image from the URL loads.
 */
#include "social/PersonRowCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

PersonRowCell::PersonRowCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    m_avatarView = make<ImageView>();
    OVUtils::imageView(m_avatarView, {15, 10, 30, 30}, nullptr, 3, contentView());
    m_nicknameLabel = make<Label>();
    OVUtils::labelWithLabel(m_nicknameLabel, {55, 15, Window::screenSize().width - 55, 20}, "",
                            Color::gray(), 15, contentView());
}

void PersonRowCell::setPerson(const std::string& avatarUrl, const std::string& nickname) {
    ImageCache::setImage(m_avatarView, avatarUrl, Image::named("icon"));
    m_nicknameLabel->setText(nickname);
}
