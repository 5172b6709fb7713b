/*
 * A one-field screen for the game nickname. viewDidLoad builds the text field and the "完成" bar
 * button. textChange copies the field's whole text into m_text on each edit. commitBtn hands
 * m_text to the nick block, if one is set, and then pops the screen.
 */
#include "profile/GameNickViewController.h"

#include "Utils/Tools/BarTitleButton.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void GameNickViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    setTitle("游戏昵称");
    // The field spans the screen width less 10 points on each side.
    m_field = make<TextField>(Rect{10, 10, Window::screenSize().width - 20, 40});
    m_field->setPlaceholder("请输入游戏昵称...");
    m_field->borderStyle = TextBorderStyle::RoundedRect;
    m_field->clearButtonMode = ClearButtonMode::WhileEditing;
    auto weak = weakAs<GameNickViewController>();
    // The edit handler is bound through the weak reference taken above, not through a strong
    // pointer, so the field does not hold the screen.
    m_field->addTarget(
        ControlEvent::EditingChanged,
        whileAlive(weak, [](GameNickViewController& self) { self.textChange(*self.m_field); }));
    view()->addSubview(m_field);
    navigationItem().setRightBarButtonItem(BarTitleButton::create(
        "完成", {50, 25}, whileAlive(weak, &GameNickViewController::commitBtn)));
}

void GameNickViewController::textChange(TextField& field) {
    m_text = field.text();
}

void GameNickViewController::commitBtn() {
    if (m_nickBlock)
        m_nickBlock(m_text);
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}
