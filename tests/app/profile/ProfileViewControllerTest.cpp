/*
 * Checks the profile card screen, whose three rows show the real name, QQ and mobile number from
 * the stored account record. It also checks what tapping each row opens: the real-name screen or a
 * toast, the QQ editor, or nothing. The QQ editor and the real-name screen hand their values back
 * to the card, and later taps read those values. The picture screen and the personal page are
 * pushed on their own. The fixture's helpers push the card, read its rows as "title=value" and tap
 * rows through the table's selection.
 */
#include <optional>
#include <string>
#include <vector>

#include "accounts/RealNameViewController.h"
#include "platform/widgets/ImagePickerController.h"
#include "profile/EditCell.h"
#include "profile/PersonEidtViewController.h"
#include "profile/PersonViewController.h"
#include "profile/ProfileViewController.h"
#include "profile/QQViewController.h"
#include "tests/app/profile/LineFieldEditorTestApi.h"
#include "tests/app/profile/PersonEidtViewControllerTestApi.h"
#include "tests/app/profile/ProfileEditorsHarness.h"
#include "tests/app/profile/ProfileViewControllerTestApi.h"

namespace {

// openCard pushes a fresh card through the harness, values reads the card's first three rows, and
// tapRow selects a row as a user tap would.
class ProfileViewControllerTest : public ProfileEditorsHarness {
protected:
    // Clears any photo library folder set during a test before the base teardown, so it does not
    // carry into the next test.
    void TearDown() override {
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        ProfileEditorsHarness::TearDown();
    }
    std::shared_ptr<ProfileViewController> openCard() {
        return pushScreen(makeScreen<ProfileViewController>());
    }
    std::vector<std::string> values(ProfileViewController& card) {
        // Laying out first makes the table build its cells; a row without an EditCell reads as "",
        // so a missing row fails the comparison instead of crashing.
        window()->layoutTree();
        std::vector<std::string> shown;
        for (int row = 0; row < 3; ++row) {
            auto cell = std::dynamic_pointer_cast<EditCell>(
                ProfileViewControllerTestApi(card).tableView()->cellForRow({0, row}));
            shown.push_back(cell ? cell->titleLabel()->text() + "=" + cell->edit()->text() : "");
        }
        return shown;
    }
    void tapRow(ProfileViewController& card, int row) {
        ProfileViewControllerTestApi(card).tableView()->selectRow({0, row});
        // runPending starts the work the selection queued, such as a push; callers settle
        // afterwards to let the transition finish.
        runPending();
    }
};

TEST_F(ProfileViewControllerTest, MissingValuesShowNotFilledAndEmptyOnesNothing) {
    // With none of the three profile keys stored, every row shows the not-filled text; the second
    // half stores empty strings, which show as nothing at all.
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}}));
    auto card = openCard();
    EXPECT_EQ(card->title(), "参赛卡");
    EXPECT_EQ(values(*card),
              (std::vector<std::string>{"实名认证=未填写", "QQ=未填写", "手机号码=未填写"}));
    // The card is left before signing in again, so the next card is built from the new record.
    back();
    settle();
    signInWith({{"realName", ""}, {"qq", "10001"}, {"cellPhone", ""}});
    card = openCard();
    EXPECT_EQ(values(*card), (std::vector<std::string>{"实名认证=", "QQ=10001", "手机号码="}));
}

TEST_F(ProfileViewControllerTest, AVerifiedMemberGetsTheToastInsteadOfTheVerification) {
    struct Case {
        std::string name;
        std::optional<Value> authState;
        bool verified;
    };
    // authState counts as verified only as the number 1 or the text "1"; zero, empty text or no
    // key at all open the real-name screen.
    const Case cases[] = {
        {"number 1", Value(1), true},     {"text 1", Value("1"), true},
        {"number 0", Value(0), false},    {"empty text", Value(""), false},
        {"missing", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountRecord::Entries extra;
        if (c.authState)
            extra.emplace_back("authState", *c.authState);
        signInWith(extra);
        auto card = openCard();
        tapRow(*card, 0);
        settle();
        // A verified member stays on the card; otherwise the real-name screen is popped as well,
        // so that every case ends with the card popped.
        if (c.verified) {
            EXPECT_EQ(top(), card);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<RealNameViewController>(top()));
            back();
            settle();
        }
        back();
        settle();
    }
}

