#pragma once

#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"
#include "tests/app/teams/TeamPageHarness.h"

// Team screens pushed straight onto the home stack of a launched app.
class TeamFormsHarness : public TeamPageHarness {
protected:
    void launchOnce() {
        if (launched)
            return;
        start("off");
        for (const auto& alert : alerts())
            alert->dismiss();
        launched = true;
    }
    template <typename Screen>
    std::shared_ptr<Screen> pushScreen(std::shared_ptr<Screen> screen) {
        launchOnce();
        screen->setHidesBottomBarWhenPushed(true);
        homeStack().pushViewController(screen, true);
        settle();
        return screen;
    }
    ViewControllerPtr top() { return homeStack().topViewController(); }
    // {"code", "msg"} for a scripted answer.
    static Value answer(const Value& code, const std::string& msg) {
        return Value::dictionary({{"code", code}, {"msg", msg}});
    }
    // The fields of the last request to the path; empty when none was sent.
    NameValueList sent(const std::string& path) {
        auto request = service().lastRequest(path);
        return request ? request->fields : NameValueList{};
    }
    // The member fields and then the request's own.
    static NameValueList memberFields(NameValueList own) {
        NameValueList fields{{"userId", "1001"}, {"accessToken", "tok"}};
        fields.insert(fields.end(), own.begin(), own.end());
        return fields;
    }
};
