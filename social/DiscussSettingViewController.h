#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chatscreens/ImConversationSettingsScreen.h"

// "讨论组设置": the members of one discussion with their names and portraits from
// the service, adding friends to it, its own new-message and pin switches,
// clearing its history and quitting it.
class DiscussSettingViewController : public ImConversationSettingsScreen {
public:
    std::string className() const override { return "DiscussSettingViewController"; }

    const std::string& requestId() const { return m_requestId; }
    void setRequestId(const std::string& requestId) { m_requestId = requestId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void creatUI();
    void loadData();
    void quitBtn();
    void clearHistoryMessage();

    void onAddMemberTapped() override;
    void onNotifySwitchChanged() override;
    void onPinSwitchChanged(Switch& pinSwitch) override;
    void onClearHistoryTapped() override;

private:
    friend class DiscussSettingViewControllerTestApi;

    // The members of the load with this number; a later load's answers go first.
    void loadMembers(const std::vector<std::string>& memberIds, std::uint64_t load);

    std::string m_requestId;
    std::vector<std::string> m_memberIdList;
    // Numbers each load: only the latest one's answers show.
    std::uint64_t m_loads = 0;
};
