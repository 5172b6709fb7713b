#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/LoginViewController.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"

// The app launched with the sign-in screen pushed on the team tab, as a screen that
// asks for a member pushes it, and the device at a known place.
class LoginScreenHarness : public AppHarness {
protected:
    static constexpr const char* kPlace = "22.543096,114.057865";
    static constexpr const char* kAccountPlaceholder = "请输入账号(手机号码)";
    static constexpr const char* kPasswordPlaceholder = "请输入密码(6-11位的字母和数字)";

    void SetUp() override;
    void TearDown() override;

    // Pushes a new sign-in screen and lets it appear.
    std::shared_ptr<LoginViewController> openLogin();
    NavigationController& stack();
    // The field of the open sign-in screen by its placeholder.
    TextFieldPtr field(const std::string& placeholder) const;

    // Types the text one character at a time into the field, as a keyboard does.
    void typeInto(const std::string& placeholder, const std::string& text);
    // Deletes characters at the end of the focused field, one at a time.
    void deleteBackward(int count);

    // Messages of the alerts now shown, oldest first.
    std::vector<std::string> alertMessages() const;
    // Closes every alert with its first button.
    void closeAlerts();
    // Lets requests in flight answer without moving the clock.
    void receiveAnswers();

    // A sign-in answer with code "1" and this member.
    static Value successAnswer(const Value& member);
    // A member as the service sends it; `avatar` goes in as given.
    static Value sampleMember(const std::string& avatar = "");
    // Scripts "/v2/login" with the member, "/v2/footprints/store" and "/v2/me/friends".
    void scriptSignIn(const Value& member, const Value& friends);
    // Signs in with a valid number and password from a fresh screen and settles.
    void signIn(const std::string& account = "13800138000", const std::string& password = "abc123");
    // Bytes of a small PNG picture.
    static std::string pngBytes();

    std::shared_ptr<LoginViewController> m_login;
};
