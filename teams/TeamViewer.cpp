/*
 * Decides whether the signed-in member is a visitor, member or captain of a team by comparing
 * member ids as whole numbers. wholeNumber accepts text only when all of it parses as a long long,
 * so "7" and "007" both give 7, while "7a", " 7", "+7" and empty text give nothing.
 */
#include "teams/TeamViewer.h"

#include <charconv>
#include <optional>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/ResponseEnvelope.h"

namespace {

std::optional<long long> wholeNumber(const std::string& text) {
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

}  // namespace

TeamViewer classifyTeamViewer(const Value& members) {
    if (!AccountRecord::isSignedIn())
        return TeamViewer::Visitor;
    // A signed-in record whose id is not a whole number counts as a visitor.
    const auto self = wholeNumber(AccountRecord::text("memberId"));
    if (!self)
        return TeamViewer::Visitor;
    for (const auto& member : ResponseEnvelope::arrayOf(members).items()) {
        // The first entry with an equal id decides; an entry whose id does not parse gives
        // nullopt, which never equals the member's parsed id.
        if (wholeNumber(member["memberId"].text()) != self)
            continue;
        return member["isCaptain"].text() == "1" ? TeamViewer::Captain : TeamViewer::Member;
    }
    return TeamViewer::Visitor;
}
