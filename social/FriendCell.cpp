/*
 * Builds a friend row's avatar and nickname views once, in the constructor, and fills them from a
 * FriendModel in setModel. The image cache loads the avatar from its URL and shows the "icon"
 * image until it has loaded.
 */
#include "social/FriendCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

FriendCell::FriendCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    creatUI();
}

void FriendCell::creatUI() {
    m_avatarView = make<ImageView>();
    // The "money" picture only shows until a model is set.
    OVUtils::imageView(m_avatarView, {10, 10, 40, 40}, Image::named("money"), 0, contentView());
    m_nicknameLabel = make<Label>();
    OVUtils::labelWithLabel(m_nicknameLabel, {60, 10, Window::screenSize().width - 65, 40}, "",
                            Color::rgb(32, 32, 32), 18, contentView());
}

void FriendCell::setModel(FriendModelPtr model) {
    m_model = std::move(model);
    // A null model is stored, but the avatar and name it replaces stay on screen.
    if (!m_model)
        return;
    ImageCache::setImage(m_avatarView, m_model->avatarUrl.text(), Image::named("icon"));
    m_nicknameLabel->setText(m_model->nickname.text());
}