TEST_F(ProfileViewControllerTest, ANameHandedBackCountsAsVerifiedWhileTheCardLives) {
    signInWith({{"authState", 0}});
    auto card = openCard();
    tapRow(*card, 0);
    settle();
    auto realName = std::dynamic_pointer_cast<RealNameViewController>(top());
    ASSERT_TRUE(realName);
    // block is how the real-name screen hands a verified name back; calling it acts as a finished
    // verification.
    ASSERT_TRUE(realName->block());
    realName->block()("张三");
    back();
    settle();
    // The name is kept in the card itself, so the second tap shows the toast even though the
    // stored authState is still 0.
    EXPECT_EQ(ProfileViewControllerTestApi(*card).nameStr(), std::optional<std::string>("张三"));
    tapRow(*card, 0);
    // The toast is read before settling, and nothing is pushed over the card.
    EXPECT_EQ(toasts(), std::vector<std::string>{"您已实名认证成功"});
    settle();
    EXPECT_EQ(top(), card);
}

TEST_F(ProfileViewControllerTest, TheQQRoadStoresAndShowsTheNumber) {
    signInWith({{"qq", "10001"}});
    // Stubs the update answer with "1", and the editor then pops back to the card, as checked
    // below.
    answerUpdate("1");
    auto card = openCard();
    tapRow(*card, 1);
    settle();
    auto editor = std::dynamic_pointer_cast<QQViewController>(top());
    ASSERT_TRUE(editor);
    LineFieldEditorTestApi(*editor).entry()->becomeFirstResponder();
    // The typed digit is added after the existing "10001", giving "100012".
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(tap("提交"));
    settle();
    EXPECT_EQ(top(), card);
    EXPECT_EQ(ProfileViewControllerTestApi(*card).qqStr(), std::optional<std::string>("100012"));
    EXPECT_EQ(values(*card)[1], "QQ=100012");

    tapRow(*card, 1);
    settle();
    editor = std::dynamic_pointer_cast<QQViewController>(top());
    ASSERT_TRUE(editor);
    // The reopened editor is filled from the card's handed-back number.
    EXPECT_EQ(editor->nameText(), "100012");
    back();
    settle();
    // Row 2, the mobile number, opens nothing.
    tapRow(*card, 2);
    settle();
    EXPECT_EQ(top(), card) << "the mobile number row only shows";
}

TEST_F(ProfileViewControllerTest, ThePictureScreenPreviewsALibraryPicture) {
    signInWith();
    auto screen = pushScreen(makeScreen<PersonEidtViewController>());
    EXPECT_EQ(screen->title(), "上传图片");
    EXPECT_EQ(PersonEidtViewControllerTestApi(*screen).previewView()->image(),
              Image::named("my_face"));
    // The upload button offers a sheet; choosing the library presents the picker, and tapping its
    // first picture replaces the default preview.
    tapView(PersonEidtViewControllerTestApi(*screen).uploadButton());
    ASSERT_TRUE(tap("从相册选择照片"));
    settle();
    auto picker =
        std::dynamic_pointer_cast<ImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(tap(picker->pictureNames().front()));
    settle();
    EXPECT_NE(PersonEidtViewControllerTestApi(*screen).previewView()->image(),
              Image::named("my_face"));
    // Picking a picture only previews it: no avatar upload is recorded, and "下一步" leaves this
    // screen on top.
    EXPECT_TRUE(sent("/v2/user/uploadAvatar").empty());
    ASSERT_TRUE(tap("下一步"));
    EXPECT_EQ(top(), screen);

    pushScreen(makeScreen<PersonViewController>());
    EXPECT_TRUE(expectText("这是个人主页"));
}

}  // namespace
