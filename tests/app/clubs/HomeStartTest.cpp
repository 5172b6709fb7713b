/*
 * Tests how the home screen starts: a first launch writing its defaults once, the guide shown only
 * for a new build and replaced by the list on entering, the fallback to Shanghai when location is
 * off or refused or the province lookup fails, a first fix loading nearby clubs and renaming the
 * place, and the position being stored in one write. Two helpers read the left bar button's label
 * and count a file's writes through inotify. Each case scripts the service before start(), since
 * the launch sends its requests then.
 */
#include <sys/inotify.h>
#include <unistd.h>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "clubs/ClubDetailsViewController.h"
#include "clubs/ClubNoneCell.h"
#include "clubs/MoreCell.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"
#include "tests/app/clubs/ClubViewControllerTestApi.h"
#include "tests/app/clubs/HomeScreenTest.h"
#include "tests/support/FileReplacements.h"
#include "tests/support/TableViewChecker.h"

namespace {

std::string leftButtonText(ClubViewController& screen) {
    const auto& items = screen.navigationItem().leftBarButtonItems();
    if (items.size() != 2 || !items[1]->customView)
        return "<none>";
    for (const auto& sub : items[1]->customView->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(sub))
            return label->text();
    return "";
}

// Counts how often a file of a folder is written, in place or replaced whole.
class FileWrites {
public:
    // Non-blocking, so count() can drain the events queued so far and return once none are left.
    FileWrites(const std::string& folder, std::string name)
        : m_fd(inotify_init1(IN_NONBLOCK)), m_name(std::move(name)) {
        // The folder is watched rather than the file, so replacing the file by renaming over it
        // (IN_MOVED_TO) counts as well as writing it in place (IN_CLOSE_WRITE).
        inotify_add_watch(m_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileWrites() { close(m_fd); }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    int count() {
        // Aligned for inotify_event so records can be read in place from the buffer.
        alignas(inotify_event) char buffer[4096];
        ssize_t n = 0;
        // The total builds up across calls, so each event is counted once however often count() is
        // called.
        while ((n = read(m_fd, buffer, sizeof(buffer))) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Only events carrying a name equal to the watched file's are counted; other files
                // of the folder are skipped.
                if (event->len > 0 && m_name == event->name)
                    ++m_count;
                // Each record is the fixed header plus len bytes of name, so this steps to the
                // next one.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_count;
    }

private:
    int m_fd;
    std::string m_name;
    int m_count = 0;
};

}  // namespace

TEST_F(HomeScreenTest, AFirstLaunchWritesTheDefaultsOnce) {
    const std::string folder = Paths::library() + "/Preferences";
    ASSERT_TRUE(Paths::makeDirectories(folder));
    FileWrites writes(folder, "defaults.plist");
    start("31.2,121.4");
    ASSERT_TRUE(service().waitForRequests("POST", "/v2/province"));
    // Waiting for the province request lets the launch reach its defaults write before the count
    // is taken.
    EXPECT_EQ(writes.count(), 1);
    const Value onDisk = PropertyList::read(folder + "/defaults.plist");
    EXPECT_EQ(onDisk["version"], Value(Bundle::version()));
    EXPECT_EQ(onDisk["province"], Value("江苏省"));
    EXPECT_EQ(onDisk["city"], Value("南京市"));
    EXPECT_EQ(onDisk["cityStr"], Value("南京市"));
}

TEST_F(HomeScreenTest, NewBuildShowsTheGuideUntilEnterThenBuildsTheScreen) {
    start("31.2,121.4", false);
    auto screen = home();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ClubViewControllerTestApi(*screen).guideView());
    EXPECT_EQ(OVUtils::objectForKey("version"), Value(Bundle::version()));
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).tableView()) << "the list waits for the guide";
    // While the guide shows, no location manager is made and no slides are requested.
    EXPECT_EQ(LocationManager::createdCount(), 0);
    EXPECT_TRUE(service().requests("GET", "/v2/slides").empty());

