#pragma once

#include "platform/ui/TabBarController.h"

// The window's root: five tabs, each a navigation stack over one subsystem's main
// screen. It sets the look of every navigation bar and of the tab bar, and lets
// the interface turn only for the video player.
class MainViewController : public TabBarController {
public:
    std::string className() const override { return "MainViewController"; }

    void viewDidLoad() override;
    void setSelectedIndex(int index) override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    // Orientation masks.
    static constexpr unsigned kPortrait = 2;
    static constexpr unsigned kPortraitAndLandscape = 26;

private:
    void addSubViewControllers();
    void setItems();
    // The selected tab's top screen is the video player.
    bool isShowingVideoPlayer() const;
};
