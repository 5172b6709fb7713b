#include "clubs/ClubImgViewController.h"

void ClubImgViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("图片详情");
    view()->setBackgroundColor(Color::white());
}