    // The button is on the third page.
    ClubViewControllerTestApi(*screen).guideView()->setContentOffset(
        {2 * Window::screenSize().width, 0});
    // Held, so the place is not renamed before it is looked at.
    service().hold("POST", "/v2/province");
    ASSERT_TRUE(tap("进入应用"));
    // Entering removes the guide and builds the table at once, before any answer, with the place
    // text still 上海.
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).guideView());
    EXPECT_TRUE(ClubViewControllerTestApi(*screen).tableView());
    EXPECT_EQ(ClubViewControllerTestApi(*screen).titleStr(), "上海");
    EXPECT_EQ(screen->title(), "首页");
    // Once released, the province answer lands and the guide's fade-out finishes during settle.
    service().release("POST", "/v2/province");
    settle();
    EXPECT_FALSE(findText("进入应用")) << "the guide fades out and leaves the window";
    EXPECT_EQ(service().requests("GET", "/v2/slides").size(), 1u);
}

TEST_F(HomeScreenTest, GuideShowsOnlyWhenTheStoredBuildDiffers) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool guide;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, true},
        {"older build", "0.9.0", true},
        {"same build", Bundle::version(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a fresh fixture, with the stored version set or removed before the
        // launch.
        TearDown();
        SetUp();
        if (c.stored)
            OVUtils::setObject(*c.stored, "version");
        else
            UserDefaults::standard().removeObject("version");
        // The location is simulated directly because launch() takes no location mode.
        ASSERT_TRUE(LocationManager::simulate("31.2,121.4"));
        launch();
        settle();
        ASSERT_TRUE(home());
        EXPECT_EQ(ClubViewControllerTestApi(*home()).guideView() != nullptr, c.guide);
        EXPECT_EQ(ClubViewControllerTestApi(*home()).tableView() == nullptr, c.guide);
        // Whatever was stored before, the launch leaves the current build's version.
        EXPECT_EQ(OVUtils::objectForKey("version"), Value(Bundle::version()));
    }
}

TEST_F(HomeScreenTest, SameBuildStartsWithPlaceRowAndPlaceholderWhenAnswersFail) {
    // A failing province answer keeps the place text at 上海 and the screen on its placeholder.
    service().answer("POST", "/v2/province", 500, "{}");
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).guideView());
    EXPECT_EQ(leftButtonText(*screen), "上海");
    EXPECT_TRUE(ProgressHud::allHUDsForView(screen->view()).empty()) << "failed slides end it";
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).banner());
    auto table = ClubViewControllerTestApi(*screen).tableView();
    ASSERT_TRUE(table);
    EXPECT_TRUE(checkTableDataSource(*table));
    // With no club answer one placeholder row (ClubNoneCell) is shown, and selecting it pushes
    // nothing.
    ASSERT_EQ(table->numberOfRows(0), 1);
    auto placeholder =
        std::dynamic_pointer_cast<ClubNoneCell>(screen->cellForRow(*table, IndexPath{0, 0}));
    ASSERT_TRUE(placeholder);
    const std::size_t depth = homeStack().viewControllers().size();
    table->selectRow(IndexPath{0, 0});
    runPending();
    EXPECT_EQ(homeStack().viewControllers().size(), depth) << "the placeholder opens nothing";
}

TEST_F(HomeScreenTest, LocationOffFallsBackToShanghai) {
    service().answerJson("GET", "/v2/clubs/local",
                         Value::array({club("7", "1.5", "1"), club("8", "2", "0")}));
    start("off");
    auto screen = home();
    ASSERT_TRUE(screen);
    bool alerted = false;
    for (const auto& alert : alerts())
        alerted = alerted || (alert->title() == "提示" &&
                              alert->message() == "定位服务未打开,将为您展示上海地区");
    EXPECT_TRUE(alerted);
    auto province = service().lastRequest("/v2/province");
    ASSERT_TRUE(province);
    // The off road sends the same fixed coordinates as the denied road; the bar shows the answered
    // province while the list still asks for 上海.
    EXPECT_EQ(province->field("lon"), "121.462471");
    EXPECT_EQ(province->field("lat"), "31.272799");
    EXPECT_EQ(leftButtonText(*screen), "江苏省");
    EXPECT_EQ(OVUtils::objectForKey("cityStr"), Value("南京市"));
    auto local = service().lastRequest("/v2/clubs/local");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->query("province"), "上海");
    EXPECT_EQ(local->query("orderBy"), "diatance");
    EXPECT_EQ(ClubViewControllerTestApi(*screen).province(), "上海");
    ASSERT_EQ(ClubViewControllerTestApi(*screen).tableView()->numberOfRows(0), 2);
    EXPECT_TRUE(ProgressHud::allHUDsForView(screen->view()).empty());
}

