/*
 * Builds a placeholder table row that holds the picture "rph", full screen width and 120 points
 * tall.
 */
#include "clubs/ClubNoneCell.h"

#include "platform/ui/Window.h"

ClubNoneCell::ClubNoneCell() {
    m_picture = std::make_shared<ImageView>(Rect{0, 0, Window::screenSize().width, 120});
    m_picture->setImage(Image::named("rph"));
    contentView()->addSubview(m_picture);
}
