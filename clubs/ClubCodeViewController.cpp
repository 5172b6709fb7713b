/*
 * A club's code screen: a white rounded card on black holding the avatar, name, member count, code
 * picture and a caption, all placed from the screen size. The avatar and code are set from their
 * addresses through the image cache with no placeholder. The name, count and addresses are read
 * from members when the view loads, so they must be set before then.
 */
#include "clubs/ClubCodeViewController.h"

#include <cstdio>

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

void ClubCodeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("二维码");
    view()->setBackgroundColor(Color::black());
    const Size screen = Window::screenSize();
    // The card is inset 20 points on each side and is side x (side + 100). On a 375 x 667 screen,
    // side is 335 and the card's top is (667 - 335 - 64 - 100) / 2 = 84.
    const double side = screen.width - 40;

    m_card = View::create(Rect{20, (screen.height - side - 64 - 100) / 2, side, side + 100});
    m_card->setBackgroundColor(Color::white());
    m_card->setCornerRadius(5);
    view()->addSubview(m_card);

    // No placeholder: the image places stay empty until their images arrive.
    m_avatarView = make<ImageView>(Rect{20, 20, 60, 60});
    m_avatarView->setCornerRadius(5);
    m_avatarView->setClipsToBounds(true);
    m_card->addSubview(m_avatarView);
    ImageCache::setImage(m_avatarView, m_avatar, nullptr);

    addLabel({90, 25, side - 100, 15}, m_name, 15, Color::black());
    // 32 bytes hold the 7-byte UTF-8 prefix, any int of up to 11 characters and the terminator.
    char members[32];
    std::snprintf(members, sizeof members, "成员:%d", m_count);
    addLabel({90, 50, side - 100, 20}, members, 13, Color::gray());

    m_codeView = make<ImageView>(Rect{20, 100, side - 40, side - 40});
    m_card->addSubview(m_codeView);
    ImageCache::setImage(m_codeView, m_codeUrl, nullptr);

    auto caption = addLabel({0, 0, side, 20}, kCaption, 13, Color::gray());
    caption->setTextAlignment(TextAlignment::Center);
    // The code ends at side + 60, so a 20-point caption centred at side + 80 spans side + 70 to
    // side + 90, inside the card's side + 100 height.
    caption->setCenter({side / 2, side + 80});
}

// Adds to m_card, so it works only after the card is created in viewDidLoad.
LabelPtr ClubCodeViewController::addLabel(const Rect& frame, const std::string& text,
                                          double fontSize, const Color& color) {
    auto label = make<Label>(frame);
    label->setText(text);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    m_card->addSubview(label);
    return label;
}
