#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// How far down a kit screen's content starts: below the navigation bar when the
// screen's view lies under a translucent one.
inline double imContentTop(ViewController& screen) {
    if (!screen.navigationController()) {
        return 0;
    }
    double top = NavigationBar::height - screen.view()->frame().origin.y;
    return top > 0 ? top : 0;
}
