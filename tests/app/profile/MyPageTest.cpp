#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/StatusBar.h"
#include "platform/ui/ImageView.h"
#include "profile/MyPhotosViewController.h"
#include "profile/MySelfViewController.h"
#include "profile/SelfGameCell.h"
#include "tests/app/profile/AlbumHarness.h"
#include "tests/app/profile/MySelfViewControllerTestApi.h"
#include "tests/support/CollectionViewChecker.h"
#include "tests/support/TableViewChecker.h"

namespace {

Value account(const std::string& game) {
    return Value::dictionary({{"accountName", "玩家" + game},
                              {"gameName", game},
                              {"gameServerName", game + "一区"},
                              {"gameThumbnailUrl", "no-web-" + game}});
}

Value photo(int i) {
    return Value::dictionary({{"imgId", std::to_string(100 + i)},
                              {"imgUrl", "photo-" + std::to_string(i)},
                              {"imgThubnailUrl", "thumb-" + std::to_string(i)}});
}

Value member(int games, int photos, const Value& gender = Value("m")) {
    Value accounts = Value::array();
    for (int i = 0; i < games; ++i)
        accounts.append(account("游戏" + std::to_string(i)));
    Value imgs = Value::array();
    for (int i = 0; i < photos; ++i)
        imgs.append(photo(i));
    Value data = Value::dictionary({{"memberId", 1001},
                                    {"nickname", "阿瑟"},
                                    {"avatar", "no-web-avatar"},
                                    {"fans", 12},
                                    {"followings", "3"},
                                    {"accounts", accounts},
                                    {"imgs", imgs}});
    if (!gender.isMissing())
        data.set("gender", gender);
    return Value::dictionary({{"code", "1"}, {"msg", ""}, {"data", data}});
}

class MyPageTest : public AlbumHarness {
protected:
    std::shared_ptr<MySelfViewController> openPage(const Value& answer) {
        service().answerJson("GET", "/v2/members/1001", answer);
        return push<MySelfViewController>();
    }
    bool emptyPictureShown(MySelfViewController& page) {
        auto picture = MySelfViewControllerTestApi(page).emptyPicture();
        return picture && picture->superview() && !picture->isHidden();
    }
    void tapButton(const std::string& title) {
        ASSERT_TRUE(tap(title)) << title << dump();
        runPending();
    }
};

}  // namespace

TEST_F(MyPageTest, LoadsTheMembersOwnRecordWithoutParameters) {
    auto page = openPage(member(2, 3));
    auto requests = service().requests("GET", "/v2/members/1001");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].queryItems.empty());
    EXPECT_EQ(page->title(), "");
    EXPECT_TRUE(expectText("阿瑟  男"));
    EXPECT_TRUE(expectText("粉丝:12   |   关注:3"));
    EXPECT_TRUE(expectText("编辑"));
    EXPECT_TRUE(expectText("添加游戏"));
    EXPECT_FALSE(findText("上传图片"));
    EXPECT_EQ(MySelfViewControllerTestApi(*page).tab(), MySelfViewController::Tab::Games);
    EXPECT_TRUE(checkTableDataSource(*MySelfViewControllerTestApi(*page).gamesTable()));
    EXPECT_EQ(MySelfViewControllerTestApi(*page).gamesTable()->numberOfRows(0), 2);
    EXPECT_TRUE(expectText("游戏1一区"));
    EXPECT_FALSE(emptyPictureShown(*page));
    EXPECT_EQ(MySelfViewControllerTestApi(*page).lists().photoUrls->size(), 3u);

    // It loads on every appearance.
    tabs()->setSelectedIndex(0);
    settle();
    tabs()->setSelectedIndex(kMeTab);
    settle();
    EXPECT_EQ(service().requests("GET", "/v2/members/1001").size(), 2u);
}

