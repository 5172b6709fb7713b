#pragma once

#include "platform/foundation/Paths.h"
#include "tests/support/TestFolder.h"

// A fresh directory for one test, removed afterwards.
class TempDir : public TestFolder {
public:
    TempDir() : TestFolder("foundation") {}
};

// A temporary directory set as the application's home for one test.
class TempHome : public TempDir {
public:
    TempHome() { Paths::setHome(path()); }
};
