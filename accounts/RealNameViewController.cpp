/*
 * Shows the real-name verification form, with a name field and an identity-number field prefilled
 * from the member record. Both fields report edits through textChange, which files the text by tag
 * into an optional name or number. commitBtn requires both values to have been set, then posts
 * them with the member parameters. A successful answer records the name and the auth state, tells
 * the opener's callback and pops the screen.
 */
#include "accounts/RealNameViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "accounts/AccountForm.h"
#include "accounts/MemberTexts.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void RealNameViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    creatUI();
    setTitle("实名认证");
}

void RealNameViewController::creatUI() {
    const double width = Window::screenSize().width;
    auto weak = weakAs<RealNameViewController>();
    using FieldMember = std::shared_ptr<TextField> RealNameViewController::*;
    // A pointer to member lets one helper build either field, and the edit handler later reads the
    // field back through the live screen instead of capturing it.
    auto addField = [&](FieldMember member, const Rect& frame, const std::string& placeholder,
                        int tag, const char* recordKey) {
        auto& field = this->*member;
        field = AccountForm::addBorderedField(*view(), frame, placeholder, tag);
        field->clearButtonMode = ClearButtonMode::WhileEditing;
        // What the record already knows counts as entered.
        if (auto known = MemberTexts::prefill(recordKey)) {
            field->setText(*known);
            // Passing the tag makes a prefilled value count as entered, just like a typed one.
            textChange(tag, *known);
        }
        field->addTarget(ControlEvent::EditingChanged,
                         whileAlive(weak, [member](RealNameViewController& self) {
                             const TextField& changed = *(self.*member);
                             self.textChange(changed.tag(), changed.text());
                         }));
    };
    addField(&RealNameViewController::m_nameField, {10, 10, width - 20, 40}, "请输入真实姓名",
             kNameTag, "realName");
    addField(&RealNameViewController::m_numberField, {10, 60, width - 20, 40}, "请输入身份证号",
             kNumberTag, "cardId");
    m_numberField->keyboardType = KeyboardType::NumberPad;

    auto submit = AccountForm::makeBarSubmitButton();
    submit->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, &RealNameViewController::commitBtn));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(submit));
}

void RealNameViewController::textChange(int tag, const std::string& text) {
    if (tag == kNameTag) {
        m_name = text;
    } else {
        m_number = text;
    }
}

void RealNameViewController::commitBtn() {
    view()->endEditing(true);
    // Only a field never edited has no value: one edited down to nothing is sent empty.
    const std::optional<std::string> name = m_name;
    if (!name) {
        OVUtils::showHint("请输入姓名");
        return;
    }
    const std::optional<std::string> number = m_number;
    if (!number) {
        OVUtils::showHint("请输入身份证号");
        return;
    }
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/me/auth"),
        AccountRecord::memberParameters({{"certNo", *number}, {"fullname", *name}}), {},
        whileAlive(weakAs<RealNameViewController>(),
                   [name = *name](RealNameViewController& self, const Bytes& bytes) {
                       self.verificationAnswered(ResponseEnvelope::parse(bytes), name);
                   }),
        [](const HttpError&) {}, this);
}

void RealNameViewController::verificationAnswered(const Value& answer, const std::string& name) {
    if (!ResponseEnvelope::isSuccess(answer)) {
        OVUtils::showHint("实名认证失败");
        return;
    }
    // The result of the record update is discarded; the callback and the pop happen either way.
    static_cast<void>(
        AccountRecord::update({{"realName", Value(name)}, {"authState", Value("1")}}));
    OVUtils::showHint("认证成功");
    // The callback is optional; an opener that set none just sees the screen pop.
    if (m_block) {
        m_block(name);
    }
    if (NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}
