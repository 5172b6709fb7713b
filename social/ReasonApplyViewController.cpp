/*
 * Builds a bordered text view prefilled with a greeting that names the signed-in account, plus a
 * "发送" bar button. Edits reach m_message through textViewDidChange, and commitBtn posts m_message
 * with m_memberId as a friend request. On either success code the owner's block gets "YES" and the
 * screen pops itself.
 */
#include "social/ReasonApplyViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void ReasonApplyViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    creatUI();
    setTitle("申请理由");
}

void ReasonApplyViewController::creatUI() {
    m_textView = make<TextView>(Rect{10, 10, Window::screenSize().width - 20, 80});
    m_textView->setEditable(true);
    m_textView->setFont(Font::system(15));
    m_textView->setBackgroundColor(Color::white());
    m_textView->setTextAlignment(TextAlignment::Left);
    m_textView->setCornerRadius(1);
    m_textView->setBorderWidth(1);
    m_textView->setBorderColor(Color::rgb(221, 221, 221));
    m_textView->setClipsToBounds(true);
    m_textView->setContentInset({0, 5, 0, -5});
    // m_message is set here as well as in the view, so the greeting is sent as it is if the user
    // never edits it.
    m_message = "我是" + AccountRecord::text("name") + ",想加你好友!";
    m_textView->setText(m_message);
    m_textView->delegate = as<ReasonApplyViewController>();
    view()->addSubview(m_textView);

    auto send = make<Button>(Rect{0, 0, 50, 25});
    send->setTitle("发送");
    send->setTitleFont(Font::system(16));
    send->setTitleEdgeInsets({0, 10, 0, -10});
    send->setBackgroundColor(Color::clear());
    send->setCornerRadius(3);
    // The button holds the screen only weakly, through weakAs.
    send->addTarget(ControlEvent::TouchUpInside, whileAlive(weakAs<ReasonApplyViewController>(),
                                                            &ReasonApplyViewController::commitBtn));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(send));
}

void ReasonApplyViewController::textViewDidChange(TextView& textView) {
    m_message = textView.text();
}

void ReasonApplyViewController::touchesBegan() {
    view()->endEditing(true);
}

// The block runs before the pop, while this screen is still on the stack.
void ReasonApplyViewController::selected() {
    if (m_isSelectBlock)
        m_isSelectBlock("YES");
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}

void ReasonApplyViewController::commitBtn() {
    view()->endEditing(true);
    // A cleared text or a member id that was never set stops here, before any network call.
    if (m_message.empty() || m_memberId.empty()) {
        OVUtils::showHint("申请失败,请稍后再试");
        return;
    }
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/me/friends/requests"),
        AccountRecord::memberParameters({{"msg", m_message}, {"addId", m_memberId}}), {},
        whileAlive(weakAs<ReasonApplyViewController>(),
                   [](ReasonApplyViewController& self, const Bytes& bytes) {
                       const std::string code =
                           ResponseEnvelope::code(ResponseEnvelope::parse(bytes));
                       // Code "1" shows its hint before popping; "1003" pops first and then says
                       // the other side must still agree. Both count as taken, so the block gets
                       // "YES" either way.
                       if (code == "1") {
                           OVUtils::showHint("申请成功");
                           self.selected();
                       } else if (code == "1003") {
                           self.selected();
                           OVUtils::showHint("申请成功,等待对方同意");
                       } else {
                           OVUtils::showHint("申请失败");
                       }
                   }),
        [](const HttpError&) {}, this);
}
