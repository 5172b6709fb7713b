#include "events/EventViewController.h"

#include "Utils/Tools/TabRootPlaceholder.h"

void EventViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("赛事");
    showTabRootPlaceholder(*this, "赛事");
}
