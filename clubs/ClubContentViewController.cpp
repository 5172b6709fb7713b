#include "clubs/ClubContentViewController.h"

void ClubContentViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部介绍");
    view()->setBackgroundColor(Color::white());
}
