/*
 * Keeps only the requested elements of a JSON answer's "data" list: it parses the body, and for
 * each distinct value given for the parameter, in the request's order, it takes the first element
 * whose key's text equals that value.
 */
#include "tools/sample-service/SampleSelection.h"

#include <set>

#include "platform/foundation/Value.h"

std::string SampleSelection::apply(const std::string& body,
                                   const SampleParameters& parameters) const {
    Value answer = Value::parseJson(body);
    // Anything other than an object with a "data" array comes back byte for byte.
    if (!answer.isDictionary() || !answer["data"].isArray()) {
        return body;
    }
    const Value all = answer["data"];
    Value chosen = Value::array();
    std::set<std::string> given;
    // A multimap keeps equal keys in insertion order, so values come out in the order they were
    // added to the parameters.
    const auto [first, last] = parameters.equal_range(parameter);
    for (auto asked = first; asked != last; ++asked) {
        // A repeated value is answered once: ids=3&ids=3 yields one element.
        if (!given.insert(asked->second).second) {
            continue;
        }
        for (const Value& element : all.items()) {
            // Only the first element that matches is taken. A value with no match adds nothing,
            // and a request without the parameter gets an empty list.
            if (element[key].text() == asked->second) {
                chosen.append(element);
                break;
            }
        }
    }
    answer.set("data", chosen);
    // The rest of the object is kept, but the whole body is written out again by toJson rather
    // than copied as text.
    return answer.toJson();
}
