/*
 * Holds the club description string given to setContent; viewDidLoad copies it once into a
 * read-only text view, so later changes do not reach the screen.
 */
#pragma once

#include <string>

#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

// The club's description text, scrolling when it is long.
class ClubContentViewController : public ViewController {
public:
    std::string className() const override { return "ClubContentViewController"; }
    void viewDidLoad() override;

    const std::string& content() const { return m_content; }
    void setContent(const std::string& content) { m_content = content; }

private:
    friend class ClubContentViewControllerTestApi;

    std::string m_content;
    TextViewPtr m_textView;
};
