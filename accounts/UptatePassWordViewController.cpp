/*
 * Changes the signed-in member's password. The three secure fields share this screen as their
 * delegate, and each field's text is copied into m_current, m_new or m_confirm, chosen by its tag,
 * only when its editing ends. The sure button stays disabled until the confirm field is first
 * edited. A tap then ends editing so the last field's text is stored, checks the entries and posts
 * them with the member parameters. An accepted answer signs the member out locally.
 */
#include "accounts/UptatePassWordViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/Helper.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/SignOut.h"
#include "accounts/AccountForm.h"
#include "accounts/MemberTexts.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void UptatePassWordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("修改密码");
    view()->setBackgroundColor(AccountForm::securityPage());
    creatUI();
    createSureBtn();
}

void UptatePassWordViewController::touchesBegan() {
    view()->endEditing(true);
}

void UptatePassWordViewController::creatUI() {
    const double width = Window::screenSize().width;
    auto delegate = std::dynamic_pointer_cast<TextFieldDelegate>(shared_from_this());
    // Each row gives a field's top edge, placeholder and tag; the fields sit 55 apart.
    const struct {
        double y;
        const char* placeholder;
        int tag;
    } fields[] = {
        {10, "当前密码", kCurrentTag},
        {65, "新密码", kNewTag},
        {120, "确认密码", kConfirmTag},
    };
    for (const auto& entry : fields) {
        auto field = AccountForm::addBorderedField(*view(), {10, entry.y, width - 20, 45},
                                                   entry.placeholder, entry.tag);
        field->setSecureTextEntry(true);
        field->clearButtonMode = ClearButtonMode::Always;
        field->delegate = delegate;
        // Only the confirm field gets an editing-changed target, so typing in the other two never
        // enables the button.
        if (entry.tag != kConfirmTag) {
            continue;
        }
        auto weak = weakAs<UptatePassWordViewController>();
        field->addTarget(ControlEvent::EditingChanged,
                         whileAlive(weak, &UptatePassWordViewController::authenTfChange));
    }
}

void UptatePassWordViewController::createSureBtn() {
    const double width = Window::screenSize().width;
    m_sureButton = AccountForm::addWideButton(*view(), {10, 175, width - 20, 45}, "确定", 17,
                                              AccountForm::changeWaiting(), 3);
    m_sureButton->setEnabled(false);
    auto weak = weakAs<UptatePassWordViewController>();
    m_sureButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weak, &UptatePassWordViewController::sureTouch));
}

void UptatePassWordViewController::textFieldDidEndEditing(TextField& field) {
    // A tag outside the three constants is ignored.
    switch (field.tag()) {
        case kCurrentTag:
            m_current = field.text();
            break;
        case kNewTag:
            m_new = field.text();
            break;
        case kConfirmTag:
            m_confirm = field.text();
            break;
        default:
            break;
    }
}

void UptatePassWordViewController::authenTfChange() {
    // The button is enabled by any edit of the confirm field and is not disabled again here, even
    // if that field is emptied.
    m_sureButton->setBackgroundColor(AccountForm::changeReady());
    m_sureButton->setEnabled(true);
}

void UptatePassWordViewController::sureTouch() {
    // Ending editing first makes textFieldDidEndEditing store the field still being typed in;
    // without it a changed last entry would be compared with its old value.
    view()->endEditing(true);
    // "abc" against "abd" stops here with a hint and sends nothing.
    if (m_confirm != m_new) {
        OVUtils::showHint("输入密码不一致");
        return;
    }
    // A password the sign-in would refuse must not be set.
    if (!Helper::justPassword(m_new)) {
        OVUtils::showHint("请输入正确的密码!");
        return;
    }
    OVUtils::showHudWith(view());
    auto weak = weakAs<UptatePassWordViewController>();
    // The member parameters carry the current and new password; a transport error only hides the
    // spinner, with no hint.
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/me/passphrase/reset"),
        AccountRecord::memberParameters({{"oPassphrase", m_current}, {"nPassphrase", m_new}}), {},
        whileAlive(weak,
                   [](UptatePassWordViewController& self, const Bytes& bytes) {
                       OVUtils::hideHudWith(self.view());
                       self.changeAnswered(ResponseEnvelope::parse(bytes));
                   }),
        whileAlive(weak, [](UptatePassWordViewController& self,
                            const HttpError&) { OVUtils::hideHudWith(self.view()); }),
        this);
}

void UptatePassWordViewController::changeAnswered(const Value& answer) {
    // Every refusal shows the same hint, whatever the service's reason.
    if (!ResponseEnvelope::isSuccess(answer)) {
        OVUtils::showHint("密码错误");
        return;
    }
    OVUtils::showHint("修改成功");
    outBtn();
}

void UptatePassWordViewController::outBtn() {
    SignOut::local(*this);
}
