#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Value.h"

class FakeWebService;

// The sample service's files in the bundle: answers, route lists, pictures and films.
namespace sample_files {

// The file's path, relative to the samples folder ("routes.d/home.json").
std::string path(const std::string& relative);
// The file's bytes; empty when it cannot be read.
std::string text(const std::string& relative);
Value json(const std::string& relative);
// A route list of routes.d by its name ("accounts").
Value routes(const std::string& list);
// Scripts the service with every route of the list, each answering its file as it is;
// fails when a file is not a JSON dictionary.
::testing::AssertionResult serve(FakeWebService& service, const std::string& list);

}  // namespace sample_files