TEST_F(MyPageTest, GenderOtherThanMShowsWoman) {
    for (const Value& gender : {Value("f"), Value(""), Value(), Value::null(), Value(1)}) {
        SCOPED_TRACE(gender.description());
        auto page = openPage(member(0, 0, gender));
        EXPECT_TRUE(expectText("阿瑟  女"));
        meStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(MyPageTest, TabsShowTheirListOrTheEmptyPicture) {
    struct Case {
        int games;
        int photos;
        const char* tab;
        bool empty;
        const char* bar;
    };
    const Case cases[] = {
        {2, 0, "游戏", false, "添加游戏"}, {0, 2, "游戏", true, "添加游戏"},
        {2, 2, "活动", true, nullptr},     {2, 3, "相册", false, "上传图片"},
        {2, 0, "相册", true, "上传图片"},
    };
    const double third = Window::screenSize().width / 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " " + std::to_string(c.games) + "/" +
                     std::to_string(c.photos));
        auto page = openPage(member(c.games, c.photos));
        tapButton(c.tab);
        window()->layoutTree();
        EXPECT_EQ(emptyPictureShown(*page), c.empty);
        const int index = std::string(c.tab) == "游戏" ? 0 : std::string(c.tab) == "活动" ? 1 : 2;
        EXPECT_EQ(MySelfViewControllerTestApi(*page).indicator()->frame(),
                  (Rect{third * index + 10, 262, third - 20, 2}));
        EXPECT_EQ(findText("添加游戏") != nullptr, c.bar && std::string(c.bar) == "添加游戏");
        EXPECT_EQ(findText("上传图片") != nullptr, c.bar && std::string(c.bar) == "上传图片");
        if (index == 2 && !c.empty) {
            EXPECT_TRUE(checkCollectionDataSource(*MySelfViewControllerTestApi(*page).albumView()));
            EXPECT_EQ(MySelfViewControllerTestApi(*page).albumView()->visibleCells().size(),
                      static_cast<std::size_t>(c.photos));
            const double side = (Window::screenSize().width - 40) / 3;
            EXPECT_NEAR(
                MySelfViewControllerTestApi(*page).albumView()->frameForItem({0, 1}).width(), side,
                1e-9);
            EXPECT_NEAR(
                MySelfViewControllerTestApi(*page).albumView()->frameForItem({0, 1}).height(), side,
                1e-9);
        }
        meStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(MyPageTest, UploadSheetWithoutACameraSaysSo) {
    ImagePickerController::setCameraPicture(std::nullopt);
    openPage(member(0, 2));
    tapButton("相册");
    tapButton("上传图片");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->buttonTitles(),
              (std::vector<std::string>{"从相册中获取", "照相", "取消"}));
    tapButton("照相");
    settle();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(alerts()[0]->message(), "相机不可用！");
    EXPECT_EQ(alerts()[0]->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_TRUE(uploads().empty());
}

TEST_F(MyPageTest, UploadsSendThePicksOfEachRoadInPickOrder) {
    addPicture("a.png", 40, 30);
    addPicture("b.png", 20, 20);
    addPicture("c.png", 30, 60);
    addPicture("d.png", 10, 50);
    cameraTakes("shot.png", 80, 40);
    service().answerJson("POST", "/v2/imgs/upload", answer("0", "稍后再试"));
    auto page = openPage(member(0, 2));
    tapButton("相册");

    // Closing a picker shows the page again, which loads again on the games tab.
    tapButton("上传图片");
    shootWithCamera();
    tapButton("相册");
    tapButton("上传图片");
    pickInLibrary({"c.png", "a.png", "b.png"});
    tapButton("相册");
    tapButton("上传图片");
    pickInLibrary({"d.png", "a.png"});

    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& request : sent) {
        EXPECT_EQ(request.field("userId"), "1001");
        EXPECT_EQ(request.field("accessToken"), "tok");
    }
    using Sizes = std::vector<std::pair<int, int>>;
    EXPECT_EQ(uploadedSizes(sent[0]), (Sizes{{40, 40}})) << "the edited square";
    EXPECT_EQ(uploadedSizes(sent[1]), (Sizes{{30, 60}, {40, 30}, {20, 20}}));
    EXPECT_EQ(uploadedSizes(sent[2]), (Sizes{{10, 50}, {40, 30}}));
    EXPECT_EQ(topScreen(), page) << "the pickers are gone";
}

TEST_F(MyPageTest, SuccessShowsTheAlbumAtOnceAndTheGamesAfterTheReload) {
    addPicture("a.png", 40, 30);
    service().answerJson("POST", "/v2/imgs/upload", answer("1", "上传成功"));
    auto page = openPage(member(1, 2));
    tapButton("相册");
    service().answerJson("GET", "/v2/members/1001", member(1, 3));
    service().hold("GET", "/v2/members/1001");
    tapButton("上传图片");
    ASSERT_TRUE(tap("从相册中获取"));
    settle();
    ASSERT_TRUE(tap("a.png"));
    ASSERT_TRUE(tap("完成"));
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/members/1001", 2));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"上传成功"});
    EXPECT_EQ(MySelfViewControllerTestApi(*page).tab(), MySelfViewController::Tab::Album);
    EXPECT_EQ(MySelfViewControllerTestApi(*page).albumView()->numberOfItems(0), 0)
        << "emptied for the reload";
    service().release("GET", "/v2/members/1001");
    settle();
    EXPECT_EQ(MySelfViewControllerTestApi(*page).tab(), MySelfViewController::Tab::Games);
    EXPECT_EQ(MySelfViewControllerTestApi(*page).lists().album.size(), 3u);
}

TEST_F(MyPageTest, RefusalsKeepThePage) {
    struct Case {
        Value code;
        bool signedOut;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {Value("-2"), true, {}},
        {Value("0"), false, {"稍后再试"}},
        {Value(), false, {"稍后再试"}},
    };
    addPicture("a.png", 40, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.description());
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "ON"},
                                                                     {"memberId", "1001"},
                                                                     {"token", "tok"},
                                                                     {"cellPhone", "138"},
                                                                     {"passWord", "pw"},
                                                                     {"easemobUsername", "u"},
                                                                     {"easemobPassword", "p"}}));
        Value refusal = Value::dictionary({{"msg", "稍后再试"}});
        if (!c.code.isMissing())
            refusal.set("code", c.code);
        service().answerJson("POST", "/v2/imgs/upload", refusal);
        auto page = openPage(member(0, 2));
        advance(ViewController::transitionDuration);  // in, it takes taps
        tapButton("相册");
        service().clear();
        tapButton("上传图片");
        ASSERT_TRUE(tap("从相册中获取"));
        settle();
        ASSERT_TRUE(tap("a.png"));
        ASSERT_TRUE(tap("完成"));
        ASSERT_TRUE(service().waitForRequests("POST", "/v2/imgs/upload"));
        answerNow();
        EXPECT_EQ(toasts(), c.toasts);
        const Value record = AccountRecord::read();
        EXPECT_EQ(record["isON"], Value(c.signedOut ? "off" : "ON"));
        EXPECT_EQ(record["memberId"], Value("1001"));
        EXPECT_EQ(record["token"], Value("tok"));
        for (const char* key : {"cellPhone", "passWord", "easemobPassword", "easemobUsername"})
            EXPECT_EQ(record[key].text().empty(), c.signedOut) << key;
        if (c.signedOut) {
            ASSERT_FALSE(alerts().empty());
            EXPECT_EQ(alerts().back()->message(), "您的账号在其他设备登录!!");
            settle();
            ASSERT_TRUE(tap("确定"));
        }
        settle();
        EXPECT_EQ(topScreen(), page) << "the page stays";
        meStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(MyPageTest, AReloadThatEmptiesTheListsWhileRowsShow) {
    auto page = openPage(member(3, 5));
    tapButton("相册");
    window()->layoutTree();
    ASSERT_EQ(MySelfViewControllerTestApi(*page).albumView()->visibleCells().size(), 5u);
    service().answerJson("GET", "/v2/members/1001", member(0, 0));
    service().hold("GET", "/v2/members/1001");
    tabs()->setSelectedIndex(0);
    settle();
    tabs()->setSelectedIndex(kMeTab);
    runPending();
    window()->layoutTree();
    EXPECT_TRUE(MySelfViewControllerTestApi(*page).albumView()->visibleCells().empty());
    EXPECT_EQ(MySelfViewControllerTestApi(*page).gamesTable()->numberOfRows(0), 0);
    // A tap where a tile was opens nothing.
    tapAt(40, 300);
    runPending();
    EXPECT_EQ(topScreen(), page);
    service().release("GET", "/v2/members/1001");
    settle();
    EXPECT_TRUE(emptyPictureShown(*page));
}

