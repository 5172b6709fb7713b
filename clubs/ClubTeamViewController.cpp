#include "clubs/ClubTeamViewController.h"

void ClubTeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部战队");
    view()->setBackgroundColor(Color::white());
}
