/*
 * A picture-choosing screen: a rounded preview and a green button that opens PhotoChoice. The
 * chosen image replaces the preview.
 */
#include "profile/PersonEidtViewController.h"

#include "Utils/Tools/PhotoChoice.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void PersonEidtViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    setTitle("上传图片");
    const double width = Window::screenSize().width;

    m_preview = make<ImageView>(Rect{(width - 150) / 2, 40, 150, 150});
    m_preview->setImage(Image::named("my_face"));
    // A radius of 30 on a 150-point square rounds the corners without making a circle.
    m_preview->setCornerRadius(30);
    m_preview->setClipsToBounds(true);
    view()->addSubview(m_preview);

    m_upload = make<Button>(Rect{(width - 150) / 2, 230, 150, 40});
    m_upload->setTitle("上传图片");
    m_upload->setTitleColor(Color::white());
    m_upload->setBackgroundColor(Color::rgb(79, 216, 60));
    m_upload->setCornerRadius(5);
    m_upload->addTarget(
        ControlEvent::TouchUpInside,
        whileAlive(weakAs<PersonEidtViewController>(), &PersonEidtViewController::choosePhoto));
    view()->addSubview(m_upload);

    navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("下一步", [] {}));
}

void PersonEidtViewController::choosePhoto() {
    // The chooser is kept in m_photoRoad so it stays owned while the choice runs. Each tap creates
    // a new chooser, and the picked bytes are ignored.
    m_photoRoad = PhotoChoice::create(
        *this, whileAlive(weakAs<PersonEidtViewController>(),
                          [](PersonEidtViewController& self, const ImagePtr& image, const Bytes&) {
                              self.m_preview->setImage(image);
                          }));
    m_photoRoad->choesePhoto();
}
