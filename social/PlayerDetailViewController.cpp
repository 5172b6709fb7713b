#include "social/PlayerDetailViewController.h"

void PlayerDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("玩家详情");
    view()->setBackgroundColor(Color::white());
}
