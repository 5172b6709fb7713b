#pragma once

#include "platform/ui/ViewController.h"

// The full-screen player of an event's films. The tab shell lets the interface
// turn only while this screen (or a subclass) tops the selected tab.
class VideoPlayViewController : public ViewController {
public:
    std::string className() const override { return "VideoPlayViewController"; }
};
