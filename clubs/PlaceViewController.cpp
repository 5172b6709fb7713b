#include "clubs/PlaceViewController.h"

void PlaceViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
}