TEST_F(HomeScreenTest, RefusedLocationEmptiesStoredPositionAndListsShanghai) {
    // A position stored before launch is emptied once the location is refused.
    OVUtils::setObject("121.1", "lon");
    OVUtils::setObject("31.1", "lat");
    service().answerJson("GET", "/v2/clubs/local", Value::array({club("1", "3", "1")}));
    start("denied");
    auto screen = home();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(alerts().empty());
    EXPECT_EQ(OVUtils::objectForKey("lon"), Value(""));
    EXPECT_EQ(OVUtils::objectForKey("lat"), Value(""));
    EXPECT_EQ(service().lastRequest("/v2/province")->field("lat"), "31.272799");
    EXPECT_EQ(service().lastRequest("/v2/clubs/local")->query("province"), "上海");
    EXPECT_EQ(ClubViewControllerTestApi(*screen).tableView()->numberOfRows(0), 1);
}

TEST_F(HomeScreenTest, FirstFixLoadsAroundItAndRenamesThePlace) {
    signIn();
    service().answerJson("GET", "/v2/clubs/around",
                         Value::array({club("3", "3.456", "1"), club("4", "", "0")}));
    start("30.5,114.25");
    auto screen = home();
    ASSERT_TRUE(screen);
    auto around = service().lastRequest("/v2/clubs/around");
    ASSERT_TRUE(around);
    // The fix is sent and stored with six decimals, so 30.5 becomes "30.500000".
    EXPECT_EQ(around->query("lat"), "30.500000");
    EXPECT_EQ(around->query("lon"), "114.250000");
    EXPECT_EQ(AccountRecord::text("lat"), "30.500000");
    EXPECT_EQ(AccountRecord::text("lon"), "114.250000");
    auto province = service().lastRequest("/v2/province");
    ASSERT_TRUE(province);
    EXPECT_EQ(province->field("lon"), "114.250000");
    EXPECT_EQ(leftButtonText(*screen), "江苏省");
    EXPECT_TRUE(expectText("江苏省")) << "the bar shows the new place at once";
    EXPECT_EQ(OVUtils::objectForKey("city"), Value("南京市"));
    EXPECT_EQ(OVUtils::objectForKey("cityStr"), Value("南京市"));
    EXPECT_EQ(OVUtils::objectForKey("province"), Value("江苏省"));
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).province())
        << "the located road chooses no province";
    // Updates stop after the first fix.
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).locationManager()->isUpdating());

    ASSERT_TRUE(ClubViewControllerTestApi(*screen).dataArr());
    ASSERT_EQ(ClubViewControllerTestApi(*screen).dataArr()->size(), 2u);
    // An empty distance is computed from the stored position.
    EXPECT_NE(ClubViewControllerTestApi(*screen).dataArr()->at(1)->distance, Value(""));
    EXPECT_TRUE(checkTableDataSource(*ClubViewControllerTestApi(*screen).tableView()));

    // Row 1 is the club with id "4", so the pushed details page gets that id.
    ClubViewControllerTestApi(*screen).tableView()->selectRow(IndexPath{0, 1});
    runPending();
    auto details =
        std::dynamic_pointer_cast<ClubDetailsViewController>(homeStack().viewControllers().back());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->clubId(), Value("4"));
    EXPECT_TRUE(details->hidesBottomBarWhenPushed());
}

TEST_F(HomeScreenTest, AFixStoresItsPositionInOneWrite) {
    signIn();
    service().answerJson("GET", "/v2/clubs/around", Value::array({}));
    // Watching starts before launch, so every write the fix causes is counted.
    FileReplacements writes(AccountRecord::path());
    start("30.5,114.25");
    EXPECT_EQ(AccountRecord::text("lat"), "30.500000");
    EXPECT_EQ(AccountRecord::text("lon"), "114.250000");
    EXPECT_EQ(writes.count(), 1) << "a stop between two writes would keep half a position";
}

