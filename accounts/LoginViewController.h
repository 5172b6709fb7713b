#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/LocationManager.h"
#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The sign-in screen: mobile number and password. A successful sign-in replaces the
// member record, returns to the root of the tab, then reports the device position,
// sets the push alias, connects the chat kit and stores the friend list.
class LoginViewController : public ViewController, public LocationManagerDelegate {
public:
    static constexpr double kFailureAlertSeconds = 1.3;

    std::string className() const override { return "LoginViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void touchesBegan() override;

    // Builds the form on first use and fills it from the record every time.
    void configUI();
    void countFieldChange(TextField& field);
    void pswFieldChange(TextField& field);
    void loginBtn();
    // Named with an underscore: `register` is a C++ keyword.
    void register_();
    void forgetPsw();
    void loginIm();
    void loadFriendData();
    static void dismissAlertView(AlertView& alert);
    void tagsAliasCallback(int code, const std::vector<std::string>& tags,
                           const std::string& alias);

    void didUpdateLocations(LocationManager& manager,
                            const std::vector<Location>& locations) override;
    void didChangeAuthorizationStatus(LocationManager& manager,
                                      AuthorizationStatus status) override;

private:
    friend class LoginViewControllerTestApi;

    void setUp();
    void startLocating();
    void buildForm();
    void didAnswerSignIn(const Bytes& answer);
    void showFailure(const std::string& message);
    void completeSignIn(const Value& member, const Bytes& avatar);
    void postFootprint();
    void setPushAlias();
    // Keeps the screen alive while the chat connection and friend load run after
    // it has been popped; released on the main thread only.
    void holdUntilFriendsLoaded();
    void releaseHold();

    TextFieldPtr m_accountField;
    TextFieldPtr m_passwordField;
    std::string m_account;
    std::string m_password;
    std::shared_ptr<LocationManager> m_locationManager;
    std::optional<Location> m_lastLocation;
    std::shared_ptr<LoginViewController> m_hold;
};
