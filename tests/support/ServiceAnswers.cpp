/*
 * Builds answer bodies for the fake service, fetches the last request it received, names paged
 * list entries, and drains the main run loop without advancing time.
 */
#include "tests/support/ServiceAnswers.h"

#include "platform/foundation/RunLoop.h"

Value envelope(const Value& data) {
    return Value::dictionary({{"code", "1"}, {"msg", ""}, {"data", data}});
}

Value answer(const Value& code, const std::string& msg) {
    return Value::dictionary({{"code", code}, {"msg", msg}});
}

RecordedRequest lastRequest(FakeWebService& service, const std::string& method,
                            const std::string& path) {
    auto requests = service.requests(method, path);
    // requests() is copied, and its last element is the newest; with none, a default-constructed
    // request is returned.
    return requests.empty() ? RecordedRequest{} : requests.back();
}

void answerNow() {
    // settle(0) runs what is pending without moving the clock, so timed things such as toasts stay
    // up.
    RunLoop::main().settle(0);
}

std::string pagedName(const std::string& key, const std::string& page, const char* letter) {
    return key + "/p" + page + "-" + letter;
}

// For example, pageNames("k", 1, 2) gives k/p1-a, k/p1-b, k/p2-a and k/p2-b; first greater than
// last gives an empty list.
std::vector<std::string> pageNames(const std::string& key, int first, int last) {
    std::vector<std::string> out;
    for (int page = first; page <= last; ++page) {
        for (const char* letter : {"a", "b"})
            out.push_back(pagedName(key, std::to_string(page), letter));
    }
    return out;
}
