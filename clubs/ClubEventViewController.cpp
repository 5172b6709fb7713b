#include "clubs/ClubEventViewController.h"

void ClubEventViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部赛事");
    view()->setBackgroundColor(Color::white());
}
