#pragma once

#include <string>

#include "tools/sample-service/SampleRoutes.h"

// A route's "select": {"parameter": "memberIds[]", "key": "memberId"} answers with
// the elements of the file's "data" list whose key has one of the values the
// request gives for the parameter, in the order asked, each once; the rest of the
// file as it is. One list of every sample member then answers any ids.
struct SampleSelection {
    std::string parameter;
    std::string key;

    // The body with its data selected; a body that is no JSON object is kept whole.
    std::string apply(const std::string& body, const SampleParameters& parameters) const;
};
