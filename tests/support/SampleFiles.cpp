/*
 * Locates sample files under the bundle's resources and reads them as bytes or JSON. serve() takes
 * a named route list and scripts a fake service with each route's method, path and file body.
 */
#include "tests/support/SampleFiles.h"

#include <fstream>
#include <iterator>

#include "platform/foundation/Paths.h"
#include "tests/support/FakeWebService.h"

namespace sample_files {

std::string path(const std::string& relative) {
    return Bundle::resourcesDir() + "/samples/" + relative;
}

std::string text(const std::string& relative) {
    std::ifstream in(path(relative), std::ios::binary);
    // A stream that failed to open yields no characters, so an unreadable file reads as an empty
    // string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Value json(const std::string& relative) {
    return Value::parseJson(text(relative));
}

Value routes(const std::string& list) {
    return json("routes.d/" + list + ".json");
}

::testing::AssertionResult serve(FakeWebService& service, const std::string& list) {
    const Value all = routes(list);
    // A missing or unreadable list parses to something other than an array and fails here.
    if (!all.isArray())
        return ::testing::AssertionFailure() << "no route list " << list;
    for (const Value& route : all.items()) {
        const std::string body = text(route["file"].string());
        // An empty or unreadable file also fails here; routes scripted before the failing one stay
        // scripted.
        if (!Value::parseJson(body).isDictionary())
            return ::testing::AssertionFailure() << route["file"].string();
        // Every route answers status 200 with the file's bytes unchanged.
        service.answer(route["method"].string(), route["path"].string(), 200, body);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sample_files
