#pragma once

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/app/profile/MeTab.h"
#include "tests/support/AppHarness.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"

// The me tab with a member signed in as 1001, a photo library of its own and a
// camera, for the screens that upload album photos.
class AlbumHarness : public AppHarness {
protected:
    static constexpr int kMeTab = MeTab::kIndex;

    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
        m_library = std::filesystem::path(RunningApp::home()) / "library";
        std::filesystem::create_directories(m_library);
        ImagePickerController::setPhotoLibraryFolder(m_library.string());
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "ON"},
                                                                     {"memberId", "1001"},
                                                                     {"token", "tok"},
                                                                     {"cellPhone", "13800138000"},
                                                                     {"passWord", "secret"},
                                                                     {"easemobUsername", "u1001"},
                                                                     {"easemobPassword", "p"}}));
    }
    void TearDown() override {
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        ImagePickerController::setCameraPicture(std::nullopt);
        AppHarness::TearDown();
    }

    // A picture of that pixel size in the library (PNG).
    void addPicture(const std::string& name, int width, int height) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        const Bytes png = std::make_shared<Image>(surface, 1, "")->pngBytes();
        std::ofstream((m_library / name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    void cameraTakes(const std::string& name, int width, int height) {
        addPicture(name, width, height);
        ImagePickerController::setCameraPicture((m_library / name).string());
    }
    // Pushes the screen on the me stack (animated) and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        me.open();
        return pushAndSettle(*this, meStack(), screen);
    }
    // Picks the names in order in the multi-photo picker now shown, then "完成".
    void pickInLibrary(const std::vector<std::string>& names) {
        ASSERT_TRUE(tap("从相册中获取"));
        settle();
        for (const auto& name : names)
            ASSERT_TRUE(tap(name)) << name;
        ASSERT_TRUE(tap("完成"));
        settle();
    }
    void shootWithCamera() {
        ASSERT_TRUE(tap("照相"));
        settle();
        ASSERT_TRUE(tap("拍照"));
        settle();
    }
    // The pixel sizes of the parts "uploads[i]" of an upload, in order, checking
    // their names, file names and types.
    static std::vector<std::pair<int, int>> uploadedSizes(const RecordedRequest& request) {
        std::vector<std::pair<int, int>> sizes;
        for (std::size_t i = 0; i < request.files.size(); ++i) {
            const auto& file = request.files[i];
            const std::string part = "uploads[" + std::to_string(i) + "]";
            EXPECT_EQ(file.name, part);
            EXPECT_EQ(file.fileName, part + ".jpg");
            EXPECT_EQ(file.contentType, "image/jpeg");
            auto image = Image::fromBytes(file.data);
            sizes.emplace_back(image ? image->pixelWidth() : 0, image ? image->pixelHeight() : 0);
        }
        return sizes;
    }
    std::vector<RecordedRequest> uploads() { return service().requests("POST", "/v2/imgs/upload"); }

    NavigationController& meStack() { return me.stack(); }

    std::filesystem::path m_library;
    TabLauncher launcher{*this};
    MeTab me{*this, launcher};
};
