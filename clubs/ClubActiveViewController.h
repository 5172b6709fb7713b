#pragma once

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

// The club's activities: nothing to list yet, so an empty picture.
class ClubActiveViewController : public ViewController {
public:
    std::string className() const override { return "ClubActiveViewController"; }
    void viewDidLoad() override;
    void noDataImageView();

private:
    friend class ClubActiveViewControllerTestApi;

    ImageViewPtr m_placeholder;
};
