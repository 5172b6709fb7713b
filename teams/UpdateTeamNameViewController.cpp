/*
 * Edits a team's name in one text field filled with the current name. "提交" calls commitBtn, which
 * refuses an empty name with a hint; commitTeam then posts the team id and the name with the
 * member's parameters. On acceptance the new name goes to m_sloganBlock.
 */
#include "teams/UpdateTeamNameViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/BarTitleButton.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamScreenParts.h"

void UpdateTeamNameViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    m_nameField = make<TextField>(Rect{10, 10, Window::screenSize().width - 20, 40});
    m_nameField->setText(m_teamName);
    m_nameField->setPlaceholder("请输入战队名");
    m_nameField->borderStyle = TextBorderStyle::RoundedRect;
    m_nameField->clearButtonMode = ClearButtonMode::WhileEditing;
    view()->addSubview(m_nameField);
    std::weak_ptr<UpdateTeamNameViewController> weak = as<UpdateTeamNameViewController>();
    navigationItem().setRightBarButtonItem(BarTitleButton::create(
        "提交", {50, 25}, whileAlive(weak, &UpdateTeamNameViewController::commitBtn)));
    setTitle("修改队名");
}

// A touch on the screen ends editing and closes the keyboard.
void UpdateTeamNameViewController::touchesBegan() {
    view()->endEditing(true);
}

void UpdateTeamNameViewController::commitBtn() {
    // Falls back to the name the screen was opened with when the field was never built.
    const std::string name = m_nameField ? m_nameField->text() : m_teamName;
    // A team needs a name: an emptied field is not sent.
    if (name.empty()) {
        OVUtils::showHint("请输入战队名");
        return;
    }
    commitTeam(name);
}

void UpdateTeamNameViewController::commitTeam(const std::string& name) {
    // Without a team id nothing is sent and no hint is shown.
    if (m_teamId.text().empty())
        return;
    ScreenRequest::post<UpdateTeamNameViewController>(
        *this, "/me/teams/name",
        AccountRecord::memberParameters({{"teamId", m_teamId.text()}, {"name", name}}),
        [name](UpdateTeamNameViewController& self, const Value& answer) {
            ScreenRequest::closeWhenAccepted(self, answer, [&self, &name] {
                if (self.m_sloganBlock)
                    self.m_sloganBlock(name);
            });
        });
}
