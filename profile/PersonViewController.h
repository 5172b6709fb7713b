#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// A member's page, not yet filled: one line of text.
class PersonViewController : public ViewController {
public:
    std::string className() const override { return "PersonViewController"; }
    void viewDidLoad() override;

    const std::string& personID() const { return m_personID; }
    void setPersonID(const std::string& personID) { m_personID = personID; }

private:
    std::string m_personID;
};
