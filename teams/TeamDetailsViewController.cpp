#include "teams/TeamDetailsViewController.h"

void TeamDetailsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(0xE6, 0xEC, 0xEF));
}
