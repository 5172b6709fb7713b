/*
 * Builds the signed-in member's row from the stored record: a round bordered avatar, the name, the
 * description, and a pencil button that pushes the profile editor onto the navigation stack of the
 * screen held in delegate. The avatar prefers the stored image bytes and falls back to a bundled
 * image.
 */
#include "profile/FirstCell.h"

#include "Utils/Tools/AccountRecord.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "profile/EditViewController.h"

FirstCell::FirstCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    const double width = Window::screenSize().width;

    m_avatar = make<ImageView>(Rect{10, 10, 60, 60});
    // A radius of 30, half the 60-point side, makes the avatar a circle; clipping trims the
    // picture to it.
    m_avatar->setCornerRadius(30);
    m_avatar->setBorderColor(Color::rgb(227, 227, 227));
    m_avatar->setBorderWidth(2);
    m_avatar->setClipsToBounds(true);
    m_avatar->setImage(storedFace());
    contentView()->addSubview(m_avatar);

    m_name = make<Label>(Rect{80, 13, width - 140, 30});
    m_name->setText(AccountRecord::text("name"));
    m_name->setTextColor(Color::rgb(22, 22, 22));
    m_name->setFont(Font::system(17));
    contentView()->addSubview(m_name);

    m_description = make<Label>(Rect{80, 38, width - 140, 30});
    m_description->setText(AccountRecord::text("description"));
    m_description->setTextColor(Color::rgb(102, 102, 102));
    m_description->setFont(Font::named("PingFang SC", 13));
    contentView()->addSubview(m_description);

    m_edit = make<Button>(Rect{width - 40, 25, 30, 30});
    m_edit->setImage(Image::named("my_edit"), ControlState::Normal);
    m_edit->addTarget(ControlEvent::TouchUpInside, [this] { edit(); });
    // On the row itself: the disclosure indicator narrows the content view, which
    // would leave the pencil's right part to the row's own tap.
    addSubview(m_edit);
}

ImagePtr FirstCell::storedFace() {
    const Value face = AccountRecord::value("my_face");
    // A non-data value, or bytes that do not decode as an image, fall back to the asset.
    if (face.isData()) {
        if (auto picture = Image::fromBytes(face.bytes())) {
            return picture;
        }
    }
    return Image::named("my_face");
}

void FirstCell::edit() {
    auto screen = delegate.lock();
    // Without a live screen the tap does nothing.
    if (!screen) {
        return;
    }
    auto editor = makeScreen<EditViewController>();
    // The editor hides the bottom bar while it is on the stack.
    editor->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = screen->navigationController()) {
        navigation->pushViewController(editor, true);
    }
}
