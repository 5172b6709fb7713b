/*
 * Posts the picture through OVUtils and reads the answer's code through ResponseEnvelope to choose
 * which callbacks and messages follow.
 */
#include "Utils/Tools/PhotoUpload.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/SignOut.h"

void PhotoUpload::send(const std::string& path, const Value& fields, const std::string& fileName,
                       const Bytes& jpeg, Accepted accepted, Refused refused) {
    OVUtils::postDataWithUrl(
        OVUtils::RequestOptions::quiet().withFileParts([jpeg, fileName](MultipartFormData& form) {
            form.appendFile(jpeg, "avatar", fileName, "image/jpeg");
        }),
        AppConfig::apiURL(path), fields,
        [accepted, refused](const Bytes& bytes) {
            const Value answer = ResponseEnvelope::parse(bytes);
            const std::string code = ResponseEnvelope::code(answer);
            // Only "1" counts as accepted; every other code, "-2" included, runs refused first.
            if (code == "1") {
                if (accepted)
                    accepted(answer);
            } else if (refused) {
                refused();
            }
            // "-2" signs out and returns before the hint, so its msg never shows, while every
            // other code, "1" included, shows its msg.
            if (code == "-2") {
                SignOut::otherDevice();
                return;
            }
            OVUtils::showHint(ResponseEnvelope::msg(answer));
        },
        [refused](const HttpError&) {
            // A transport failure runs refused and shows no hint.
            if (refused)
                refused();
        });
}
