/*
 * Builds a small app for the host tests and a gtest fixture that launches it. registerApp ties
 * kDelegateClass to a factory for AppDelegate, and AppTest resets the platform, launches the app
 * by that name and settles the run loop. On launch, the delegate builds a window whose root is a
 * tab bar of two navigation stacks: the first is rooted at HomeScreen and the second at a
 * LabelScreen. The delegate also hands a status recorder to ImKit. HomeScreen is its own table
 * data source, table delegate and text field delegate, and keeps counters and lists of what taps,
 * selections, swipe actions and scrolling did, for tests to read through AppTest::home().
 */
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/chat/ImKit.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/platform/foundation/TempHome.h"

// A tiny app for the host tests: tabs "首页" and "我的", each a navigation stack.
namespace hosttest {

inline const char* const kDelegateClass = "HostTestAppDelegate";

// An in-memory image under a bundle-like name (buttons showing only an image are
// found by it).
inline ImagePtr solidImage(const std::string& name, int side = 40) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0.6, 0);
    cairo_paint(cr);
    // The context is done with once the paint is over; the surface goes on into the Image, under
    // the name that tests find the button by.
    cairo_destroy(cr);
    return std::make_shared<Image>(surface, 2, name);
}

class LabelScreen : public ViewController {
public:
    LabelScreen(std::string title, std::string text)
        : m_titleText(std::move(title)), m_text(std::move(text)) {}
    void viewDidLoad() override {
        setTitle(m_titleText);
        view()->setBackgroundColor(Color::white());
        auto label = make<Label>(Rect{20, 100, 300, 30});
        label->setText(m_text);
        view()->addSubview(label);
        // Where the home screen's "Go" is: a second quick tap there lands on it.
        auto more = make<Button>(Rect{20, 130, 100, 30});
        more->setTitle("More");
        more->setTitleColor(Color::black());
        // Each tap pushes one more LabelScreen whose title adds " more", so from "Detail" two taps
        // put "Detail more" and then "Detail more more" on top of the stack.
        more->addTarget(ControlEvent::TouchUpInside, [this] {
            navigationController()->pushViewController(
                makeScreen<LabelScreen>(m_titleText + " more", "Next page"), true);
        });
        view()->addSubview(more);
    }

private:
    std::string m_titleText;
    std::string m_text;
};

class HomeScreen : public ViewController,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public TextFieldDelegate {
public:
    // The return key puts the keyboard away.
    bool textFieldShouldReturn(TextField& field) override {
        field.resignFirstResponder();
        return false;
    }
    // numberOfRows returns this for every section asked about, and the Delete swipe action never
    // lowers it.
    static constexpr int kRows = 50;

    // Counters bumped by the buttons' actions; the screen's own "Edit" and the bar's "Edit" share
    // a title but count apart, so a test can tell which one a tap by title reached.
    int chatTaps = 0;
    int saveTaps = 0;
    int barEditTaps = 0;
    int screenEditTaps = 0;
    std::vector<IndexPath> selectedRows;
    std::vector<IndexPath> deletedRows;  // by the rows' swipe action
    std::vector<double> listOffsets;     // every offset the list reported
    std::shared_ptr<TableView> list;
    // Read in viewDidLoad, so it must be set before the view first loads; AppDelegate sets it
    // right after making the screen and before wrapping it in a stack.
    Value launchPush;  // the notification the app was launched from, if any

    void viewDidLoad() override {
        setTitle("Home");
        auto root = view();
        root->setBackgroundColor(Color::white());
        add(label({20, 80, 150, 30}, "Welcome"));
        add(button({20, 120, 100, 40}, "Go", [this] {
            navigationController()->pushViewController(
                makeScreen<LabelScreen>("Detail", "Second page"), true);
        }));
        auto chat = make<Button>(Rect{140, 120, 40, 40});
        chat->setImage(solidImage("chat@2x"));
        chat->addTarget(ControlEvent::TouchUpInside, [this] { ++chatTaps; });
        add(chat);
        add(button({20, 180, 100, 40}, "Save", [this] { ++saveTaps; }));
        // Added after "Save", so it lies above it: its frame (x 0–200, y 170–230) covers all of
        // "Save" (x 20–120, y 180–220), which stays in the tree but cannot be seen.
        auto cover = make<View>(Rect{0, 170, 200, 60});  // opaque, over "Save"
        cover->setBackgroundColor(Color::white());
        add(cover);
        add(button({200, 80, 80, 30}, "Edit", [this] { ++screenEditTaps; }));
        navigationItem().setRightBarButtonItem(
            BarButtonItem::withTitle("Edit", [this] { ++barEditTaps; }));
        // The label appears only when the launch push is a dictionary, and shows its "type" entry
        // through description().
        if (launchPush.isDictionary())
            add(label({200, 180, 170, 30}, "Launched from " + launchPush["type"].description()));
        auto phone = make<TextField>(Rect{20, 240, 200, 30});
        phone->setPlaceholder("Phone");
        // shared_from_this needs this screen to be held by a shared_ptr, which makeScreen
        // provides; the casts hand the same object out under each delegate interface.
        phone->delegate = std::dynamic_pointer_cast<TextFieldDelegate>(shared_from_this());
        add(phone);

        list = make<TableView>(Rect{0, 290, 375, 250});
        list->dataSource = std::dynamic_pointer_cast<TableViewDataSource>(shared_from_this());
        list->delegate = std::dynamic_pointer_cast<TableViewDelegate>(shared_from_this());
        // Only the vertical offset is kept, one entry per report, in the order reported.
        list->addOffsetObserver(
            [this](ScrollView& s) { listOffsets.push_back(s.contentOffset().y); });
        add(list);
    }

