/*
 * Declares the message screens' fixture. SetUp scripts the team requests, promotions and system
 * messages, and the static builders make their JSON entries. loads counts the GET requests the
 * fake service recorded for a path.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "tests/app/social/SocialHarness.h"

// The app signed in as 1001 with the message screens' answers scripted.
class MessagesHarness : public SocialHarness {
protected:
    void SetUp() override;

    static Value request(const Value& id, const std::string& title, const Value& read);
    static Value promotion(const std::string& name, const std::string& slug);
    static Value systemMessage(const std::string& title, const std::string& body);

    static LabelPtr labelShowing(const ViewPtr& view, const std::string& text);
    int loads(const std::string& path) {
        return static_cast<int>(service().requests("GET", path).size());
    }
};
