/*
 * Collects photos for upload as a grid of square tiles in a scroll view, with the add button
 * always in the slot after the last photo. The add button opens an AlbumPhotoSheet. Its picks
 * reach picked(), which updates the JPEG bytes in m_pending, and layoutTiles() rebuilds every tile
 * from m_pending. The upload button sends m_pending through AlbumUpload, showing a HUD until one
 * of the two callbacks hides it. The screen pops back only on a successful answer.
 */
#include "profile/AddMultiPhotoViewController.h"

#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/AlbumUpload.h"

namespace {
constexpr int kTilesPerLine = 5;
constexpr double kGap = 10;

double tileSide() {
    // Five tiles and six gaps of kGap fill the width: on a screen 375 wide each side is (375 − 60)
    // / 5 = 63.
    return (Window::screenSize().width - 60) / kTilesPerLine;
}

Rect tileFrame(std::size_t position) {
    const double side = tileSide();
    const auto column = static_cast<double>(position % kTilesPerLine);
    const auto line = static_cast<double>(position / kTilesPerLine);
    return {kGap + column * (side + kGap), kGap + line * (side + kGap), side, side};
}
}  // namespace

void AddMultiPhotoViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    const Size screen = Window::screenSize();
    m_tiles = make<ScrollView>(Rect{0, 0, screen.width, screen.height - 64});
    view()->addSubview(m_tiles);

    // The add button starts in slot 0, since nothing is waiting yet.
    m_add = make<Button>(tileFrame(0));
    m_add->setImage(Image::named("roominfo_add_btn_normal"));
    m_add->setCornerRadius(5);
    m_add->setClipsToBounds(true);
    m_add->addTarget(
        ControlEvent::TouchUpInside,
        whileAlive(weakAs<AddMultiPhotoViewController>(), &AddMultiPhotoViewController::openSheet));
    m_tiles->addSubview(m_add);

    auto send = make<Button>(Rect{0, 0, 30, 20});
    send->setTitle("上传");
    send->setTitleFont(Font::system(15));
    send->setCornerRadius(3);
    send->addTarget(ControlEvent::TouchUpInside, whileAlive(weakAs<AddMultiPhotoViewController>(),
                                                            &AddMultiPhotoViewController::upload));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(send));
}

void AddMultiPhotoViewController::openSheet() {
    m_sheet = AlbumPhotoSheet::create(
        *this,
        whileAlive(weakAs<AddMultiPhotoViewController>(),
                   [](AddMultiPhotoViewController& self, std::vector<Bytes> jpegs,
                      AlbumPhotoSheet::Source source) { self.picked(std::move(jpegs), source); }));
    m_sheet->show();
}

// A camera shot takes the place of what waits; library picks join it.
void AddMultiPhotoViewController::picked(std::vector<Bytes> jpegs, AlbumPhotoSheet::Source source) {
    if (source == AlbumPhotoSheet::Source::Camera)
        m_pending.clear();
    for (auto& jpeg : jpegs)
        m_pending.push_back(std::move(jpeg));
    layoutTiles();
}

void AddMultiPhotoViewController::layoutTiles() {
    // Every tile is removed and rebuilt, so tile i always shows m_pending[i].
    for (const auto& tile : m_tileViews)
        tile->removeFromSuperview();
    m_tileViews.clear();
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        auto tile = make<ImageView>(tileFrame(i));
        tile->setImage(Image::fromBytes(m_pending[i]));
        tile->setContentMode(ContentMode::ScaleAspectFill);
        tile->setCornerRadius(5);
        tile->setClipsToBounds(true);
        m_tiles->addSubview(tile);
        m_tileViews.push_back(tile);
    }
    // The add button moves to slot m_pending.size(). The content reaches its bottom plus one gap,
    // so it can always be scrolled into view.
    const Rect add = tileFrame(m_pending.size());
    m_add->setFrame(add);
    m_tiles->setContentSize({Window::screenSize().width, add.maxY() + kGap});
}

void AddMultiPhotoViewController::upload() {
    // Both the success and the failure callbacks hide this HUD.
    OVUtils::showHudWith(view());
    auto weak = weakAs<AddMultiPhotoViewController>();
    AlbumUpload::send(m_pending,
                      whileAlive(weak,
                                 [](AddMultiPhotoViewController& self, const Value& answer) {
                                     OVUtils::hideHudWith(self.view());
                                     self.uploaded(answer);
                                 }),
                      whileAlive(weak, [](AddMultiPhotoViewController& self, const HttpError&) {
                          OVUtils::hideHudWith(self.view());
                      }));
}

void AddMultiPhotoViewController::uploaded(const Value& answer) {
    // When this returns true the answer has been handled there, and no message is shown.
    if (AlbumUpload::signOutWhenElsewhere(answer))
        return;
    OVUtils::showHint(ResponseEnvelope::msg(answer));
    // The message is shown whatever the outcome; only a success leaves the screen.
    if (!ResponseEnvelope::isSuccess(answer))
        return;
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}
