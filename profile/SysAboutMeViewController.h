#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// "关于我们": the app's icon, its version and the notice of ownership.
class SysAboutMeViewController : public ViewController {
public:
    static constexpr const char* kOwnershipNotice = "Copyright © Zantor电竞. All Rights Reserved.";

    std::string className() const override { return "SysAboutMeViewController"; }
    void viewDidLoad() override;
    void creatUI();

private:
    friend class SysAboutMeViewControllerTestApi;

    LabelPtr m_version;
};
