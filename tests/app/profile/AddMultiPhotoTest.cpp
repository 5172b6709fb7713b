/*
 * Drives the multi-photo upload screen through the album harness. Pictures are laid into the
 * harness's own photo library and a camera picture is set. Taps then open the add button's sheet,
 * pick or shoot, and press "上传". The tests check the pending JPEG list and the image tiles before
 * anything is sent, then the single multipart POST to /v2/imgs/upload with its fields and part
 * sizes. They also check what the screen, the toasts and the account record do on each kind of
 * answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/widgets/MultiImagePicker.h"
#include "profile/AddMultiPhotoViewController.h"
#include "tests/app/profile/AddMultiPhotoViewControllerTestApi.h"
#include "tests/app/profile/AlbumHarness.h"

namespace {

// Gives each picture a different pixel size (40x30, 20x20, 30x60, and 80x40 for the camera), so
// the sizes in an upload show which pictures went and how they were changed.
class AddMultiPhotoTest : public AlbumHarness {
protected:
    void SetUp() override {
        AlbumHarness::SetUp();
        addPicture("a.png", 40, 30);
        addPicture("b.png", 20, 20);
        addPicture("c.png", 30, 60);
        cameraTakes("shot.png", 80, 40);
    }
    // Counts the ImageView siblings of the add button, which are the tiles laid out beside it; a
    // view that is not an ImageView casts to null and adds 0.
    int tiles(AddMultiPhotoViewController& screen) {
        int count = 0;
        for (const auto& view :
             AddMultiPhotoViewControllerTestApi(screen).addButton()->superview()->subviews())
            count += std::dynamic_pointer_cast<ImageView>(view) != nullptr;
        return count;
    }
};

}  // namespace

// Picking c then a gives 2 pending images. The camera shot then replaces both (1 pending), and b
// joins it (2 tiles). The upload must carry 40x40 from the 80x40 shot, then 20x20 from b.png, in
// that order, so what is sent is the current pending list and not the earlier picks.
TEST_F(AddMultiPhotoTest, PicksGatherAsTilesAndGoInOneUpload) {
    service().answerJson("POST", "/v2/imgs/upload", answer("1", "上传成功"));
    auto screen = push<AddMultiPhotoViewController>();
    // Taps the add button at its midpoint in window coordinates; this opens the sheet whose
    // "从相册中获取" and "照相" entries pickInLibrary and shootWithCamera tap next.
    tapAt(AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midX(),
          AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midY());
    pickInLibrary({"c.png", "a.png"});
    EXPECT_EQ(AddMultiPhotoViewControllerTestApi(*screen).pendingImages().size(), 2u);
    EXPECT_EQ(tiles(*screen), 2);
    EXPECT_TRUE(uploads().empty()) << "nothing goes before 上传";

    // A camera shot takes the place of the picks; later picks join it.
    tapAt(AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midX(),
          AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midY());
    shootWithCamera();
    EXPECT_EQ(AddMultiPhotoViewControllerTestApi(*screen).pendingImages().size(), 1u);
    tapAt(AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midX(),
          AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midY());
    pickInLibrary({"b.png"});
    EXPECT_EQ(tiles(*screen), 2);

    ASSERT_TRUE(tap("上传"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"上传成功"});
    // The toast is read straight after the answer, and settle runs only afterwards so the pop back
    // can finish before the stack is checked.
    settle();
    ASSERT_EQ(uploads().size(), 1u);
    const auto request = uploads()[0];
    EXPECT_EQ(request.field("userId"), "1001");
    EXPECT_EQ(request.field("accessToken"), "tok");
    // The camera's picture is edited to a square.
    EXPECT_EQ(uploadedSizes(request), (std::vector<std::pair<int, int>>{{40, 40}, {20, 20}}));
    EXPECT_EQ(meStack().lastChange(),
              (NavigationController::StackChange{NavigationController::StackChange::Kind::Pop,
                                                 "MineViewController", true}));
}

// The code comes both as the string "-2" and as the number -2, and both count as signed out. In
// that case the screen stays, no toast shows, isON becomes "off" while memberId and token are
// kept, and an alert tells of the login on another device. Code "0" is a plain failure: it toasts
// the message and leaves isON at "ON".
TEST_F(AddMultiPhotoTest, AnswersOtherThanSuccessKeepTheScreen) {
    struct Case {
        Value code;
        bool signedOut;
    };
    const Case cases[] = {{Value("-2"), true}, {Value(-2), true}, {Value("0"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.description());
        // Rewrites the whole record each round, because a signed-out round has turned isON off.
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
            {"isON", "ON"}, {"memberId", "1001"}, {"token", "tok"}, {"cellPhone", "138"}}));
        service().answerJson("POST", "/v2/imgs/upload", answer(c.code, "不行"));
        auto screen = push<AddMultiPhotoViewController>();
        tapAt(AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midX(),
              AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midY());
        pickInLibrary({"a.png"});
        ASSERT_TRUE(tap("上传"));
        answerNow();
        EXPECT_EQ(topScreen(), screen);
        EXPECT_EQ(toasts(),
                  c.signedOut ? std::vector<std::string>{} : std::vector<std::string>{"不行"});
        settle();
        const Value record = AccountRecord::read();
        EXPECT_EQ(record["isON"], Value(c.signedOut ? "off" : "ON"));
        EXPECT_EQ(record["memberId"], Value("1001"));
        EXPECT_EQ(record["token"], Value("tok"));
        if (c.signedOut) {
            ASSERT_FALSE(alerts().empty());
            EXPECT_EQ(alerts().back()->message(), "您的账号在其他设备登录!!");
            // Dismisses every alert so none stays over the window into the next case.
            for (const auto& alert : alerts())
                alert->dismiss();
        }
        // Pops the me stack to its root without animation, so the next round pushes a fresh
        // screen.
        meStack().popToRootViewController(false);
        settle();
    }
}

// Cancelling the library picker dismisses it from the screen, takes its rows and "完成" out of the
// window, and leaves no pending image and no tile.
TEST_F(AddMultiPhotoTest, CancellingThePickerClosesItAndAddsNothing) {
    auto screen = push<AddMultiPhotoViewController>();
    tapAt(AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midX(),
          AddMultiPhotoViewControllerTestApi(*screen).addButton()->frameInWindow().midY());
    ASSERT_TRUE(tap("从相册中获取"));
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<MultiImagePicker>(screen->presentedViewController()));
    ASSERT_TRUE(findText("a.png"));
    ASSERT_TRUE(findText("完成"));

    ASSERT_TRUE(tap("取消"));
    settle();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(findText("a.png")) << "the picker left the window";
    EXPECT_FALSE(findText("完成"));
    EXPECT_EQ(topScreen(), screen);
    EXPECT_TRUE(AddMultiPhotoViewControllerTestApi(*screen).pendingImages().empty());
    EXPECT_EQ(tiles(*screen), 0);
}
