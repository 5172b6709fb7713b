#include "social/PlayerViewController.h"

#include "Utils/Tools/TabRootPlaceholder.h"

void PlayerViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("玩家");
    showTabRootPlaceholder(*this, "玩家");
}
