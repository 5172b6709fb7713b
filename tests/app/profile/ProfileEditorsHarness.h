#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/clubs/HomeScreenTest.h"

// Profile screens pushed on the home stack of a launched app, for a signed-in
// member 1001 whose record holds the profile texts.
class ProfileEditorsHarness : public HomeScreenTest {
protected:
    // The member's record: the sign-in keys, then the given keys.
    void signInWith(const AccountRecord::Entries& extra = {}) {
        AccountRecord::Entries entries{{"memberId", "1001"},     {"token", "tok"},
                                       {"isON", "ON"},           {"cellPhone", "13800138000"},
                                       {"passWord", "secret1"},  {"easemobUsername", "u"},
                                       {"easemobPassword", "p"}, {"avatar", "http://a/1.jpg"}};
        entries.insert(entries.end(), extra.begin(), extra.end());
        ASSERT_TRUE(AccountRecord::writeWhole(entries));
    }
    template <typename Screen>
    std::shared_ptr<Screen> pushScreen(std::shared_ptr<Screen> screen) {
        if (!m_launched) {
            start("off");
            // The home tab's notice that location is off.
            for (const auto& alert : alerts())
                alert->dismiss();
            m_launched = true;
        }
        screen->setHidesBottomBarWhenPushed(true);
        homeStack().pushViewController(screen, true);
        settle();
        return screen;
    }
    ViewControllerPtr top() { return homeStack().topViewController(); }
    // Lets the answers in flight land without moving the clock (toasts stay up).
    void answerNow() { RunLoop::main().settle(0); }
    void tapView(const ViewPtr& view) {
        window()->layoutTree();
        const Rect frame = view->frameInWindow();
        tapAt(frame.midX(), frame.midY());
        runPending();
    }
    static Value answer(const Value& code, const std::string& msg = "") {
        return Value::dictionary({{"code", code}, {"msg", msg}});
    }
    void answerUpdate(const Value& code) {
        service().answerJson("POST", "/v2/user/update", answer(code, "修改成功"));
    }
    // The fields of every request to the path, oldest first.
    std::vector<NameValueList> sent(const std::string& path) {
        std::vector<NameValueList> all;
        for (const auto& request : service().requests("POST", path))
            all.push_back(request.fields);
        return all;
    }
    // The member fields and then the request's own.
    static NameValueList memberFields(NameValueList own) {
        NameValueList fields{{"userId", "1001"}, {"accessToken", "tok"}};
        fields.insert(fields.end(), own.begin(), own.end());
        return fields;
    }
    static NameValueList update(const std::string& field, const std::string& value) {
        return memberFields({{"field", field}, {"value", value}});
    }
    std::string recorded(const std::string& key) { return AccountRecord::text(key); }
    std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        for (const auto& alert : alerts())
            texts.push_back(alert->title() + "/" + alert->message());
        return texts;
    }

private:
    bool m_launched = false;
};
