/*
 * Drives the profile edit screen through ProfileEditorsHarness and checks what it shows, sends,
 * stores and opens. EditorTable lays out the window before reading rows as title and value pairs,
 * and runs pending work after each tap so selection handlers finish. Each test signs in with a
 * chosen record, answers or drops the update or avatar call, opens the editor and acts. It then
 * compares requests, the stored record, toasts, alerts and the navigation stack. Looped cases end
 * with back and settle so the next case opens a fresh editor.
 */
#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/OVUtils.h"
#include "platform/chat/ImKit.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Paths.h"
#include "platform/widgets/ImagePickerController.h"
#include "profile/AddressViewController.h"
#include "profile/EditCell.h"
#include "profile/EditViewController.h"
#include "profile/NameEditViewController.h"
#include "profile/ProfileViewController.h"
#include "profile/SignEditViewController.h"
#include "profile/SubEditCell.h"
#include "tests/app/profile/EditViewControllerTestApi.h"
#include "tests/app/profile/LineFieldEditorTestApi.h"
#include "tests/app/profile/ProfileEditorsHarness.h"
#include "tests/app/profile/SubEditCellTestApi.h"

namespace {

// The editor's table as the member sees and taps it.
class EditorTable {
public:
    explicit EditorTable(RunningApp& app) : m_app(app) {}

    // Puts back the pictures and the time zone the editor's tests change.
    static void restoreDefaults() {
        // Both fixtures call this before the harness's own teardown, so a camera picture, library
        // folder or time zone set by one test does not reach the next.
        ImagePickerController::setCameraPicture(std::nullopt);
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        DateFormat::setTimeZone("Asia/Shanghai");
    }
    // The title and value of each row of section 1, and the card row.
    std::vector<std::pair<std::string, std::string>> rows(EditViewController& editor) {
        // Layout comes first so cellForRow is asked only after the table has taken the latest
        // record.
        m_app.window()->layoutTree();
        std::vector<std::pair<std::string, std::string>> shown;
        // Section 0 holds the avatar row, a SubEditCell read by avatar(), so only sections 1 and 2
        // are walked. Any cell that is not an EditCell is skipped by the cast, so the result is
        // five field rows plus the card row.
        for (int section = 1; section <= 2; ++section) {
            for (int row = 0;
                 row < EditViewControllerTestApi(editor).tableView()->numberOfRows(section);
                 ++row) {
                auto cell = std::dynamic_pointer_cast<EditCell>(
                    EditViewControllerTestApi(editor).tableView()->cellForRow({section, row}));
                if (cell)
                    shown.emplace_back(cell->titleLabel()->text(), cell->edit()->text());
            }
        }
        return shown;
    }
    void tapRow(EditViewController& editor, int section, int row) {
        EditViewControllerTestApi(editor).tableView()->selectRow({section, row});
        // runPending lets whatever the selection queues, an alert or a push, run before the caller
        // looks; tests that push a screen still settle afterwards.
        m_app.runPending();
    }

private:
    RunningApp& m_app;
};

class EditViewControllerTest : public ProfileEditorsHarness {
protected:
    void TearDown() override {
        EditorTable::restoreDefaults();
        ProfileEditorsHarness::TearDown();
    }
    // Reads the picture in the avatar cell at section 0, row 0; a null result means that cell was
    // not a SubEditCell, and callers assert against it.
    ImagePtr avatar(EditViewController& editor) {
        window()->layoutTree();
        auto cell = std::dynamic_pointer_cast<SubEditCell>(
            EditViewControllerTestApi(editor).tableView()->cellForRow({0, 0}));
        return cell ? SubEditCellTestApi(*cell).avatarView()->image() : nullptr;
    }
    // Picks the first library picture for the avatar.
    void pickAvatar(EditViewController& editor) {
        // Row 0 of section 0 raises the photo alert; its library option presents an
        // ImagePickerController, which must allow editing.
        table.tapRow(editor, 0, 0);
        ASSERT_TRUE(tap("从相册选择照片"));
        settle();
        auto picker =
            std::dynamic_pointer_cast<ImagePickerController>(editor.presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->allowsEditing);
        ASSERT_FALSE(picker->pictureNames().empty());
        ASSERT_TRUE(tap(picker->pictureNames().front()));
        // runPending runs the picker's completion and answerNow delivers the upload answer the
        // test set, so callers see the stored result or the refusal at once.
        runPending();
        answerNow();
    }
    // The icon asset as JPEG at quality 0.5: stored bytes that decode, whose size the avatar test
    // compares with the icon's.
    Value faceBytes() { return Value::data(Image::named("icon")->jpegBytes(0.5)); }

