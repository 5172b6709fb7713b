#pragma once

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

// The club's events: nothing to list yet, so an empty picture.
class ClubEventViewController : public ViewController {
public:
    std::string className() const override { return "ClubEventViewController"; }
    void viewDidLoad() override;
    void noDataImageView();

private:
    friend class ClubEventViewControllerTestApi;

    ImageViewPtr m_placeholder;
};
