#include "social/PlayerViewController.h"

#include "app/TabRootPlaceholder.h"

void PlayerViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("玩家");
    showTabRootPlaceholder(*this, "玩家");
}