    // The fixture itself is the RunningApp whose window and run loop the table uses.
    EditorTable table{*this};
};

TEST_F(EditViewControllerTest, TheRowsShowTheRecord) {
    signInWith({{"name", "小明"},
                {"sex", "男生"},
                {"birthday", "1990-01-02"},
                {"place", "上海-城区-静安区"},
                {"sign", "一起上分"}});
    auto editor = openEditor();
    EXPECT_EQ(editor->title(), "信息编辑");
    // Five rows of section 1 in record order, then the card row of section 2, whose value is
    // empty.
    EXPECT_EQ(table.rows(*editor),
              (std::vector<std::pair<std::string, std::string>>{{"昵称", "小明"},
                                                                {"性别", "男生"},
                                                                {"出生日期", "1990-01-02"},
                                                                {"所在地", "上海-城区-静安区"},
                                                                {"个性签名", "一起上分"},
                                                                {"参赛卡", ""}}));
    EXPECT_EQ(EditViewControllerTestApi(*editor).tableView()->rectForRow({0, 0}).size.height, 60);
    EXPECT_EQ(EditViewControllerTestApi(*editor).tableView()->rectForRow({1, 0}).size.height, 44);
}

TEST_F(EditViewControllerTest, TheAvatarIsTheStoredPictureOrTheAsset) {
    struct Case {
        std::string name;
        std::optional<Value> myFace;
        bool asset;
    };
    // Only bytes that decode give a picture other than the my_face asset; empty text, a missing
    // key and three undecodable bytes all fall back to it.
    const Case cases[] = {
        {"empty text", Value(""), true},
        {"missing", std::nullopt, true},
        {"bytes", faceBytes(), false},
        {"broken bytes", Value::data(Bytes{1, 2, 3}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountRecord::Entries extra;
        if (c.myFace)
            extra.emplace_back("my_face", *c.myFace);
        signInWith(extra);
        auto editor = openEditor();
        const ImagePtr shown = avatar(*editor);
        ASSERT_TRUE(shown);
        // The fallback is recognised by pointer identity with Image::named("my_face"), so this
        // relies on that lookup returning the same image object each call.
        EXPECT_EQ(shown == Image::named("my_face"), c.asset);
        if (!c.asset) {
            EXPECT_EQ(shown->size(), Image::named("icon")->size());
        }
        // Going back before the next case lets signInWith change the record under a closed editor.
        back();
        settle();
    }
}

TEST_F(EditViewControllerTest, ValuesStoredByAnEditorShowOnReturn) {
    signInWith({{"name", "小明"}});
    // Code "1" means the service accepted the update.
    answerUpdate("1");
    auto editor = openEditor();
    table.tapRow(*editor, 1, 0);
    settle();
    auto nameEditor = std::dynamic_pointer_cast<NameEditViewController>(top());
    ASSERT_TRUE(nameEditor);
    EXPECT_EQ(LineFieldEditorTestApi(*nameEditor).entry()->text(), "小明");
    // Focus comes first so the typed "2" lands after the existing text, giving 小明2.
    LineFieldEditorTestApi(*nameEditor).entry()->becomeFirstResponder();
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(tap("提交"));
    settle();
    EXPECT_EQ(top(), editor);
    // The text handed back by the nickname editor is kept on the edit screen and shown in the
    // first row.
    EXPECT_EQ(EditViewControllerTestApi(*editor).name(), std::optional<std::string>("小明2"));
    EXPECT_EQ(table.rows(*editor)[0], (std::pair<std::string, std::string>{"昵称", "小明2"}));

    // Opening it again checks that the kept text is what the nickname editor starts from.
    table.tapRow(*editor, 1, 0);
    settle();
    nameEditor = std::dynamic_pointer_cast<NameEditViewController>(top());
    ASSERT_TRUE(nameEditor);
    EXPECT_EQ(nameEditor->nameText(), "小明2") << "handed to the editor next time";
}

TEST_F(EditViewControllerTest, TheRowsOpenTheirScreens) {
    signInWith();
    auto editor = openEditor();
    struct Case {
        int section;
        int row;
        std::string screen;
    };
    // Row 1 of section 1 is the gender alert and row 2 the birthday panel, so only these four rows
    // push a screen.
    for (const Case& c :
         {Case{1, 0, "NameEditViewController"}, Case{1, 3, "AddressViewController"},
          Case{1, 4, "SignEditViewController"}, Case{2, 0, "ProfileViewController"}}) {
        SCOPED_TRACE(c.screen);
        table.tapRow(*editor, c.section, c.row);
        settle();
        ASSERT_NE(top(), editor);
        EXPECT_EQ(top()->className(), c.screen);
        // Each opening is recorded on the home stack as a Push of that screen's class name.
        EXPECT_EQ(homeStack().lastChange(),
                  (NavigationController::StackChange{NavigationController::StackChange::Kind::Push,
                                                     c.screen, true}));
        ASSERT_TRUE(back());
        settle();
        EXPECT_EQ(top(), editor);
    }
}

TEST_F(EditViewControllerTest, AnAcceptedAvatarIsStoredShownAndGivenToTheChatKit) {
    signInWith({{"name", "小明"}, {"my_face", ""}});
    // The upload is answered with code "1" and a message that the test expects as the only toast.
    service().answerJson("POST", "/v2/user/uploadAvatar", answer("1", "头像上传成功"));
    auto editor = openEditor();
    pickAvatar(*editor);

    const auto request = service().lastRequest("/v2/user/uploadAvatar");
    ASSERT_TRUE(request);
    // The upload carries only the member fields, with the picture as a single file named avatar,
    // avatar.jpg, image/jpeg.
    EXPECT_EQ(request->fields, memberFields({}));
    ASSERT_EQ(request->files.size(), 1u);
    EXPECT_EQ(request->files[0].name, "avatar");
    EXPECT_EQ(request->files[0].fileName, "avatar.jpg");
    EXPECT_EQ(request->files[0].contentType, "image/jpeg");

    // The record keeps exactly the uploaded bytes, so the shown avatar stops being the asset.
    EXPECT_EQ(AccountRecord::value("my_face"), Value::data(request->files[0].data));
    const ImagePtr shown = avatar(*editor);
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, Image::named("my_face"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"头像上传成功"});
    // The chat kit's current user takes the member's id and name with the portrait from the
    // answer, and that portrait is also recorded under avatar.
    const auto user = ImKit::shared().currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, "1001");
    EXPECT_EQ(user->name, "小明");
    EXPECT_EQ(user->portraitUri, "http://a/1.jpg");
    EXPECT_TRUE(ImKit::shared().cachedUserInfo("1001"));
    EXPECT_EQ(recorded("avatar"), "http://a/1.jpg");
}

TEST_F(EditViewControllerTest, ARefusedAvatarChangesNothing) {
    struct Case {
        Value code;
        std::vector<std::string> toasts;
        std::vector<std::string> alerts;
        std::string isON;
    };
    // Code "0" toasts the service's message and leaves isON as it was; -2 toasts nothing, raises
    // the other-device login alert and records isON as off, while memberId and token stay in both
    // cases.
    const Case cases[] = {
        {"0", {"图片太大"}, {}, "ON"},
        {-2, {}, {"提示/您的账号在其他设备登录!!"}, "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.description());
        signInWith({{"my_face", ""}});
        service().answerJson("POST", "/v2/user/uploadAvatar", answer(c.code, "图片太大"));
        auto editor = openEditor();
        pickAvatar(*editor);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(alertTexts(), c.alerts);
        EXPECT_EQ(AccountRecord::value("my_face"), Value(""));
        EXPECT_EQ(avatar(*editor), Image::named("my_face"));
        EXPECT_EQ(recorded("isON"), c.isON);
        EXPECT_EQ(recorded("memberId"), "1001");
        EXPECT_EQ(recorded("token"), "tok");
        EXPECT_EQ(top(), editor);
        // Alerts are dismissed before going back so the next case starts with none.
        for (const auto& alert : alerts())
            alert->dismiss();
        back();
        settle();
    }
}

TEST_F(EditViewControllerTest, WithoutACameraThePhotoAlertSaysSo) {
    signInWith();
    auto editor = openEditor();
    table.tapRow(*editor, 0, 0);
    // The photo alert is made on tapping the avatar row and offers cancel, camera and library in
    // that order.
    ASSERT_TRUE(EditViewControllerTestApi(*editor).photoAlert());
    EXPECT_EQ(EditViewControllerTestApi(*editor).photoAlert()->buttonTitles(),
              (std::vector<std::string>{"取消", "拍照", "从相册选择照片"}));
    // No camera picture is set, since restoreDefaults clears it, so choosing the camera raises the
    // unavailable alert and presents nothing.
    ASSERT_TRUE(tap("拍照"));
    runPending();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"提示/相机不可用！"});
    EXPECT_FALSE(editor->presentedViewController());
}

