/*
 * Starts the base harness, opens the me tab and signs in, in that order, then stubs and looks up
 * service requests by putting "/v2" before the path, so tests pass paths like "/user/points".
 */
#include "tests/app/profile/ProfileScreenTest.h"

void ProfileScreenTest::SetUp() {
    AppHarness::SetUp();
    launcher.launchOn(kMeTab);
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
