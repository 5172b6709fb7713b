#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/render/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ImagePickerController.h"

// Choosing a picture (a team badge, an avatar): the alert "选择照片" offers the
// camera and the photo library; the picker edits the picture to a square, which
// is handed on with its JPEG bytes at quality 0.5. The screen keeps the road
// while it runs.
class PhotoChoice : public ImagePickerControllerDelegate,
                    public std::enable_shared_from_this<PhotoChoice> {
public:
    using Picked = std::function<void(const ImagePtr& image, const Bytes& jpeg)>;
    static constexpr int kCameraButton = 1;
    static constexpr int kLibraryButton = 2;
    static constexpr double kJpegQuality = 0.5;

    static std::shared_ptr<PhotoChoice> create(ViewController& screen, Picked picked);
    // Shows the photo alert.
    void choesePhoto();
    std::shared_ptr<AlertView> photoAlert() const { return m_alert; }
    // The camera (when there is one: otherwise "相机不可用！") or the library.
    void openImagePickerController(ImagePickerSourceType source);

    void imagePickerController_didFinishPickingMediaWithInfo(
        ImagePickerController& picker, const ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController& picker) override;

private:
    PhotoChoice(std::weak_ptr<ViewController> screen, Picked picked);

    std::weak_ptr<ViewController> m_screen;
    Picked m_picked;
    std::shared_ptr<AlertView> m_alert;
};
