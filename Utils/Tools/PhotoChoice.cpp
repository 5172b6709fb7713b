/*
 * Runs a photo choice: the alert's buttons pick a source, the picker is presented on the weakly
 * held screen, and the picker's delegate calls hand the chosen picture to the callback.
 */
#include "Utils/Tools/PhotoChoice.h"

#include "platform/ui/WeakBinding.h"

PhotoChoice::PhotoChoice(std::weak_ptr<ViewController> screen, Picked picked)
    : m_screen(std::move(screen)), m_picked(std::move(picked)) {}

std::shared_ptr<PhotoChoice> PhotoChoice::create(ViewController& screen, Picked picked) {
    // The constructor is private, so create builds the shared_ptr that weak_from_this needs for
    // the alert handler and the picker's delegate.
    return std::shared_ptr<PhotoChoice>(
        new PhotoChoice(screen.weak_from_this(), std::move(picked)));
}

void PhotoChoice::choesePhoto() {
    m_alert = AlertView::create("选择照片", "", {"取消", "拍照", "从相册选择照片"});
    // Button 0 cancels, and the handler acts only on 1 (camera) and 2 (library).
    m_alert->cancelButtonIndex = 0;
    m_alert->handler = whileAlive(weak_from_this(), [](PhotoChoice& self, int buttonIndex) {
        if (buttonIndex == kCameraButton)
            self.openImagePickerController(ImagePickerSourceType::Camera);
        else if (buttonIndex == kLibraryButton)
            self.openImagePickerController(ImagePickerSourceType::PhotoLibrary);
    });
    m_alert->show();
}

void PhotoChoice::openImagePickerController(ImagePickerSourceType source) {
    auto screen = m_screen.lock();
    // If the screen is gone, nothing is presented.
    if (!screen)
        return;
    // Only the camera is checked for availability before presenting.
    if (source == ImagePickerSourceType::Camera &&
        !ImagePickerController::isSourceTypeAvailable(source)) {
        AlertView::create("提示", "相机不可用！", {"确定"})->show();
        return;
    }
    auto picker = makeScreen<ImagePickerController>();
    picker->sourceType = source;
    picker->allowsEditing = true;
    picker->delegate = weak_from_this();
    screen->presentViewController(picker, true);
}

void PhotoChoice::imagePickerController_didFinishPickingMediaWithInfo(
    ImagePickerController& picker, const ImagePickerMediaInfo& info) {
    picker.dismissViewController(true);
    // The edited crop is preferred over the original; with neither, or with no callback, nothing
    // is handed on.
    const ImagePtr image = info.editedImage ? info.editedImage : info.originalImage;
    if (!image || !m_picked)
        return;
    m_picked(image, image->jpegBytes(kJpegQuality));
}

void PhotoChoice::imagePickerControllerDidCancel(ImagePickerController& picker) {
    // Cancelling only dismisses and never calls the callback.
    picker.dismissViewController(true);
}
