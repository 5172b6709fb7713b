/*
 * Runs the profile editor against the editor and account sample answers. Picking an album photo
 * for the avatar row stores image data under "my_face". Choosing a province, a city and a
 * district, then confirming and submitting, records the place with the parts joined by hyphens.
 * The record starts with a text entry under "my_face", so a data value there can only come from
 * the pick.
 */
#include <string>

#include "platform/widgets/ImagePickerController.h"
#include "profile/EditViewController.h"
#include "tests/app/profile/EditViewControllerTestApi.h"
#include "tests/app/profile/ProfileEditorsHarness.h"
#include "tests/support/SampleFiles.h"

namespace {

// The sample service's answers for the profile editors, served as they are.
class ProfileSamplesTest : public ProfileEditorsHarness {
protected:
    void serveSamples() {
        for (const char* list : {"profileeditors", "accounts"})
            ASSERT_TRUE(sample_files::serve(service(), list));
    }
};

TEST_F(ProfileSamplesTest, TheAvatarAndThePlaceGoThroughOnTheSamples) {
    serveSamples();
    signInWith({{"my_face", ""}});
    auto editor = pushScreen(makeScreen<EditViewController>());
    EditViewControllerTestApi(*editor).tableView()->selectRow({0, 0});
    ASSERT_TRUE(tap("从相册选择照片"));
    settle();
    auto picker =
        std::dynamic_pointer_cast<ImagePickerController>(editor->presentedViewController());
    ASSERT_TRUE(picker);
    // Taps the first picture the picker offers.
    ASSERT_TRUE(tap(picker->pictureNames().front()));
    settle();
    EXPECT_TRUE(AccountRecord::value("my_face").isData());

    // Row 3 of section 1 opens the place picker, and each tap settles so the next level's names
    // are on screen.
    EditViewControllerTestApi(*editor).tableView()->selectRow({1, 3});
    settle();
    for (const char* name : {"河北", "石家庄市", "长安区", "确定", "提交"}) {
        ASSERT_TRUE(tap(name)) << name;
        settle();
    }
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(recorded("place"), "河北-石家庄市-长安区");
}

}  // namespace
