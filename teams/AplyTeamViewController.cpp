/*
 * Builds the join-request form and sends it. viewDidLoad lays out a tappable position row, a
 * message box and a "提交" bar button. Tapping the row puts a ToolbarPicker over the bottom of the
 * view, offering positions() built from m_arr, and its choice is written into m_positionLabel. The
 * text view's delegate copies each edit into m_message. commitBtn checks both fields, then posts
 * them with the team id and pops the screen on code "1".
 */
#include "teams/AplyTeamViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/BarTitleButton.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamScreenParts.h"

namespace {

constexpr double kPickerHeight = 250;

}  // namespace

void AplyTeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Size screen = Window::screenSize();
    view()->setBackgroundColor(Color::hex(0xF2F2F2));
    // The bar button and the position row reach the controller through this weak pointer, so they
    // do not hold it.
    std::weak_ptr<AplyTeamViewController> weak = as<AplyTeamViewController>();

    auto positionButton = make<Button>(Rect{0, 10, screen.width, 50});
    positionButton->setBackgroundColor(Color::white());
    positionButton->addTarget(ControlEvent::TouchUpInside,
                              whileAlive(weak, &AplyTeamViewController::clickGoodAt));
    view()->addSubview(positionButton);
    auto goodAt = make<Label>();
    OVUtils::labelWithLabel(goodAt, {15, 15, 40, 20}, "擅长:", Color::gray(), 15, positionButton);
    m_positionLabel = make<Label>();
    OVUtils::labelWithLabel(m_positionLabel, {70, 15, screen.width - 85, 20}, "", Color::black(),
                            15, positionButton);

    auto messageTitle = make<Label>();
    OVUtils::labelWithLabel(messageTitle, {15, 75, screen.width - 95, 20},
                            "申请留言:", Color::gray(), 15, view());
    auto band = View::create({0, 105, screen.width, 80});
    band->setBackgroundColor(Color::white());
    view()->addSubview(band);
    m_messageView = make<TextView>(Rect{10, 0, screen.width - 20, 80});
    m_messageView->setFont(Font::system(15));
    m_messageView->setTextAlignment(TextAlignment::Left);
    m_messageView->setCornerRadius(8);
    m_messageView->setClipsToBounds(true);
    // Until the first edit m_message stays empty-optional, which commitBtn treats like an empty
    // message.
    m_messageView->delegate = weak;
    band->addSubview(m_messageView);

    navigationItem().setRightBarButtonItem(BarTitleButton::create(
        "提交", {50, 25}, whileAlive(weak, &AplyTeamViewController::commitBtn)));
    setTitle("填写申请");
}

std::vector<std::string> AplyTeamViewController::positions() const {
    std::vector<std::string> texts;
    // Mixed options are allowed: [{"name":"A"},"B"] gives {"A","B"}.
    for (const auto& option : ResponseEnvelope::arrayOf(m_arr).items())
        texts.push_back(option.isDictionary() ? option["name"].text() : option.text());
    return texts;
}

void AplyTeamViewController::clickGoodAt() {
    // Closes the keyboard first, so it does not sit over the picker at the bottom.
    view()->endEditing(true);
    // A new picker in place of one still showing.
    if (m_picker)
        m_picker->removeFromSuperview();
    // At the bottom of this view, which begins under the bar: every row stays on screen.
    const Rect area = view()->bounds();
    // Height and position follow the view: in a view 600 high the picker spans y 350 to 600.
    m_picker = ToolbarPicker::create(
        {0, area.height() - kPickerHeight, area.width(), kPickerHeight}, positions());
    m_picker->delegate = as<AplyTeamViewController>();
    m_picker->setPickerBackgroundColor(Color::white());
    m_picker->setTintColor(Color::hex(0xEA6120));
    view()->addSubview(m_picker);
    m_picker->show();
}

void AplyTeamViewController::onPickerDone(ToolbarPicker&, const std::string& text) {
    // The label is the only place the chosen position is kept; commitBtn reads it back from there.
    m_positionLabel->setText(text);
}

void AplyTeamViewController::textViewDidChange(TextView& textView) {
    m_message = textView.text();
}

void AplyTeamViewController::commitBtn() {
    view()->endEditing(true);
    // The message is checked before the position, so with both missing only "留言不能为空" shows.
    if (!m_message || m_message->empty()) {
        OVUtils::showHint("留言不能为空");
        return;
    }
    const std::string position = m_positionLabel->text();
    if (position.empty()) {
        OVUtils::showHint("擅长不能为空");
        return;
    }
    ScreenRequest::post<AplyTeamViewController>(
        *this, "/teamRequests/requestJoin",
        AccountRecord::memberParameters(
            {{"teamId", m_teamId.text()}, {"option", position}, {"msg", *m_message}}),
        [](AplyTeamViewController& self, const Value& answer) {
            // The server's own message is always shown first; for code "2002" and for any other
            // code except "1", a second hint follows it.
            OVUtils::showHint(ResponseEnvelope::msg(answer));
            const std::string code = ResponseEnvelope::code(answer);
            if (code == "1") {
                if (auto* navigation = self.navigationController())
                    navigation->popViewController(true);
            } else if (code == "2002") {
                OVUtils::showHint("您已经加入了一个炉石战队");
            } else {
                OVUtils::showHint("加入战队失败");
            }
        });
}
