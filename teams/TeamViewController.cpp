#include "teams/TeamViewController.h"

#include "app/TabRootPlaceholder.h"

void TeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("战队");
    showTabRootPlaceholder(*this, "战队");
}
