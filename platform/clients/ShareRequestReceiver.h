#pragma once

#include "platform/clients/ShareMessages.h"

// Receives what the social app sends back through a URL that opened the app.
class ShareRequestReceiver {
public:
    virtual ~ShareRequestReceiver() = default;
    virtual void onShareRequest(const ShareRequest&) {}
    virtual void onShareResponse(const ShareResponse&) {}
};
