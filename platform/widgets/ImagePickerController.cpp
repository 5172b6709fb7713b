/*
 * Offers pictures either from a library folder, listed by file name in a table, or from a camera
 * source behind a shutter button. The library folder is process-wide state behind a mutex. The
 * ClientsAndState reset stage clears it, and the bundle's photos folder then applies again. A pick
 * or a shutter tap goes through finishWith, which loads the file, adds a square crop when editing
 * is allowed, and posts the result to the delegate on the main run loop. cancel posts in the same
 * way. Both posts hold the controller weakly, so a controller released before the loop runs them
 * tells no one.
 */
#include "platform/widgets/ImagePickerController.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/foundation/CameraSource.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PictureFiles.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

// Process-wide library folder; none means the default under the bundle's resources.
struct Sources {
    std::mutex mutex;
    std::optional<std::string> library;
};

// A function-local static, created on first use.
Sources& sources() {
    static Sources shared;
    return shared;
}

// Clears the library folder at the ClientsAndState stage of ResetRegistry.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] {
                                      ImagePickerController::setPhotoLibraryFolder(std::nullopt);
                                  }};

}  // namespace

void ImagePickerController::setPhotoLibraryFolder(const std::optional<std::string>& folder) {
    std::lock_guard lock(sources().mutex);
    sources().library = folder;
}

// Falls back to resourcesDir + "/photos" when no folder is set; returns a copy taken under the
// lock.
std::string ImagePickerController::photoLibraryFolder() {
    std::lock_guard lock(sources().mutex);
    return sources().library.value_or(Bundle::resourcesDir() + "/photos");
}

void ImagePickerController::setCameraPicture(const std::optional<std::string>& path) {
    CameraSource::set(path);
}

// The first frame path from CameraSource, or none when it has no frames.
std::optional<std::string> ImagePickerController::cameraPicture() {
    const auto frames = CameraSource::framePaths();
    if (frames.empty())
        return std::nullopt;
    return frames.front();
}

// The camera counts as available only when it has a picture. Any other source needs the library
// folder to exist as a directory. The error_code overload means a filesystem error reads as
// unavailable instead of throwing.
bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
    if (source == ImagePickerSourceType::Camera)
        return cameraPicture().has_value();
    std::error_code error;
    return std::filesystem::is_directory(photoLibraryFolder(), error);
}

namespace {

const std::vector<std::string>& movieExtensions() {
    static const std::vector<std::string> extensions{".mp4", ".mov", ".m4v"};
    return extensions;
}

}  // namespace

// Matches the extension from PictureFiles::lowerExtension against the three movie extensions.
bool ImagePickerController::isMovieName(const std::string& name) {
    const std::string extension = PictureFiles::lowerExtension(name);
    const auto& movies = movieExtensions();
    return std::find(movies.begin(), movies.end(), extension) != movies.end();
}

// Passes the movie extensions to PictureFiles::inFolder only when withMovies is set, and an empty
// list otherwise. Only the file-name part of each path is kept.
std::vector<std::string> ImagePickerController::libraryNames(bool withMovies) {
    std::vector<std::string> names;
    for (const auto& path : PictureFiles::inFolder(
             photoLibraryFolder(), withMovies ? movieExtensions() : std::vector<std::string>{}))
        names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

// Null in, null out. The source is painted shifted by half the excess of its longer side, so the
// middle square remains. A 300 by 200 picture is shifted by -50 in x onto a 200 by 200 surface.
// Integer division rounds an odd half-excess toward zero. The result keeps the source scale and
// gets an empty name.
ImagePtr ImagePickerController::squareCrop(const ImagePtr& image) {
    if (!image)
        return nullptr;
    const int width = image->pixelWidth();
    const int height = image->pixelHeight();
    const int side = std::min(width, height);
    cairo_surface_t* square = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(square);
    cairo_set_source_surface(cr, image->surface(), -(width - side) / 2, -(height - side) / 2);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Flushes so the drawing is complete before the surface is wrapped in an Image.
    cairo_surface_flush(square);
    return std::make_shared<Image>(square, image->scale(), std::string());
}

// Builds the bar first. For the camera it adds a shutter across the bottom 100 units and returns
// with no table. For the library it adds a table of names below the bar. m_names is read only
// here, so later changes to the folder's contents do not show.
void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    buildBar();
    const Size screen = Window::screenSize();
    if (sourceType == ImagePickerSourceType::Camera) {
        auto shutter = std::make_shared<Button>(Rect{0, screen.height - 100, screen.width, 100});
        shutter->setTitle("拍照");
        shutter->setTitleColor(Color::systemBlue());
        std::weak_ptr<ImagePickerController> weak = as<ImagePickerController>();
        shutter->addTarget(ControlEvent::TouchUpInside, [weak] {
            if (auto self = weak.lock())
                self->takePicture();
        });
        view()->addSubview(shutter);
        return;
    }
    m_names = libraryNames();
    m_table =
        std::make_shared<TableView>(Rect{0, kBarHeight, screen.width, screen.height - kBarHeight});
    m_table->setRowHeight(44);
    // The controller serves as both data source and delegate of its table.
    m_table->dataSource = as<ImagePickerController>();
    m_table->delegate = as<ImagePickerController>();
    view()->addSubview(m_table);
}

