#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/support/AppHarness.h"
#include "tests/support/FormInput.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The launched app with the me tab selected; account screens are pushed onto its
// stack as the screens that open them do.
class AccountScreenHarness : public AppHarness {
protected:
    static constexpr int kMeTab = 4;

    void SetUp() override {
        AppHarness::SetUp();
        launcher.launchOn(kMeTab);
    }

    NavigationController& stack() { return launcher.stack(kMeTab); }
    // Pushes the screen (bottom bar hidden) and lets the push finish.
    template <typename T>
    std::shared_ptr<T> open(std::shared_ptr<T> screen) {
        screen->setHidesBottomBarWhenPushed(true);
        stack().pushViewController(screen, true);
        settle();
        return screen;
    }

    // A signed-in member: memberId "42", token "tok-42", password "secret1".
    void signIn() { signInAsBo(); }
    // The member signed in, in the security centre, where the change screens open from.
    void openSecurityCentreSignedIn();
    // The local sign-out: "isON" "off", the member's keys emptied one by one in
    // order (the two new keys land last, in that order), the stack at its root.
    void expectSignedOutAtTheRoot();

    void typeInto(const std::string& placeholder, const std::string& text) {
        ::typeInto(*this, placeholder, text);
    }
    void deleteBackward(int count = 1) { ::deleteBackward(*this, count); }
    TextFieldPtr field(const std::string& placeholder) const { return fieldOf(*this, placeholder); }
    ButtonPtr button(const std::string& title) const { return buttonOf(*this, title); }
    void tapButton(const ButtonPtr& button) { ::tapButton(*this, button); }
    std::vector<std::string> alertMessages() const { return ::alertMessages(*this); }
    // Closes the front alert with its only button.
    void closeAlert();

    std::size_t requestCount(const std::string& path);
    std::optional<RecordedRequest> lastRequest(const std::string& path);
    void answerJson(const std::string& path, const Value& json);

    TabLauncher launcher{*this};
};
