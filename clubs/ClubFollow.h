#pragma once

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace ClubFollow {

// For a signed-in member: follows the club when the star is unselected, else
// unfollows it, with the spinner on the screen's view. Only an answer with "code"
// "1" flips the star; an answer's "msg" shows as a toast. A late answer finds the
// screen or the star gone and does nothing.
void toggle(ViewController& screen, const std::string& clubId, const ButtonPtr& star);

}  // namespace ClubFollow