    int numberOfRows(TableView&, int) override { return kRows; }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override {
        // A cell is made only when the table has none with the "row" identifier to reuse; the text
        // is set on every call, so a reused cell never keeps its old row's number.
        auto cell = table.dequeueReusableCell("row");
        if (!cell)
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("Row " + std::to_string(path.row));
        return cell;
    }
    void didSelectRow(TableView&, const IndexPath& path) override { selectedRows.push_back(path); }
    // Every row offers one red "Delete" action; taking it only records the row's index and removes
    // nothing from the data.
    std::vector<TableViewRowAction> editActionsForRow(TableView&, const IndexPath&) override {
        return {
            {"Delete", Color::red(), [this](const IndexPath& at) { deletedRows.push_back(at); }}};
    }

private:
    void add(const ViewPtr& v) { view()->addSubview(v); }
    static LabelPtr label(const Rect& frame, const std::string& text) {
        auto l = make<Label>(frame);
        l->setText(text);
        return l;
    }
    static ButtonPtr button(const Rect& frame, const std::string& title,
                            std::function<void()> action) {
        auto b = make<Button>(frame);
        b->setTitle(title);
        b->setTitleColor(Color::black());
        b->addTarget(ControlEvent::TouchUpInside, std::move(action));
        return b;
    }
};

// Records the chat connection statuses the app hears (on the kit's thread).
class StatusRecorder : public ImConnectionStatusObserver {
public:
    // Called on the chat kit's thread while a test reads from its own, so each access takes the
    // lock.
    void onImConnectionStatusChanged(int status) override {
        std::lock_guard lock(m_mutex);
        m_statuses.push_back(status);
    }
    // Returns a copy taken under the lock, so the caller can go through it while more statuses
    // arrive.
    std::vector<int> statuses() const {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_statuses;
};

class AppDelegate : public ApplicationDelegate {
public:
    std::shared_ptr<HomeScreen> home;
    std::shared_ptr<TabBarController> tabs;
    std::vector<Value> pushes;
    std::shared_ptr<StatusRecorder> statuses = std::make_shared<StatusRecorder>();

    // The whole screen tree is built before the window is made key; launchPush reaches home before
    // the stack wraps it, since HomeScreen reads it when its view loads.
    bool application_didFinishLaunchingWithOptions(const Value&) override {
        m_window = std::make_shared<Window>(Rect{{0, 0}, Window::screenSize()});
        m_window->setBackgroundColor(Color::white());
        home = makeScreen<HomeScreen>();
        home->launchPush = m_launchPush;
        auto homeStack = makeScreen<NavigationController>(home);
        homeStack->setTabBarItem({"首页", "", "", ""});
        auto mineStack =
            makeScreen<NavigationController>(makeScreen<LabelScreen>("Mine", "Mine page"));
        mineStack->setTabBarItem({"我的", "", "", ""});
        tabs = makeScreen<TabBarController>();
        tabs->setViewControllers({homeStack, mineStack});
        m_window->setRootViewController(tabs);
        m_window->makeKeyAndVisible();
        // The delegate keeps its own shared_ptr to the recorder, so tests read app().statuses
        // whatever the kit does with its copy of the pointer.
        ImKit::shared().setConnectionStatusObserver(statuses);
        return true;
    }
    // Every payload is recorded; one that arrives before launching has made the window is also
    // kept as the launch push, which didFinishLaunching passes to the home screen.
    void application_didReceiveRemoteNotification(const Value& payload) override {
        pushes.push_back(payload);
        if (!m_window)
            m_launchPush = payload;
    }
    std::shared_ptr<Window> window() const override { return m_window; }

private:
    std::shared_ptr<Window> m_window;
    Value m_launchPush;
};

// Application::launch finds the delegate by kDelegateClass, so this must run before launching;
// each launch gets a new AppDelegate from the factory.
inline void registerApp() {
    Application::registerDelegateClass(kDelegateClass,
                                       [] { return std::make_shared<AppDelegate>(); });
}

// A fresh app launched on the manual clock in a temporary home.
class AppTest : public ::testing::Test {
protected:
    // The reset comes first so nothing of the previous test remains; the launch is asserted, and
    // settle lets the run loop finish the work the launch queued before the test body starts.
    void SetUp() override {
        PlatformReset::resetAll();
        registerApp();
        ASSERT_TRUE(Application::shared().launch(kDelegateClass));
        RunLoop::main().settle();
    }
    // TearDown runs before the fixture is destroyed, so this reset happens while homeDir still
    // exists.
    void TearDown() override { PlatformReset::resetAll(); }

public:
    // The delegate is dereferenced without a check, so these accessors are only for use after
    // SetUp has launched the app.
    AppDelegate& app() { return *Application::shared().delegateAs<AppDelegate>(); }
    HomeScreen& home() { return *app().home; }
    Window& window() { return *Application::shared().keyWindow(); }
    // The title of the screen on top of the key window, e.g. "Detail" after a tap on "Go".
    std::string topTitle() { return window().topScreen()->title(); }

    // As a member, it is constructed with the fixture, before SetUp launches the app.
    TempHome homeDir;
};

}  // namespace hosttest
