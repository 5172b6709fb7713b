#include "events/EventDetailViewController.h"

void EventDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("赛事详情");
    view()->setBackgroundColor(Color::white());
}
