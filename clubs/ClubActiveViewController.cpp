#include "clubs/ClubActiveViewController.h"

void ClubActiveViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部活动");
    view()->setBackgroundColor(Color::white());
}