TEST_F(EditViewControllerTest, GenderIsStoredOnlyWhenTheServiceTookIt) {
    struct Case {
        std::string choice;
        Value code;
        std::vector<NameValueList> sent;
        std::string stored;
    };
    // The text "1" and the number 1 both count as acceptance; "0" leaves the old value though the
    // request went out; cancelling sends nothing. The choice goes out as m or f.
    const Case cases[] = {
        {"男生", "1", {update("gender", "m")}, "男生"},
        {"女生", 1, {update("gender", "f")}, "女生"},
        {"女生", "0", {update("gender", "f")}, "男生"},
        {"取消", "1", {}, "男生"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice + " " + c.code.description());
        signInWith({{"sex", "男生"}});
        // Clearing the service makes sent() count only this case's requests.
        service().clear();
        answerUpdate(c.code);
        auto editor = openEditor();
        table.tapRow(*editor, 1, 1);
        ASSERT_TRUE(EditViewControllerTestApi(*editor).sexAlert());
        EXPECT_EQ(EditViewControllerTestApi(*editor).sexAlert()->title(), "性别选择");
        ASSERT_TRUE(tap(c.choice));
        settle();
        EXPECT_EQ(sent("/v2/user/update"), c.sent);
        EXPECT_EQ(recorded("sex"), c.stored);
        EXPECT_EQ(table.rows(*editor)[1].second, c.stored);
        back();
        settle();
    }
}

