/*
 * Edits a team slogan in a bordered text view with a grey placeholder label laid over it.
 * viewDidLoad builds both views and makes the controller the text view's delegate, so
 * textViewDidChange can blank or restore the placeholder. The "完成" button calls commitBtn, which
 * posts the slogan with the team id and the member's parameters and, on acceptance, hands the
 * slogan to m_sloganBlock.
 */
#include "teams/TeamSloganViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/BarTitleButton.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamScreenParts.h"

void TeamSloganViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    m_textView = make<TextView>(Rect{10, 25, Window::screenSize().width - 20, 80});
    m_textView->setFont(Font::system(15));
    m_textView->setTextAlignment(TextAlignment::Left);
    m_textView->setCornerRadius(8);
    m_textView->setClipsToBounds(true);
    m_textView->setBorderWidth(1);
    m_textView->setBorderColor(Color::hex(0xFF6600));
    // textViewDidChange relies on this delegate link to clear the placeholder as text is typed.
    m_textView->delegate = as<TeamSloganViewController>();
    view()->addSubview(m_textView);

    // Placed 5 points inside the text view's left edge (x 15) at the same top, so it lies over the
    // first line of text.
    m_placeholder = make<Label>(Rect{m_textView->frame().x() + 5, 25, 300, 30});
    m_placeholder->setFont(Font::system(16));
    m_placeholder->setTextColor(Color::lightGray());
    m_placeholder->setBackgroundColor(Color::clear());
    m_placeholder->setText(m_placeText);
    // Taps reach the text view under it.
    m_placeholder->setUserInteractionEnabled(false);
    view()->addSubview(m_placeholder);

    std::weak_ptr<TeamSloganViewController> weak = as<TeamSloganViewController>();
    navigationItem().setRightBarButtonItem(BarTitleButton::create(
        "完成", {50, 25}, whileAlive(weak, &TeamSloganViewController::commitBtn)));
    setTitle("战队口号");
}

void TeamSloganViewController::textViewDidChange(TextView& textView) {
    // The label's text is blanked rather than the label hidden; any text at all, even one space,
    // clears it.
    m_placeholder->setText(textView.text().empty() ? m_placeText : std::string());
}

void TeamSloganViewController::commitBtn() {
    // Closes the keyboard before the request starts.
    view()->endEditing(true);
    // If the view was never loaded, the slogan is sent empty.
    const std::string slogan = m_textView ? m_textView->text() : std::string();
    ScreenRequest::post<TeamSloganViewController>(
        *this, "/me/teams/slogan",
        AccountRecord::memberParameters({{"teamId", m_teamId}, {"slogan", slogan}}),
        [slogan](TeamSloganViewController& self, const Value& answer) {
            // The slogan was captured by value when "完成" was tapped, so the callback gets the text
            // that was sent, whatever the field holds by then.
            ScreenRequest::closeWhenAccepted(self, answer, [&self, &slogan] {
                if (self.m_sloganBlock)
                    self.m_sloganBlock(slogan);
            });
        });
}
