/*
 * A base fixture for tests of the kit's chat screens on top of ChatTest. Setup resets the voice
 * devices, makes a key window and creates the two toasts the app keeps alive. The helpers sign the
 * app's kit in as a member and hand it to ImKit, show a screen at the root of a new navigation
 * controller, and read the visible text toasts or the cell showing a given text. Teardown
 * dismisses alerts, releases the toasts and window, clears the key window and resets ImKit and the
 * voice devices before ChatTest's own cleanup.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImKit.h"
#include "platform/chat/ImVoiceDevices.h"
#include "platform/chatscreens/ImDiscussionEndedToast.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "platform/chatscreens/ImStoreFullToast.h"
#include "platform/host/UiDriver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"
#include "tests/chat/ChatTestFixture.h"

// The kit's screens on a key window, over a kit signed in to the chat server.
class ChatScreenTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // The voice devices are reset at both start and end, so no test sees another test's state.
        ImVoiceDevices::reset();
        makeWindow();
        // As the app has them.
        m_storeFullToast = std::make_unique<ImStoreFullToast>();
        m_discussionEndedToast = std::make_unique<ImDiscussionEndedToast>();
    }
    void TearDown() override {
        // Alerts are dismissed silently before the window they sit on is released.
        AlertView::dismissAllSilently();
        m_storeFullToast.reset();
        m_discussionEndedToast.reset();
        m_window.reset();
        Application::shared().setKeyWindow(nullptr);
        // Resetting ImKit drops the kit that useKit handed to it.
        ImKit::shared().reset();
        ImVoiceDevices::reset();
        ChatTest::TearDown();
    }

    // The app's kit, signed in as the member.
    std::shared_ptr<XmppImTransport> useKit(const std::string& memberId,
                                            std::optional<XmppImConfig> config = {}) {
        auto kit =
            std::make_shared<XmppImTransport>(config ? *config : configFor("app-" + memberId));
        // The kit must be signed in as the member before ImKit gets it; a mismatch fails the test
        // without stopping it.
        EXPECT_EQ(connect(*kit, server().token(memberId)).userId, memberId);
        ImKit::shared().setTransport(kit);
        return kit;
    }

    void show(const ViewControllerPtr& screen) {
        // Each call puts the screen at the root of a new navigation controller, which replaces the
        // window's root; settling lets the screen appear.
        m_window->setRootViewController(std::make_shared<NavigationController>(screen));
        RunLoop::main().settle();
    }

    // A new key window (also after something reset the application).
    void makeWindow() {
        m_window = make<Window>(Rect{0, 0, 375, 667});
        m_window->makeKeyAndVisible();
    }

    // The texts of the toasts the key window shows.
    static std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        // Only HUDs in text mode that are shown count as toasts.
        for (const auto& hud : ProgressHud::allHUDsForView(Application::shared().keyWindow()))
            if (hud->mode() == ProgressHudMode::Text && hud->isShown())
                texts.push_back(hud->labelText());
        return texts;
    }

    // The shown cell whose bubble holds the text.
    static std::shared_ptr<ImMessageCell> cellShowing(TableView& table, const std::string& text) {
        // Only visible cells are searched; the result is null when none shows the text.
        for (const auto& shown : table.visibleCells()) {
            auto cell = std::dynamic_pointer_cast<ImMessageCell>(shown);
            if (cell && cell->text->text() == text)
                return cell;
        }
        return nullptr;
    }

    UiDriver driver;

private:
    std::shared_ptr<Window> m_window;
    std::unique_ptr<ImStoreFullToast> m_storeFullToast;
    std::unique_ptr<ImDiscussionEndedToast> m_discussionEndedToast;
};
