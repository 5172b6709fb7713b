#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// One player's page, for the member id set before the push. Only its title and
// the id stand yet; the page itself comes with the players tab.
class PlayerDetailViewController : public ViewController {
public:
    std::string className() const override { return "PlayerDetailViewController"; }
    void viewDidLoad() override;

    const std::string& member() const { return m_member; }
    void setMember(const std::string& memberId) { m_member = memberId; }
    // "1" when opened from the friend list, which adds the friend actions.
    const std::string& fromBook() const { return m_fromBook; }
    void setFromBook(const std::string& fromBook) { m_fromBook = fromBook; }

private:
    std::string m_member;
    std::string m_fromBook;
};
