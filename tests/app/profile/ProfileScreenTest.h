#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/app/accounts/AccountScreenTest.h"

// The me tab's stack with a signed-in member (42, "tok-42"); profile screens are
// pushed onto it as the me tab pushes them.
class ProfileScreenTest : public AccountScreenTest {
protected:
    void SetUp() override;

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

    void answerGet(const std::string& path, const Value& json);
    void answerPost(const std::string& path, const Value& json);
    // The requests of a method to the service path ("/user/points").
    std::vector<RecordedRequest> sent(const std::string& method, const std::string& path);

    // The texts of the labels under the view, in tree order.
    static std::vector<std::string> labelTexts(const ViewPtr& view);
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
};
