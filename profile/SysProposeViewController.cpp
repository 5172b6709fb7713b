/*
 * Collects feedback text in a text view and posts it when the submit button is tapped, leaving the
 * screen once the service reports success. Each edit copies the text into m_content, which
 * commitBtn reads; the post goes to /me/feedback/store with the member parameters, and its reply
 * is parsed with ResponseEnvelope.
 */
#include "profile/SysProposeViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/BarTitleButton.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void SysProposeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("意见反馈");
    view()->setBackgroundColor(Color::white());
    const double width = Window::screenSize().width;
    m_textView = make<TextView>(Rect{10, 10, width - 20, 120});
    m_textView->setEditable(true);
    m_textView->setFont(Font::system(15));
    m_textView->setBackgroundColor(Color::white());
    m_textView->setTextAlignment(TextAlignment::Left);
    m_textView->setCornerRadius(8);
    m_textView->setBorderColor(Color::rgb(255, 102, 0));
    m_textView->setBorderWidth(1.5);
    m_textView->setClipsToBounds(true);
    // Makes this screen the delegate, so textViewDidChange keeps m_content up to date.
    m_textView->delegate = as<SysProposeViewController>();
    view()->addSubview(m_textView);

    // The submit button calls commitBtn through a weak reference to this screen.
    navigationItem().setRightBarButtonItem(BarTitleButton::create(
        "提交", {50, 25},
        whileAlive(weakAs<SysProposeViewController>(), &SysProposeViewController::commitBtn)));
}

void SysProposeViewController::touchesBegan() {
    view()->endEditing(true);
}

void SysProposeViewController::textViewDidChange(TextView& textView) {
    // Keeps the latest full text; before the first edit m_content holds no value.
    m_content = textView.text();
}

void SysProposeViewController::commitBtn() {
    // Only a screen never edited returns here; text edited back to empty still holds a value and
    // is sent.
    if (!m_content)
        return;
    // The reply handler reaches the screen through this weak reference via whileAlive.
    auto weak = weakAs<SysProposeViewController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/me/feedback/store"),
        AccountRecord::memberParameters({{"content", *m_content}}), {},
        whileAlive(weak,
                   [](SysProposeViewController& self, const Bytes& bytes) {
                       // An unsuccessful envelope leaves the screen open with its text, so the
                       // member can submit again.
                       if (!ResponseEnvelope::isSuccess(ResponseEnvelope::parse(bytes)))
                           return;
                       // Leaves the screen only when it sits in a navigation controller.
                       if (auto* navigation = self.navigationController())
                           navigation->popViewController(true);
                   }),
        [](const HttpError&) {});
}
