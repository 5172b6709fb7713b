/*
 * Launches the app on the me tab and signs in before each test. The helpers add "/v2" in front of
 * service paths, so tests write paths as "/user/points".
 */
#include "tests/app/profile/ProfileScreenHarness.h"

void ProfileScreenHarness::SetUp() {
    AppHarness::SetUp();
    launcher.launchOn(kMeTab);
    signIn();
}

void ProfileScreenHarness::answerGet(const std::string& path, const Value& json) {
    service().answerJson("GET", "/v2" + path, json);
}

void ProfileScreenHarness::answerPost(const std::string& path, const Value& json) {
    service().answerJson("POST", "/v2" + path, json);
}

std::vector<RecordedRequest> ProfileScreenHarness::sent(const std::string& method,
                                                        const std::string& path) {
    return service().requests(method, "/v2" + path);
}
