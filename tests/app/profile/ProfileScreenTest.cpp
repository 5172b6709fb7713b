#include "tests/app/profile/ProfileScreenTest.h"

void ProfileScreenTest::SetUp() {
    AccountScreenTest::SetUp();
    signIn();
}

void ProfileScreenTest::answerGet(const std::string& path, const Value& json) {
    service().answerJson("GET", "/v2" + path, json);
}

void ProfileScreenTest::answerPost(const std::string& path, const Value& json) {
    service().answerJson("POST", "/v2" + path, json);
}

std::vector<RecordedRequest> ProfileScreenTest::sent(const std::string& method,
                                                     const std::string& path) {
    return service().requests(method, "/v2" + path);
}

std::vector<std::string> ProfileScreenTest::labelTexts(const ViewPtr& view) {
    std::vector<std::string> texts;
    if (auto label = std::dynamic_pointer_cast<Label>(view))
        texts.push_back(label->text());
    for (const auto& sub : view->subviews()) {
        auto under = labelTexts(sub);
        texts.insert(texts.end(), under.begin(), under.end());
    }
    return texts;
}
