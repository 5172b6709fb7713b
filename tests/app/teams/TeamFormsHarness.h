#pragma once

#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"
#include "tests/app/teams/TeamPageHarness.h"

// Team screens pushed straight onto the home stack of a launched app.
class TeamFormsHarness : public TeamPageHarness {
protected:
    template <typename Screen>
    std::shared_ptr<Screen> pushScreen(std::shared_ptr<Screen> screen) {
        launcher.startOnce("off");
        return pushAndSettle(*this, homeStack(), screen);
    }
    ViewControllerPtr top() { return homeStack().topViewController(); }
    // The fields of the last request to the path; empty when none was sent.
    NameValueList sent(const std::string& path) {
        auto request = service().lastRequest(path);
        return request ? request->fields : NameValueList{};
    }
};