TEST_F(MyPageTest, TheMemberIdIsOnePathSegment) {
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"isON", "ON"}, {"memberId", "../a b?c"}, {"token", "tok"}}));
    push<MySelfViewController>();
    const auto all = service().requests();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().target, "/v2/members/..%2Fa%20b%3Fc");
}

TEST_F(MyPageTest, TheBarIsTranslucentWithALightStatusBarUntilLeaving) {
    auto page = openPage(member(0, 0));
    auto bar = meStack().navigationBar();
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_EQ(bar->backgroundImageName(), "nav_BGImg");
    EXPECT_EQ(StatusBar::styleOf(*window()), StatusBarStyle::LightContent);
    ASSERT_TRUE(back());
    settle();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barStyle(), BarStyle::Black);
    EXPECT_EQ(bar->backgroundImageName(), "tabbar_bg");
    // The me tab under the black bar again: light from the bar, not from my page.
    EXPECT_EQ(topScreen()->className(), "MineViewController");
    EXPECT_EQ(StatusBar::styleOf(*window()), StatusBarStyle::LightContent);
}

TEST_F(MyPageTest, AlbumTapOpensTheViewerOnMyPagesOwnLists) {
    auto page = openPage(member(0, 5));
    tapButton("相册");
    window()->layoutTree();
    MySelfViewControllerTestApi(*page).albumView()->selectItem({0, 2});
    runPending();
    EXPECT_EQ(meStack().lastChange(), pushed("MyPhotosViewController"));
    auto viewer = std::dynamic_pointer_cast<MyPhotosViewController>(topScreen());
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->hidesBottomBarWhenPushed());
    EXPECT_EQ(viewer->index(), 2);
    EXPECT_EQ(viewer->photoArr(), MySelfViewControllerTestApi(*page).lists().photoUrls);
    EXPECT_EQ(viewer->imgId(), MySelfViewControllerTestApi(*page).lists().photoIds);
}

TEST_F(MyPageTest, AddGameOpensTheForm) {
    openPage(member(0, 0));
    tapButton("添加游戏");
    settle();
    EXPECT_EQ(meStack().lastChange(), pushed("AddGameViewController"));
}

TEST_F(MyPageTest, EditOpensTheProfileEditor) {
    openPage(member(0, 0));
    tapButton("编辑");
    settle();
    EXPECT_EQ(meStack().lastChange(), pushed("EditViewController"));
    EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
}
