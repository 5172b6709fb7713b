#pragma once

#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Value.h"
#include "platform/services/LocationManager.h"
#include "tests/support/AppHarness.h"

// A prepared app past its guide pages, placed in Shanghai, whose home screen
// answers with these clubs, no slides and the province of Shanghai. Launching is
// left to the caller, which may answer more first.
inline void setUpHomeInShanghai(RunningApp& app, const Value& clubsAround = Value::array()) {
    app.setUp();
    OVUtils::setObject(Value(Bundle::version()), "version");
    LocationManager::simulate("31.230416,121.473701");
    app.service().answerJson("GET", "/v2/clubs/around", clubsAround);
    app.service().answerJson("GET", "/v2/slides", Value::array());
    app.service().answerJson("POST", "/v2/province",
                             Value::dictionary({{"province", "上海"}, {"city", "上海市"}}));
}