TEST_F(EditViewControllerTest, ADroppedGenderShowsTheFailureAndStoresNothing) {
    signInWith({{"sex", "男生"}});
    // A dropped request fails, so the failure toast shows and the stored gender stays.
    service().drop("POST", "/v2/user/update");
    auto editor = openEditor();
    table.tapRow(*editor, 1, 1);
    ASSERT_TRUE(tap("女生"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    EXPECT_EQ(recorded("sex"), "男生");
}

TEST_F(EditViewControllerTest, ARefusedGenderShowsTheServicesMessageAndKeepsTheStoredOne) {
    struct Case {
        Value code;
        std::string msg;
    };
    // Both the text "0" and the number -1 refuse with the message toasted, unlike -2 on the avatar
    // upload, which raises an alert instead.
    for (const Case& c : {Case{"0", "性别修改失败"}, Case{-1, "请稍后再试"}}) {
        SCOPED_TRACE(c.msg);
        signInWith({{"sex", "男生"}});
        service().answerJson("POST", "/v2/user/update", answer(c.code, c.msg));
        auto editor = openEditor();
        table.tapRow(*editor, 1, 1);
        ASSERT_TRUE(tap("女生"));
        answerNow();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.msg});
        EXPECT_EQ(recorded("sex"), "男生");
        EXPECT_EQ(table.rows(*editor)[1].second, "男生");
        settle();
        back();
        settle();
    }
}

