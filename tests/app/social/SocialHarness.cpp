/*
 * Holds the social harness's canned data and user-like input. It writes the account record and the
 * friend list for the friend screens, stubs the message screens' three lists, builds single list
 * entries, and swipes, retypes and finds labels through the driver. The builders return plain
 * Value dictionaries, which callers wrap with envelope() before answering.
 */
#include "tests/app/social/SocialHarness.h"

#include "Utils/Tools/AccountRecord.h"
#include "tests/app/social/FriendAnswers.h"

void SocialHarness::answerFriendScreens() {
    // Writes the whole account record for member 1001 with the token "tok", the ids the social
    // tests check in their requests.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}, {"name", "阿强"}}));
    answerFriends(envelope(friends()));
}

// Short-circuits, so no tap is tried when the swipe fails.
bool SocialHarness::swipeAndPress(int row, int section, const std::string& title) {
    return driver().swipeRow(row, section) && tap(title);
}

bool SocialHarness::retype(const SearchBar& bar, const std::string& text) {
    if (!focus(bar.placeholder()))
        return false;
    // Deletes one key at a time. If a deletion leaves the text unchanged, it returns false instead
    // of looping forever.
    while (!bar.text().empty()) {
        const std::string before = bar.text();
        window()->deleteBackward();
        // Runs pending work so the deletion reaches the bar's text before the comparison.
        runPending();
        if (bar.text() == before)
            return false;
    }
    return type(text);
}

void SocialHarness::answerMessageScreens() {
    service().answerJson(
        "GET", "/v2/teamRequests",
        envelope(Value::array({request("501", "熊猫战队", "0"), request(502, "白虎战队", "1")})));
    service().answerJson("GET", "/v2/promos",
                         envelope(Value::array({promotion("夏日联赛", "http://127.0.0.1:1/a"),
                                                promotion("校园杯", "http://127.0.0.1:1/b")})));
    service().answerJson("GET", "/v2/my/messages",
                         envelope(Value::array({systemMessage("报名成功", "已报名"),
                                                systemMessage("积分到账", "十积分")})));
}

Value SocialHarness::request(const Value& id, const std::string& title, const Value& read) {
    return Value::dictionary({{"requestId", id},
                              {"requestTitle", title},
                              {"thumbnailUrl", "http://127.0.0.1:1/p" + id.text() + ".png"},
                              {"read", read},
                              {"requestDate", "2026-12-12 20:15:00"}});
}

Value SocialHarness::promotion(const std::string& name, const std::string& slug) {
    // Every promotion shares promoId "7" and an empty thumbnail; only the name, description and
    // slug differ.
    return Value::dictionary({{"promoId", "7"},
                              {"promoName", name},
                              {"promoDesc", name + "说明"},
                              {"promoThumbnail", ""},
                              {"promoSlug", slug}});
}

Value SocialHarness::systemMessage(const std::string& title, const std::string& body) {
    return Value::dictionary({{"msgTitle", title}, {"msgBody", body}});
}

// Returns the first label under the view whose text matches exactly, or null when there is none.
LabelPtr SocialHarness::labelShowing(const ViewPtr& view, const std::string& text) {
    for (const auto& label : labelsUnder(view))
        if (label->text() == text)
            return label;
    return nullptr;
}