TEST_F(HomeScreenTest, PullDownWithoutFixSendsZerosAndWritesNoPosition) {
    signIn();
    // Stored before launch; with location off the pull-down sends zeros and these values stay as
    // they were.
    ASSERT_TRUE(OVUtils::setPlistWithObject("31.1", "lat"));
    ASSERT_TRUE(OVUtils::setPlistWithObject("121.1", "lon"));
    service().answerJson("GET", "/v2/clubs/around", Value::array({}));
    start("off");
    auto screen = home();
    ASSERT_TRUE(screen);
    // Starting the refresh directly makes the screen ask for nearby clubs without a fix.
    ClubViewControllerTestApi(*screen).refreshHeader()->beginRefreshing();
    settle();
    auto around = service().lastRequest("/v2/clubs/around");
    ASSERT_TRUE(around);
    EXPECT_EQ(around->query("lon"), "0.000000");
    EXPECT_EQ(around->query("lat"), "0.000000");
    EXPECT_EQ(AccountRecord::text("lat"), "31.1");
    EXPECT_EQ(AccountRecord::text("lon"), "121.1");
    // The refresh ends even when the answer is an empty list.
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).refreshHeader()->isRefreshing());
    ASSERT_TRUE(ClubViewControllerTestApi(*screen).dataArr());
    EXPECT_EQ(ClubViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0)
        << "an empty answer shows no row";
}

TEST_F(HomeScreenTest, FailedProvinceKeepsShanghaiOnEveryRoad) {
    struct Case {
        const char* location;
        bool fallback;
    };
    // On every road the place stays 上海, no city text is stored, the stored lon is kept and no
    // local list is asked for; only the off and denied roads are checked for the placeholder row.
    for (const Case& road : {Case{"off", true}, Case{"denied", true}, Case{"31.2,121.4", false}}) {
        SCOPED_TRACE(road.location);
        TearDown();
        SetUp();
        service().answer("POST", "/v2/province", 500, "{}");
        OVUtils::setObject("121.1", "lon");
        start(road.location);
        auto screen = home();
        ASSERT_TRUE(screen);
        EXPECT_EQ(leftButtonText(*screen), "上海");
        // The lon set above (121.1) survives even the denied road, which otherwise empties it.
        EXPECT_TRUE(OVUtils::objectForKey("cityStr").isNone());
        EXPECT_EQ(OVUtils::objectForKey("lon"), Value("121.1"));
        EXPECT_TRUE(service().requests("GET", "/v2/clubs/local").empty());
        if (road.fallback) {
            EXPECT_EQ(ClubViewControllerTestApi(*screen).tableView()->numberOfRows(0), 1)
                << "placeholder stays";
        }
    }
}

TEST_F(HomeScreenTest, FallbackRoadsListShanghaiWhateverTheProvinceAnswerHolds) {
    for (const char* road : {"off", "denied"}) {
        // Empty, province missing or not a string, not an object, not JSON at all: in every case
        // 上海's clubs must still be listed.
        for (const char* answer : {"{}", R"({"province": null, "city": "南京市"})",
                                   R"({"province": 3})", "[]", "not json"}) {
            SCOPED_TRACE(std::string(road) + " " + answer);
            TearDown();
            SetUp();
            service().answer("POST", "/v2/province", 200, answer);
            service().answerJson("GET", "/v2/clubs/local", Value::array({club("7", "1.5", "1")}));
            start(road);
            auto screen = home();
            ASSERT_TRUE(screen);
            auto local = service().lastRequest("/v2/clubs/local");
            ASSERT_TRUE(local);
            EXPECT_EQ(local->query("province"), "上海");
            EXPECT_EQ(ClubViewControllerTestApi(*screen).tableView()->numberOfRows(0), 1);
            EXPECT_TRUE(expectText("俱乐部7"));
            EXPECT_TRUE(expectText("上海"));
        }
    }
}

TEST_F(HomeScreenTest, ListElementsThatAreNotObjectsMakeNoRow) {
    // Non-object elements are skipped in both lists, so only the two clubs and the one slide make
    // rows and links, in their original order.
    Value clubs = Value::parseJson(R"([null, 7, "x", [], true])");
    clubs.append(club("1", "2", "1"));
    clubs.append(club("2", "3", "0"));
    service().answerJson("GET", "/v2/clubs/around", clubs);
    Value slides = Value::parseJson(R"([null, "a", 1])");
    slides.append(Value::dictionary({{"name", "春季联赛"}, {"href", "http://127.0.0.1:1/a"}}));
    service().answerJson("GET", "/v2/slides", slides);
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen);
    EXPECT_EQ(ClubViewControllerTestApi(*screen).tableView()->numberOfRows(0), 2);
    EXPECT_TRUE(expectText("俱乐部1"));
    EXPECT_TRUE(expectText("俱乐部2"));
    EXPECT_EQ(ClubViewControllerTestApi(*screen).slideLinks(),
              std::vector<std::string>{"http://127.0.0.1:1/a"});
}
