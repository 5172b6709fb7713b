#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The club's description text.
class ClubContentViewController : public ViewController {
public:
    std::string className() const override { return "ClubContentViewController"; }
    void viewDidLoad() override;

    const std::string& content() const { return m_content; }
    void setContent(const std::string& content) { m_content = content; }

private:
    std::string m_content;
};
