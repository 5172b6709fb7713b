/*
 * Runs each appearance callback on the container first, then forwards it to the shown child. The
 * child's begin and end appearance calls therefore follow the container's; with no child on show,
 * nothing is forwarded. Rotation questions go to the shown child when there is one, and otherwise
 * to the base class.
 */
#include "platform/ui/ContainerViewController.h"

void ContainerViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto child = shownChild())
        child->beginAppearance(true, animated);
}

void ContainerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (auto child = shownChild())
        child->endAppearance();
}

void ContainerViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (auto child = shownChild())
        child->beginAppearance(false, animated);
}

void ContainerViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    if (auto child = shownChild())
        child->endAppearance();
}

bool ContainerViewController::shouldAutorotate() const {
    auto child = shownChild();
    return child ? child->shouldAutorotate() : ViewController::shouldAutorotate();
}

unsigned ContainerViewController::supportedInterfaceOrientations() const {
    auto child = shownChild();
    return child ? child->supportedInterfaceOrientations()
                 : ViewController::supportedInterfaceOrientations();
}
