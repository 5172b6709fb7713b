#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

enum class ImagePickerSourceType { PhotoLibrary, Camera };

struct ImagePickerMediaInfo {
    ImagePtr originalImage;
    // The picked picture cropped to a centred square; none unless editing is allowed.
    ImagePtr editedImage;
};

class ImagePickerController;
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerController_didFinishPickingMediaWithInfo(
        ImagePickerController& picker, const ImagePickerMediaInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

// The system's picture chooser, presented over a screen. The photo library is a
// folder of pictures listed by file name (a tap on a name picks it); the camera
// takes one given picture and is unavailable without one. The delegate hears of
// the pick or the cancel on the main loop, after the tap's own work.
class ImagePickerController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
public:
    static constexpr double kBarHeight = 64;

    std::string className() const override { return "ImagePickerController"; }

    // Where pictures come from, for the whole process (the host's --photos and
    // --camera, or a test). The library defaults to the bundle's "photos" folder.
    static void setPhotoLibraryFolder(const std::optional<std::string>& folder);
    static std::string photoLibraryFolder();
    // The camera's source (see CameraSource: a picture, a folder of frames or
    // "denied"); the picture it takes is the first frame, none when refused.
    static void setCameraPicture(const std::optional<std::string>& path);
    static std::optional<std::string> cameraPicture();
    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    // The library's file names, sorted: pictures, and films too when asked.
    static std::vector<std::string> libraryNames(bool withMovies = false);
    // A library film (".mp4", ".mov", ".m4v") by its file name.
    static bool isMovieName(const std::string& name);
    // A centred square of the picture, as wide as its shorter side.
    static ImagePtr squareCrop(const ImagePtr& image);

    ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate;

    void viewDidLoad() override;
    // The library's picture file names, sorted; empty for the camera.
    const std::vector<std::string>& pictureNames() const { return m_names; }
    // As a tap on a library name, on the shutter, on "取消".
    void pickPicture(const std::string& name);
    void takePicture();
    void cancel();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    void buildBar();
    void finishWith(const std::string& path);

    std::vector<std::string> m_names;
    std::shared_ptr<TableView> m_table;
};
using ImagePickerControllerPtr = std::shared_ptr<ImagePickerController>;
