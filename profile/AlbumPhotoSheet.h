#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

class PhotoChoice;

// Where album photos come from: a sheet offering "从相册中获取" (the multi-photo
// picker: up to 100 pictures in pick order, full size) and "照相" (the camera with
// editing, or "相机不可用！"). The pictures come back as JPEGs of quality 0.1, in
// pick order. The screen keeps the sheet while it runs.
class AlbumPhotoSheet : public std::enable_shared_from_this<AlbumPhotoSheet> {
public:
    enum class Source { Library, Camera };
    using Picked = std::function<void(std::vector<Bytes> jpegs, Source source)>;
    static constexpr int kLibraryButton = 0;
    static constexpr int kCameraButton = 1;
    static constexpr int kMaximumPhotos = 100;

    static std::shared_ptr<AlbumPhotoSheet> create(ViewController& screen, Picked picked);
    std::shared_ptr<AlertView> show();
    void pickFromLibrary();
    void takePhoto();

private:
    AlbumPhotoSheet(std::weak_ptr<ViewController> screen, Picked picked);

    std::weak_ptr<ViewController> m_screen;
    Picked m_picked;
    std::shared_ptr<PhotoChoice> m_camera;
};
