/*
 * Edits the member's ID card number: a numeric field, prefilled when a stored value exists, and a
 * submit button in the navigation bar. Submitting validates the number, posts it as cert_no, and
 * on a successful answer stores it, reports it through m_block and pops the screen.
 */
#include "accounts/CardIdViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/Helper.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "accounts/AccountForm.h"
#include "accounts/MemberTexts.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void CardIdViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    const double width = Window::screenSize().width;
    m_field = AccountForm::addBorderedField(*view(), {10, 10, width - 20, 40}, "请输入身份证号", 0);
    m_field->clearButtonMode = ClearButtonMode::WhileEditing;
    m_field->keyboardType = KeyboardType::NumberPad;
    if (auto known = MemberTexts::prefill("cardId")) {
        m_field->setText(*known);
        // Sets m_number as well, so submitting the unchanged prefilled text still validates and
        // posts it.
        textChange(*known);
    }

    auto weak = weakAs<CardIdViewController>();
    m_field->addTarget(ControlEvent::EditingChanged,
                       whileAlive(weak, [](CardIdViewController& self) {
                           self.textChange(self.m_field->text());
                       }));
    auto submit = AccountForm::makeBarSubmitButton();
    submit->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, &CardIdViewController::commitBtn));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(submit));
    setTitle("身份证号");
}

void CardIdViewController::textChange(const std::string& text) {
    m_number = text;
}

void CardIdViewController::commitBtn() {
    // None means the field was never prefilled or edited; the screen just closes without a
    // request. A cleared field holds "" and goes on to validation.
    if (!m_number) {
        if (NavigationController* navigation = navigationController()) {
            navigation->popViewController(true);
        }
        return;
    }
    if (!Helper::validateIDCardNumber(*m_number)) {
        AccountForm::showAlert("请输入正确的身份证号");
        return;
    }
    // The number is captured by value so the answer saves it as sent even if the field changes
    // meanwhile; transport errors are dropped.
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/user/update"),
        AccountRecord::memberParameters({{"field", "cert_no"}, {"value", *m_number}}), {},
        whileAlive(weakAs<CardIdViewController>(),
                   [number = *m_number](CardIdViewController& self, const Bytes& bytes) {
                       self.updateAnswered(ResponseEnvelope::parse(bytes), number);
                   }),
        [](const HttpError&) {}, this);
}

void CardIdViewController::updateAnswered(const Value& answer, const std::string& number) {
    // A failed answer leaves the screen open and the stored value untouched.
    if (!ResponseEnvelope::isSuccess(answer)) {
        return;
    }
    OVUtils::setPlistWithObject(number, "cardId");
    if (m_block) {
        m_block(number);
    }
    if (NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}