// Shares EditorTable's teardown because these tests change the time zone and the clock.
class BirthdayTest : public ProfileEditorsHarness {
protected:
    void TearDown() override {
        EditorTable::restoreDefaults();
        ProfileEditorsHarness::TearDown();
    }
    void openPanel(EditViewController& editor) {
        // Row 2 of section 1 shows the panel; both the panel and its picker must exist before a
        // test touches the wheel.
        table.tapRow(editor, 1, 2);
        ASSERT_TRUE(EditViewControllerTestApi(editor).dateView());
        ASSERT_TRUE(EditViewControllerTestApi(editor).datePicker());
    }
    // Joins the text at index 2 of the year, month and day columns, which the tests compare with
    // the selected day, as in 2016年3月1日.
    std::string shownDay(EditViewController& editor) {
        const auto picker = EditViewControllerTestApi(editor).datePicker();
        std::string day;
        for (auto column :
             {DatePicker::Column::Year, DatePicker::Column::Month, DatePicker::Column::Day})
            day += picker->rowTexts(column)[2];
        return day;
    }

    EditorTable table{*this};
};

TEST_F(BirthdayTest, TheUntouchedWheelSendsTodayAndTheRecordTakesItOnOne) {
    signInWith({{"birthday", "1990-01-02"}});
    answerUpdate("1");
    auto editor = openEditor();
    openPanel(*editor);
    const Rect panel = EditViewControllerTestApi(*editor).dateView()->frame();
    // The panel is kDatePanelHeight tall and its bottom edge meets the bottom of the editor's
    // view.
    EXPECT_EQ(panel.size.height, EditViewController::kDatePanelHeight);
    EXPECT_EQ(panel.maxY(), editor->view()->bounds().size.height) << "whole on screen";
    const std::string today = DateFormat::format(DateFormat::now(), "yyyy-MM-dd");
    // The maximum date is now, so no future day can be picked.
    EXPECT_EQ(EditViewControllerTestApi(*editor).datePicker()->maximumDate(),
              std::optional<double>(DateFormat::now()));

    // Done on an untouched wheel sends today, not the stored 1990-01-02, and with code "1" the
    // record and row take it.
    ASSERT_TRUE(tap("完成"));
    settle();
    EXPECT_FALSE(EditViewControllerTestApi(*editor).dateView());
    EXPECT_EQ(sent("/v2/user/update"), std::vector<NameValueList>{update("birthday", today)});
    EXPECT_EQ(recorded("birthday"), today);
    EXPECT_EQ(table.rows(*editor)[2].second, today);
}

