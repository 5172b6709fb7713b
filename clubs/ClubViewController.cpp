#include "clubs/ClubViewController.h"

#include "app/TabRootPlaceholder.h"

void ClubViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("首页");
    showTabRootPlaceholder(*this, "首页");
}
