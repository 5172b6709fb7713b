#pragma once

#include <functional>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/widgets/MultiImagePicker.h"

// Photos for the member's album: JPEGs of quality 0.1 sent in one multipart POST
// to "/imgs/upload" with "userId" and "accessToken", one part per photo named
// "uploads[i]" / "uploads[i].jpg" in order, on a client of its own with raw answers.
class AlbumUpload {
public:
    static constexpr double kJpegQuality = 0.1;
    using Answered = std::function<void(const Value& answer)>;
    using Failed = std::function<void(const HttpError& error)>;

    // The picked pictures in pick order, each decoded and encoded in turn so that
    // only one decoded picture is held at a time; films and unreadable files are left out.
    static std::vector<Bytes> jpegsOf(const std::vector<PickedMediaInfo>& picked);
    static void send(std::vector<Bytes> jpegs, Answered answered, Failed failed);
    // "-2": the member signed in elsewhere; signs him out with its alert. True then.
    static bool signOutWhenElsewhere(const Value& answer);
};
