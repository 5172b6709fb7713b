/*
 * Sends the badge upload. The form carries the account's member parameters plus the team id as
 * fields, and the JPEG as one file part. Each callback, when set, receives the parsed answer or
 * the error.
 */
#include "teams/TeamBadgeUpload.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ResponseEnvelope.h"

void TeamBadgeUpload::send(const Value& teamId, const Bytes& jpeg, Answered answered,
                           Failed failed) {
    auto manager = HttpRequestManager::manager();
    // Raw answers arrive as bytes, which the success handler parses itself with
    // ResponseEnvelope::parse.
    manager->responseSerialization = ResponseSerialization::Raw;
    const Value parameters = AccountRecord::memberParameters({{"teamId", teamId.description()}});
    manager->POST(
        AppConfig::apiURL("/me/teams/avatar"), parameters,
        [jpeg](MultipartFormData& form) {
            form.appendFile(jpeg, "avatar", "team.jpg", "image/jpeg");
        },
        [answered](const Value& answer) {
            // Either callback may be empty, and an empty one is simply skipped.
            if (answered)
                answered(ResponseEnvelope::parse(answer.bytes()));
        },
        [failed](const HttpError& error) {
            if (failed)
                failed(error);
        });
}
