#include "profile/MySelfViewController.h"

void MySelfViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
}
