#pragma once

#include "platform/foundation/NotificationCenter.h"

// While it lives, each time the kit could not store messages (a full disk) the
// member is told so in front of whatever screen is up: one for the app, so the
// toast shows once whichever and however many chat screens are loaded.
class ImStoreFullToast {
public:
    static constexpr const char* kText = "存储空间不足，新消息暂未保存";

    ImStoreFullToast();
    ~ImStoreFullToast();
    ImStoreFullToast(const ImStoreFullToast&) = delete;
    ImStoreFullToast& operator=(const ImStoreFullToast&) = delete;

private:
    NotificationCenter::ObserverId m_observer = 0;
};
