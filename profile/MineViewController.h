#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

// The root screen of the "我的" tab.
class MineViewController : public ViewController {
public:
    ~MineViewController() override;
    std::string className() const override { return "MineViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void observeOffline();
    void reloadTable();

    NotificationCenter::ObserverId m_offlineObserver = 0;
};
