#include "tests/app/social/MessagesHarness.h"

#include <functional>

#include "platform/widgets/ProgressHud.h"

void MessagesHarness::SetUp() {
    MyTeamsHarness::SetUp();
    service().answerJson(
        "GET", "/v2/teamRequests",
        envelopeOf(Value::array({request("501", "熊猫战队", "0"), request(502, "白虎战队", "1")})));
    service().answerJson("GET", "/v2/promos",
                         envelopeOf(Value::array({promotion("夏日联赛", "http://127.0.0.1:1/a"),
                                                  promotion("校园杯", "http://127.0.0.1:1/b")})));
    service().answerJson("GET", "/v2/my/messages",
                         envelopeOf(Value::array({systemMessage("报名成功", "已报名"),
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
    return Value::dictionary({{"promoId", "7"},
                              {"promoName", name},
                              {"promoDesc", name + "说明"},
                              {"promoThumbnail", ""},
                              {"promoSlug", slug}});
}

Value MessagesHarness::systemMessage(const std::string& title, const std::string& body) {
    return Value::dictionary({{"msgTitle", title}, {"msgBody", body}});
}

Value MessagesHarness::envelopeOf(const Value& items) {
    return Value::dictionary({{"code", "1"}, {"msg", ""}, {"data", items}});
}

std::vector<LabelPtr> MessagesHarness::labelsUnder(const ViewPtr& view) {
    std::vector<LabelPtr> labels;
    std::function<void(const ViewPtr&)> walk = [&](const ViewPtr& each) {
        if (auto label = std::dynamic_pointer_cast<Label>(each))
            labels.push_back(label);
        for (const auto& child : each->subviews())
            walk(child);
    };
    if (view)
        walk(view);
    return labels;
}

LabelPtr MessagesHarness::labelShowing(const ViewPtr& view, const std::string& text) {
    for (const auto& label : labelsUnder(view))
        if (label->text() == text)
            return label;
    return nullptr;
}

bool MessagesHarness::spinnerShowing(ViewController& screen) {
    for (const auto& hud : ProgressHud::allHUDsForView(screen.view()))
        if (hud->isShown())
            return true;
    return false;
}
