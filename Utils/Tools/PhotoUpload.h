#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/HttpRequestManager.h"

// Sends one picture (a team badge, an avatar): a multipart POST of the fields
// with the JPEG as the file part "avatar", on a client of its own with raw
// answers and no spinner. On "1" `accepted` runs, then the answer's "msg" shows;
// "-2" signs the member out as signed in elsewhere; another code shows its "msg".
// `refused` runs for every answer but "1" and for a transport failure.
class PhotoUpload {
public:
    using Accepted = std::function<void(const Value& answer)>;
    using Refused = std::function<void()>;

    static void send(const std::string& path, const Value& fields, const std::string& fileName,
                     const Bytes& jpeg, Accepted accepted, Refused refused = {});
};
