#pragma once

#include "tests/app/clubs/HomeHarness.h"

// Cases of the home tab's root screen.
class HomeScreenTest : public HomeHarness {};