TEST_F(BirthdayTest, AMovedThenCancelledWheelIsWhatTheNextDoneSends) {
    signInWith({{"birthday", "1990-01-02"}});
    // Code "0" refuses, so the later send leaves the record alone.
    answerUpdate("0");
    auto editor = openEditor();
    openPanel(*editor);
    // Turning the year to 1995 and tapping the day text at index 4 sets the picked date that
    // selectDate holds.
    EditViewControllerTestApi(*editor).datePicker()->turn(DatePicker::Column::Year, 1995);
    ASSERT_TRUE(
        tap(EditViewControllerTestApi(*editor).datePicker()->rowTexts(DatePicker::Column::Day)[4]));
    const std::string picked = EditViewControllerTestApi(*editor).selectDate();
    EXPECT_EQ(picked.substr(0, 4), "1995");
    // Cancel closes the panel and sends nothing, yet the picked date survives: the reopened wheel
    // starts at it and the next Done sends it.
    ASSERT_TRUE(tap("取消"));
    EXPECT_FALSE(EditViewControllerTestApi(*editor).dateView());
    EXPECT_TRUE(service().requests("POST", "/v2/user/update").empty());

    openPanel(*editor);
    EXPECT_EQ(
        DateFormat::format(EditViewControllerTestApi(*editor).datePicker()->date(), "yyyy-MM-dd"),
        picked);
    ASSERT_TRUE(tap("完成"));
    settle();
    EXPECT_EQ(sent("/v2/user/update"), std::vector<NameValueList>{update("birthday", picked)});
    EXPECT_EQ(recorded("birthday"), "1990-01-02") << "refused";
}

// As the README shows it: a tap on a year or month out of sight brings it into
// view and turns the wheel to it, however far from today.
TEST_F(BirthdayTest, ATapReachesAYearAndMonthOutOfSight) {
    signInWith({{"birthday", "1990-01-02"}});
    answerUpdate("1");
    auto editor = openEditor();
    openPanel(*editor);
    // dump() is printed only on failure to show what was on screen.
    ASSERT_TRUE(tap("1991年")) << dump();
    ASSERT_TRUE(tap("3月")) << dump();
    // rfind with position 0 is a prefix check.
    EXPECT_EQ(shownDay(*editor).rfind("1991年3月", 0), 0u) << shownDay(*editor);
    const std::string picked = EditViewControllerTestApi(*editor).selectDate();
    EXPECT_EQ(picked.substr(0, 8), "1991-03-");
    ASSERT_TRUE(tap("完成"));
    settle();
    EXPECT_EQ(sent("/v2/user/update"), std::vector<NameValueList>{update("birthday", picked)});
}

TEST_F(BirthdayTest, TheDaySentIsTheDayShownNearMidnightInEveryZone) {
    answerUpdate("1");
    signInWith();
    // The zones lie on both sides of UTC, as far ahead as +14 hours, so the local day differs from
    // the UTC day near midnight.
    for (const std::string zone :
         {"Asia/Shanghai", "America/Los_Angeles", "Pacific/Kiritimati", "UTC"}) {
        for (const double minutes : {-1.0, 1.0}) {
            SCOPED_TRACE(zone + " " + std::to_string(minutes));
            DateFormat::setTimeZone(zone);
            service().clear();
            // A minute before or after midnight, local time, on 2016-03-01.
            DateFormat::Components midnight;
            midnight.year = 2016;
            midnight.month = 3;
            midnight.day = 1;
            // The clock is set 60 seconds before or after local midnight of 2016-03-01 in the
            // current zone; the minute before is 2016-02-29, a leap day, so the wheel and the sent
            // day must follow the local zone.
            RunLoop::main().useManualClock(*DateFormat::moment(midnight) + minutes * 60);
            const std::string expected = minutes < 0 ? "2016-02-29" : "2016-03-01";
            auto editor = openEditor();
            openPanel(*editor);
            EXPECT_EQ(shownDay(*editor), minutes < 0 ? "2016年2月29日" : "2016年3月1日");
            ASSERT_TRUE(tap("完成"));
            answerNow();
            EXPECT_EQ(sent("/v2/user/update"),
                      std::vector<NameValueList>{update("birthday", expected)});
            back();
            settle();
        }
    }
}

}  // namespace
