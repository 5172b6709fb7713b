/*
 * Shows a three-button action sheet and turns the choice into JPEG bytes passed to the Picked
 * callback: the library button presents a multi-photo picker on the screen, the camera button goes
 * through PhotoChoice. The sheet holds its screen weakly and its callbacks hold the sheet through
 * whileAlive, so they do nothing once either is gone; the owner has to keep the pointer returned
 * by create.
 */
#include "profile/AlbumPhotoSheet.h"

#include "Utils/Tools/PhotoChoice.h"
#include "platform/ui/WeakBinding.h"
#include "platform/widgets/MultiImagePicker.h"
#include "profile/AlbumUpload.h"

AlbumPhotoSheet::AlbumPhotoSheet(std::weak_ptr<ViewController> screen, Picked picked)
    : m_screen(std::move(screen)), m_picked(std::move(picked)) {}

// The screen must be owned by a shared_ptr; otherwise weak_from_this is empty and both pick paths
// return without doing anything.
std::shared_ptr<AlbumPhotoSheet> AlbumPhotoSheet::create(ViewController& screen, Picked picked) {
    return std::shared_ptr<AlbumPhotoSheet>(
        new AlbumPhotoSheet(screen.weak_from_this(), std::move(picked)));
}

std::shared_ptr<AlertView> AlbumPhotoSheet::show() {
    auto sheet =
        AlertView::create("", "", {"从相册中获取", "照相", "取消"}, AlertStyle::ActionSheet);
    // Index 2 is "取消", which the handler lets pass without action.
    sheet->cancelButtonIndex = 2;
    sheet->handler = whileAlive(weak_from_this(), [](AlbumPhotoSheet& self, int index) {
        if (index == kLibraryButton)
            self.pickFromLibrary();
        else if (index == kCameraButton)
            self.takePhoto();
    });
    sheet->show();
    return sheet;
}

void AlbumPhotoSheet::pickFromLibrary() {
    auto screen = m_screen.lock();
    if (!screen)
        return;
    auto picker = makeScreen<MultiImagePicker>();
    picker->maximumNumberOfSelection = kMaximumPhotos;
    picker->mediaTypes = {PickedMediaType::Image, PickedMediaType::Movie};
    // The picker keeps these callbacks, so they hold it weakly.
    auto dismiss =
        whileAlive(picker, [](MultiImagePicker& shown) { shown.dismissViewController(true); });
    // The picker is dismissed before the photos are delivered; a cancel only dismisses it.
    picker->onImagesPicked =
        whileAlive(weak_from_this(),
                   [dismiss](AlbumPhotoSheet& self, const std::vector<PickedMediaInfo>& picked) {
                       dismiss();
                       if (self.m_picked)
                           self.m_picked(AlbumUpload::jpegsOf(picked), Source::Library);
                   });
    picker->onImagePickCancel = dismiss;
    screen->presentViewController(picker, true);
}

void AlbumPhotoSheet::takePhoto() {
    auto screen = m_screen.lock();
    if (!screen)
        return;
    // Kept in m_camera so the chooser outlives this call; the callback ignores its second argument
    // and sends the one image as a one-element list.
    m_camera = PhotoChoice::create(
        *screen, whileAlive(weak_from_this(), [](AlbumPhotoSheet& self, const ImagePtr& image,
                                                 const Bytes&) {
            if (self.m_picked)
                self.m_picked({image->jpegBytes(AlbumUpload::kJpegQuality)}, Source::Camera);
        }));
    m_camera->openImagePickerController(ImagePickerSourceType::Camera);
}
