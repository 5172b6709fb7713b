#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// One event, for the event id set before the push.
class EventDetailViewController : public ViewController {
public:
    std::string className() const override { return "EventDetailViewController"; }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("赛事详情");
        view()->setBackgroundColor(Color::white());
    }

    const std::string& eventId() const { return m_eventId; }
    void setEventId(const std::string& eventId) { m_eventId = eventId; }

private:
    std::string m_eventId;
};
