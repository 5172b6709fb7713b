#include "events/EventViewController.h"

#include "app/TabRootPlaceholder.h"

void EventViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("赛事");
    showTabRootPlaceholder(*this, "赛事");
}