void ImagePickerController::buildBar() {
    const double width = Window::screenSize().width;
    auto bar = View::create(Rect{0, 0, width, kBarHeight});
    bar->setBackgroundColor(Color::white(0.97));
    view()->addSubview(bar);
    auto title = std::make_shared<Label>(Rect{80, 20, width - 160, 44});
    title->setText(sourceType == ImagePickerSourceType::Camera ? "相机" : "照片");
    title->setTextAlignment(TextAlignment::Center);
    title->setFont(Font::boldSystem(17));
    bar->addSubview(title);
    auto cancelButton = std::make_shared<Button>(Rect{width - 70, 20, 60, 44});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(Color::systemBlue());
    std::weak_ptr<ImagePickerController> weak = as<ImagePickerController>();
    cancelButton->addTarget(ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->cancel();
    });
    bar->addSubview(cancelButton);
}

int ImagePickerController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_names.size());
}

// Reuses cells with the "picture" identifier; at() throws for a row outside m_names.
TableViewCellPtr ImagePickerController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell("picture");
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "picture");
    cell->textLabel()->setText(m_names.at(static_cast<std::size_t>(path.row)));
    return cell;
}

// Deselects at once; a row outside m_names is ignored.
void ImagePickerController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path);
    if (path.row >= 0 && path.row < static_cast<int>(m_names.size()))
        pickPicture(m_names[static_cast<std::size_t>(path.row)]);
}

void ImagePickerController::pickPicture(const std::string& name) {
    // Only names of the listed folder: a name cannot reach outside it.
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        return;
    // Joins the name onto the folder as it is now, which may differ from the folder listed at load
    // if it was set again since.
    finishWith(photoLibraryFolder() + "/" + name);
}

// Does nothing when the camera has no picture.
void ImagePickerController::takePicture() {
    if (auto picture = cameraPicture())
        finishWith(*picture);
}

// A file that fails to load ends the pick without any delegate call. The crop happens during the
// tap; only the delegate call waits for the main loop, and it gets a copy of info.
void ImagePickerController::finishWith(const std::string& path) {
    ImagePickerMediaInfo info;
    info.originalImage = Image::fromFile(path);
    if (!info.originalImage)
        return;
    if (allowsEditing)
        info.editedImage = squareCrop(info.originalImage);
    std::weak_ptr<ImagePickerController> weak = as<ImagePickerController>();
    RunLoop::main().dispatch([weak, info] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto listener = self->delegate.lock())
            listener->imagePickerController_didFinishPickingMediaWithInfo(*self, info);
    });
}

// The delegate hears of the cancel on a later turn of the main loop, not during the tap.
void ImagePickerController::cancel() {
    std::weak_ptr<ImagePickerController> weak = as<ImagePickerController>();
    RunLoop::main().dispatch([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto listener = self->delegate.lock())
            listener->imagePickerControllerDidCancel(*self);
    });
}
