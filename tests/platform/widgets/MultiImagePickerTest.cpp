/*
 * Tests the multi-item picker, which reads the same library-folder setting as the single picker.
 * The folder holds pictures, a PNG named .jpg, a film file and a text file. present() wires both
 * callbacks to append to `heard`, then presents, settles and lays out. The helpers find the table
 * as the view's last subview and tap or read rows by position. The tests cover listing, pick order
 * and putting items back, handing over the picks, the selection limit, cancelling, and a picker
 * destroyed before its queued callback runs.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/MultiImagePicker.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

void writePicture(const std::filesystem::path& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const Bytes png = std::make_shared<Image>(surface, 1, "")->pngBytes();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Collects each handed-over batch in order, plus how many cancels were heard.
struct Heard {
    std::vector<std::vector<PickedMediaInfo>> picks;
    int cancels = 0;
};

class MultiImagePickerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        folder = files.path();
        writePicture(folder / "c.png", 30, 10);
        writePicture(folder / "a.png", 10, 20);
        // Holds PNG bytes under a .jpg name, so loading has to go by content.
        writePicture(folder / "b.jpg", 1, 1);  // PNG bytes; read by content
        // Not a real film, but the picker is expected to list it and report it as a movie.
        std::ofstream(folder / "clip.mp4") << "film";
        std::ofstream(folder / "notes.txt") << "not a picture";
        ImagePickerController::setPhotoLibraryFolder(folder.string());
        root = makeScreen<ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        ControllerTest::TearDown();
    }
    // The default of 100 matches the limit that AtMostTheMaximumIsPicked expects.
    MultiImagePickerPtr present(int maximum = 100) {
        auto picker = makeScreen<MultiImagePicker>();
        picker->maximumNumberOfSelection = maximum;
        picker->onImagesPicked = [this](const std::vector<PickedMediaInfo>& infos) {
            heard.picks.push_back(infos);
        };
        picker->onImagePickCancel = [this] { ++heard.cancels; };
        root->presentViewController(picker, false);
        RunLoop::main().settle();
        window->layoutTree();
        return picker;
    }
    // Taps the row of the name as a finger would.
    void tapName(MultiImagePicker& picker, const std::string& name) {
        auto table = std::static_pointer_cast<TableView>(picker.view()->subviews().back());
        const auto& names = picker.itemNames();
        const int row =
            static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        const Rect rect = table->rectForRow({0, row});
        window->tapAt({rect.midX(), table->frameInWindow().y() + rect.midY()});
        window->layoutTree();
    }
    // The texts of a row: its name and its place in the pick order.
    std::pair<std::string, std::string> row(MultiImagePicker& picker, int index) {
        auto table = std::static_pointer_cast<TableView>(picker.view()->subviews().back());
        auto cell = table->cellForRow({0, index});
        return {cell->textLabel()->text(), cell->detailTextLabel()->text()};
    }

    TestFolder files{"multi-picker"};
    std::filesystem::path folder;
    ViewControllerPtr root;
    Heard heard;
};

}  // namespace

TEST_F(MultiImagePickerTest, OffersPicturesAndFilmsByName) {
    auto picker = present();
    EXPECT_EQ(picker->itemNames(),
              (std::vector<std::string>{"a.png", "b.jpg", "c.png", "clip.mp4"}));
    auto picturesOnly = makeScreen<MultiImagePicker>();
    picturesOnly->mediaTypes = {PickedMediaType::Image};
    picturesOnly->view();
    EXPECT_EQ(picturesOnly->itemNames(), (std::vector<std::string>{"a.png", "b.jpg", "c.png"}));
}

TEST_F(MultiImagePickerTest, HandsOverThePicksInPickOrderWithFullSizePictures) {
    auto picker = present();
    // Picks c, clip, b, a as positions 1–4; removing b moves a from 4 to 3.
    for (const char* name : {"c.png", "clip.mp4", "b.jpg", "a.png"})
        tapName(*picker, name);
    // Tapped again: put back, the later picks move up.
    tapName(*picker, "b.jpg");
    EXPECT_EQ(picker->pickedNames(), (std::vector<std::string>{"c.png", "clip.mp4", "a.png"}));
    EXPECT_EQ(row(*picker, 0), (std::pair<std::string, std::string>{"a.png", "3"}));
    EXPECT_EQ(row(*picker, 1), (std::pair<std::string, std::string>{"b.jpg", ""}));
    EXPECT_EQ(row(*picker, 2), (std::pair<std::string, std::string>{"c.png", "1"}));

    // Near the right end of the top bar, where confirm is expected; the test requires something to
    // take the tap.
    ASSERT_TRUE(window->tapAt({Window::screenSize().width - 40, 42}));
    EXPECT_TRUE(heard.picks.empty()) << "heard on the main loop, after the tap";
    RunLoop::main().runPending();
    ASSERT_EQ(heard.picks.size(), 1u);
    const auto& infos = heard.picks[0];
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].name, "c.png");
    EXPECT_EQ(infos[0].mediaType, PickedMediaType::Image);
    // Loaded at full size, the 30×10 of c.png.
    auto first = infos[0].originalImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth(), 30);
    EXPECT_EQ(first->pixelHeight(), 10);
    EXPECT_EQ(infos[1].mediaType, PickedMediaType::Movie);
    EXPECT_FALSE(infos[1].originalImage()) << "a film yields no picture";
    EXPECT_EQ(infos[2].originalImage()->pixelHeight(), 20);
    EXPECT_EQ(heard.cancels, 0);
}

TEST_F(MultiImagePickerTest, AtMostTheMaximumIsPicked) {
    // With p000–p100 added, the sorted list is a.png, b.jpg, c.png, clip.mp4, then the p files, so
    // the first hundred end at p095.
    for (int i = 0; i < 101; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.png", i);
        writePicture(folder / name, 1, 1);
    }
    auto picker = present();
    EXPECT_EQ(picker->maximumNumberOfSelection, 100);
    for (const auto& name : picker->itemNames())
        picker->toggleItem(name);
    ASSERT_EQ(picker->pickedNames().size(), 100u);
    EXPECT_EQ(picker->pickedNames().back(), "p095.png") << "sorted names, first hundred";
    // Making room lets one more in.
    picker->toggleItem("a.png");
    picker->toggleItem("p100.png");
    EXPECT_EQ(picker->pickedNames().back(), "p100.png");
    // Names outside the list are ignored and the count stays at 100.
    picker->toggleItem("../notes.txt");
    picker->toggleItem("notes.txt");
    EXPECT_EQ(picker->pickedNames().size(), 100u);
}

TEST_F(MultiImagePickerTest, CancelIsHeardAndAGonePickerCallsNoOne) {
    auto picker = present();
    tapName(*picker, "a.png");
    // The left end of the top bar cancels, and the earlier pick is not handed over.
    ASSERT_TRUE(window->tapAt({40, 42}));
    RunLoop::main().runPending();
    EXPECT_EQ(heard.cancels, 1);
    EXPECT_TRUE(heard.picks.empty());

    auto gone = makeScreen<MultiImagePicker>();
    gone->onImagesPicked = [this](const std::vector<PickedMediaInfo>& infos) {
        heard.picks.push_back(infos);
    };
    gone->view();
    gone->confirm();
    // Destroyed before the queued confirm runs, so no picks are heard.
    gone.reset();
    RunLoop::main().runPending();
    EXPECT_TRUE(heard.picks.empty());
}
