#pragma once

#include <memory>
#include <string>

#include "clubs/ClubDetailsViewController.h"
#include "tests/app/clubs/HomeScreenTest.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/ViewTree.h"

// The app on the home tab with a club page pushed on the home stack.
class ClubDetailTest : public HomeScreenTest {
protected:
    // A full club record: Shanghai place, three photos, eight members, share data.
    static Value clubRecord();
    static Value photos(int count);
    static Value members(int count);

    // Scripts "/v2/clubs/<id>" with the record as "data" and launches the home tab.
    void startWith(const Value& record, const std::string& id = "1024");
    // Pushes a new club page for the id and lets its load land.
    std::shared_ptr<ClubDetailsViewController> openClub(const Value& id = Value("1024"));
    std::shared_ptr<ClubDetailsViewController> startAndOpen(const Value& record);
};
