#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "tests/app/teams/MyTeamsHarness.h"

// The app signed in as 1001 with the message screens' answers scripted.
class MessagesHarness : public MyTeamsHarness {
protected:
    void SetUp() override;

    static Value request(const Value& id, const std::string& title, const Value& read);
    static Value promotion(const std::string& name, const std::string& slug);
    static Value systemMessage(const std::string& title, const std::string& body);
    static Value envelopeOf(const Value& items);

    // The labels under the view, in tree order.
    static std::vector<LabelPtr> labelsUnder(const ViewPtr& view);
    static LabelPtr labelShowing(const ViewPtr& view, const std::string& text);
    static bool spinnerShowing(ViewController& screen);
    int loads(const std::string& path) {
        return static_cast<int>(service().requests("GET", path).size());
    }
};
