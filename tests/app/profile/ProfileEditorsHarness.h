#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "platform/ui/NavigationController.h"
#include "profile/EditViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// Profile screens pushed on the home stack of a launched app, for a signed-in
// member 1001 whose record holds the profile texts.
class ProfileEditorsHarness : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
    }

    // The member's record: the sign-in keys and an avatar, then the given keys.
    void signInWith(const AccountRecord::Entries& extra = {}) {
        AccountRecord::Entries entries{{"avatar", "http://a/1.jpg"}};
        entries.insert(entries.end(), extra.begin(), extra.end());
        signInAs("1001", entries);
    }
    template <typename Screen>
    std::shared_ptr<Screen> pushScreen(std::shared_ptr<Screen> screen) {
        launcher.startOnce("off");
        return pushAndSettle(*this, homeStack(), screen);
    }
    // The member's profile editor, pushed on the home stack.
    std::shared_ptr<EditViewController> openEditor() {
        return pushScreen(makeScreen<EditViewController>());
    }
    NavigationController& homeStack() { return launcher.homeStack(); }
    ViewControllerPtr top() { return homeStack().topViewController(); }
    void tapView(const ViewPtr& view) { ::tapView(*this, view); }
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

    TabLauncher launcher{*this};
};
