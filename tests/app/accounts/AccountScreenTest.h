#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/support/AppHarness.h"

// The launched app with the me tab selected; account screens are pushed onto its
// stack as the screens that open them do.
class AccountScreenTest : public AppHarness {
protected:
    void SetUp() override;

    NavigationController& stack();
    // Pushes the screen (bottom bar hidden) and lets the push finish.
    template <typename T>
    std::shared_ptr<T> open(std::shared_ptr<T> screen) {
        screen->setHidesBottomBarWhenPushed(true);
        stack().pushViewController(screen, true);
        settle();
        return screen;
    }

    // A signed-in member: memberId "42", token "tok-42", password "secret1".
    void signIn();

    // Focuses the field with the placeholder and types the text.
    void typeInto(const std::string& placeholder, const std::string& text);
    void deleteBackward(int count = 1);
    TextFieldPtr field(const std::string& placeholder) const;
    // A button of the top screen by its title, enabled or not.
    ButtonPtr button(const std::string& title) const;
    // Taps the button where it is on screen, as a finger would, even when it is
    // disabled or shows another title by then.
    void tapButton(const ButtonPtr& button);

    // Lets requests answer without moving the clock (toasts and countdowns stay).
    void answerNow();
    // A spinner still showing on the view.
    static bool spinnerShowing(const ViewPtr& view);
    // Messages of the alerts now shown, oldest first.
    std::vector<std::string> alertMessages() const;
    // Closes the front alert with its only button.
    void closeAlert();

    std::size_t requestCount(const std::string& path);
    std::optional<RecordedRequest> lastRequest(const std::string& path);
    void answerJson(const std::string& path, const Value& json);
};
