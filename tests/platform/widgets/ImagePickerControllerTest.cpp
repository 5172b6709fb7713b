/*
 * Tests the single-image picker's library and camera sources against a temporary folder holding
 * two PNGs of known size and one text file. The fixture points the static library setting at that
 * folder and presents a picker from a root screen; TearDown clears both static sources so later
 * tests see the defaults. Delegate calls arrive only when RunLoop::main().runPending() runs, so
 * tests check for silence before it. The sizes 40×20 and 10×30 make each crop's side, the smaller
 * dimension, tell the pictures apart.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

// Records callback names in order and keeps the most recently picked info.
class RecordingPickerDelegate : public ImagePickerControllerDelegate {
public:
    std::vector<std::string> calls;
    ImagePickerMediaInfo info;
    void imagePickerController_didFinishPickingMediaWithInfo(
        ImagePickerController&, const ImagePickerMediaInfo& picked) override {
        calls.push_back("picked");
        info = picked;
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override {
        calls.push_back("cancelled");
    }
};

// A picture of the given pixel size written as PNG.
void writePicture(const std::string& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto image = std::make_shared<Image>(surface, 1, "");
    const Bytes png = image->pngBytes();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class ImagePickerControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        folder = files.path();
        // Written b before a, so that sorted listing can be told apart from write order.
        writePicture((folder / "b-wide.png").string(), 40, 20);
        writePicture((folder / "a-tall.png").string(), 10, 30);
        // A file that is not a picture, which must not be listed.
        std::ofstream(folder / "notes.txt") << "not a picture";
        ImagePickerController::setPhotoLibraryFolder(folder.string());
        delegate = std::make_shared<RecordingPickerDelegate>();
        screen = makeScreen<ViewController>();
        window->setRootViewController(screen);
    }
    void TearDown() override {
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        ImagePickerController::setCameraPicture(std::nullopt);
        ControllerTest::TearDown();
    }
    std::shared_ptr<ImagePickerController> present(ImagePickerSourceType source, bool editing) {
        auto picker = makeScreen<ImagePickerController>();
        picker->sourceType = source;
        picker->allowsEditing = editing;
        picker->delegate = delegate;
        screen->presentViewController(picker, false);
        // Settling lets the presentation finish before the test reaches into the picker's views.
        RunLoop::main().settle();
        return picker;
    }

    TestFolder files{"picker"};
    std::filesystem::path folder;
    std::shared_ptr<RecordingPickerDelegate> delegate;
    ViewControllerPtr screen;
};

TEST_F(ImagePickerControllerTest, TheLibraryListsPicturesByNameAndATapPicksOne) {
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    auto picker = present(ImagePickerSourceType::PhotoLibrary, false);
    // Sorted by name, with notes.txt left out.
    EXPECT_EQ(picker->pictureNames(), (std::vector<std::string>{"a-tall.png", "b-wide.png"}));

    window->layoutTree();
    auto table = picker->view()->subviews().back();
    // Row 1 is b-wide. The row rect is in table coordinates, so the table's window y is added; x
    // is used as is, so the table is taken to start at window x 0.
    const Rect row = std::static_pointer_cast<TableView>(table)->rectForRow({0, 1});
    window->tapAt({row.midX(), table->frameInWindow().y() + row.midY()});
    EXPECT_TRUE(delegate->calls.empty()) << "the delegate hears of it on the main loop";
    RunLoop::main().runPending();
    ASSERT_EQ(delegate->calls, std::vector<std::string>{"picked"});
    ASSERT_TRUE(delegate->info.originalImage);
    // Width 40 confirms that the tap picked b-wide and not a-tall.
    EXPECT_EQ(delegate->info.originalImage->pixelWidth(), 40);
    EXPECT_FALSE(delegate->info.editedImage) << "no editing asked for";
}

TEST_F(ImagePickerControllerTest, EditingCropsACentredSquare) {
    auto picker = present(ImagePickerSourceType::PhotoLibrary, true);
    for (const char* name : {"a-tall.png", "b-wide.png"}) {
        SCOPED_TRACE(name);
        delegate->calls.clear();
        picker->pickPicture(name);
        RunLoop::main().runPending();
        ASSERT_TRUE(delegate->info.editedImage);
        // For a-tall (10×30) the side is 10; for b-wide (40×20) it is 20.
        const int side = std::min(delegate->info.originalImage->pixelWidth(),
                                  delegate->info.originalImage->pixelHeight());
        EXPECT_EQ(delegate->info.editedImage->pixelWidth(), side);
        EXPECT_EQ(delegate->info.editedImage->pixelHeight(), side);
    }
    // A name that is not listed picks nothing.
    delegate->calls.clear();
    // A path leading out of the folder and a file that is not listed are both ignored.
    picker->pickPicture("../notes.txt");
    picker->pickPicture("notes.txt");
    RunLoop::main().runPending();
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(ImagePickerControllerTest, TheCameraIsOffUntilGivenAPictureToTake) {
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    // The camera "takes" this file; b-wide is 40×20, so the edited square is 20.
    ImagePickerController::setCameraPicture((folder / "b-wide.png").string());
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    auto picker = present(ImagePickerSourceType::Camera, true);
    EXPECT_TRUE(picker->pictureNames().empty());
    picker->takePicture();
    RunLoop::main().runPending();
    ASSERT_EQ(delegate->calls, std::vector<std::string>{"picked"});
    EXPECT_EQ(delegate->info.editedImage->pixelWidth(), 20);

    // A folder that does not exist makes the library unavailable.
    ImagePickerController::setPhotoLibraryFolder((folder / "missing").string());
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
}

TEST_F(ImagePickerControllerTest, CancelTellsTheDelegateWhichDismisses) {
    auto picker = present(ImagePickerSourceType::PhotoLibrary, true);
    picker->cancel();
    EXPECT_TRUE(delegate->calls.empty());
    RunLoop::main().runPending();
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"cancelled"});
    // A picker gone before its turn calls no one.
    auto other = makeScreen<ImagePickerController>();
    other->delegate = delegate;
    other->view();
    other->cancel();
    // Destroyed before the queued cancel runs, so the call count stays at 1.
    other.reset();
    RunLoop::main().runPending();
    EXPECT_EQ(delegate->calls.size(), 1u);
}

// No fixture: clearing the override should fall back to the bundle's photos folder.
TEST(ImagePickerDefaults, TheLibraryDefaultsToTheBundlesPhotos) {
    ImagePickerController::setPhotoLibraryFolder(std::nullopt);
    EXPECT_EQ(ImagePickerController::photoLibraryFolder(), Bundle::resourcesDir() + "/photos");
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
}

}  // namespace
