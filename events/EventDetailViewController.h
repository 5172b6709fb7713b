#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// One event's page, for the event id set before the push. Only its title and the
// id stand yet; the page itself comes with the events tab.
class EventDetailViewController : public ViewController {
public:
    std::string className() const override { return "EventDetailViewController"; }
    void viewDidLoad() override;

    const std::string& eventId() const { return m_eventId; }
    void setEventId(const std::string& eventId) { m_eventId = eventId; }

private:
    std::string m_eventId;
};
