#include "clubs/ClubMembersViewController.h"

void ClubMembersViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部成员");
    view()->setBackgroundColor(Color::white());
}
