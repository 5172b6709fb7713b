#include "accounts/LoginViewController.h"

void LoginViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("登录");
}
