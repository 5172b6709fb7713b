/*
 * Turns picked media into JPEG bytes, posts them as one multipart upload with the member's
 * parameters, and checks an answer for the code meaning the member signed in elsewhere.
 */
#include "profile/AlbumUpload.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/SignOut.h"

std::vector<Bytes> AlbumUpload::jpegsOf(const std::vector<PickedMediaInfo>& picked) {
    std::vector<Bytes> jpegs;
    jpegs.reserve(picked.size());
    for (const auto& info : picked) {
        // Entries without an original image are skipped, so the result can be shorter than picked.
        if (auto image = info.originalImage())
            jpegs.push_back(image->jpegBytes(kJpegQuality));
    }
    return jpegs;
}

void AlbumUpload::send(std::vector<Bytes> jpegs, Answered answered, Failed failed) {
    OVUtils::postDataWithUrl(
        OVUtils::RequestOptions::quiet().withFileParts(
            [jpegs = std::move(jpegs)](MultipartFormData& form) {
                // Parts are numbered by position: three photos give "uploads[0]" to "uploads[2]",
                // with file names such as "uploads[0].jpg".
                for (std::size_t i = 0; i < jpegs.size(); ++i) {
                    const std::string part = "uploads[" + std::to_string(i) + "]";
                    form.appendFile(jpegs[i], part, part + ".jpg", "image/jpeg");
                }
            }),
        AppConfig::apiURL("/imgs/upload"), AccountRecord::memberParameters(),
        [answered](const Bytes& answer) {
            // Either callback may be empty; the answer is parsed before it is passed on.
            if (answered)
                answered(ResponseEnvelope::parse(answer));
        },
        [failed](const HttpError& error) {
            if (failed)
                failed(error);
        });
}

bool AlbumUpload::signOutWhenElsewhere(const Value& answer) {
    if (ResponseEnvelope::code(answer) != "-2")
        return false;
    SignOut::otherDevice();
    return true;
}
