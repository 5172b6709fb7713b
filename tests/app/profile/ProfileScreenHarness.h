#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/FormInput.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The me tab's stack with a signed-in member (42, "tok-42"); profile screens are
// pushed onto it as the me tab pushes them.
class ProfileScreenHarness : public AppHarness {
protected:
    static constexpr int kMeTab = 4;

    void SetUp() override;

    NavigationController& stack() { return launcher.stack(kMeTab); }
    // Pushes the screen as the me tab does (bottom bar hidden, animated), lets the
    // push end and the requests of its load answer; toasts still show.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen = makeScreen<Screen>()) {
        screen->setHidesBottomBarWhenPushed(true);
        stack().pushViewController(screen, true);
        advance(ViewController::transitionDuration);
        answerNow();
        return screen;
    }

    void signIn() { signInAsBo(); }
    void typeInto(const std::string& placeholder, const std::string& text) {
        ::typeInto(*this, placeholder, text);
    }
    void deleteBackward(int count = 1) { ::deleteBackward(*this, count); }
    void tapButton(const ButtonPtr& button) { ::tapButton(*this, button); }
    std::vector<std::string> alertMessages() const { return ::alertMessages(*this); }

    void answerGet(const std::string& path, const Value& json);
    void answerPost(const std::string& path, const Value& json);
    // The requests of a method to the service path ("/user/points").
    std::vector<RecordedRequest> sent(const std::string& method, const std::string& path);

    // Each row's cell as the table shows it, laid out.
    template <typename Cell>
    std::vector<std::shared_ptr<Cell>> cells(TableView& table, int section = 0) {
        std::vector<std::shared_ptr<Cell>> shown;
        for (int row = 0; row < table.numberOfRows(section); ++row) {
            table.scrollToRow({section, row});
            window()->layoutTree();
            shown.push_back(std::dynamic_pointer_cast<Cell>(table.cellForRow({section, row})));
        }
        return shown;
    }

    TabLauncher launcher{*this};
};
