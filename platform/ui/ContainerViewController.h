#pragma once

#include "platform/ui/ViewController.h"

// A screen that shows one of its children at a time (a navigation stack's top, the
// selected tab): its appearance calls and its rotation questions go to that child.
class ContainerViewController : public ViewController {
public:
    // The child on show, or none.
    virtual ViewControllerPtr shownChild() const = 0;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
};
