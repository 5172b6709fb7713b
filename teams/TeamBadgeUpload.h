#pragma once

#include <functional>

#include "platform/foundation/Value.h"
#include "platform/net/HttpRequestManager.h"

// Sends a team's badge: a multipart POST of "teamId", "userId" and "accessToken"
// with the JPEG as the part "avatar" / "team.jpg", on a client of its own with
// raw answers and no spinner. The answer arrives parsed.
class TeamBadgeUpload {
public:
    using Answered = std::function<void(const Value& answer)>;
    using Failed = std::function<void(const HttpError& error)>;

    static void send(const Value& teamId, const Bytes& jpeg, Answered answered, Failed failed);
};
