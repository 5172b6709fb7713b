/*
 * Scripts the three message lists the screens load and builds their entries. Each list holds two
 * items, and the team requests give ids and read flags both as strings and as numbers.
 */
#include "tests/app/social/MessagesHarness.h"

void MessagesHarness::SetUp() {
    SocialHarness::SetUp();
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

Value MessagesHarness::request(const Value& id, const std::string& title, const Value& read) {
    return Value::dictionary({{"requestId", id},
                              {"requestTitle", title},
                              {"thumbnailUrl", "http://127.0.0.1:1/p" + id.text() + ".png"},
                              {"read", read},
                              {"requestDate", "2026-12-12 20:15:00"}});
}

Value MessagesHarness::promotion(const std::string& name, const std::string& slug) {
    // Every promotion shares id "7" and an empty thumbnail; only the name, the description (the
    // name followed by 说明) and the slug differ.
    return Value::dictionary({{"promoId", "7"},
                              {"promoName", name},
                              {"promoDesc", name + "说明"},
                              {"promoThumbnail", ""},
                              {"promoSlug", slug}});
}

Value MessagesHarness::systemMessage(const std::string& title, const std::string& body) {
    return Value::dictionary({{"msgTitle", title}, {"msgBody", body}});
}

LabelPtr MessagesHarness::labelShowing(const ViewPtr& view, const std::string& text) {
    // Returns the first label under the view whose text matches exactly, or null when none does.
    for (const auto& label : labelsUnder(view))
        if (label->text() == text)
            return label;
    return nullptr;
}
