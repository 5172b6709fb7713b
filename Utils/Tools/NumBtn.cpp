/*
 * Builds a button that carries a small count badge, a child button that ignores touches. The
 * static factory adds the badge once the outer button exists. setNum sets the badge's title and
 * takes the badge off when the count is zero.
 */
#include "Utils/Tools/NumBtn.h"

#include "platform/foundation/Value.h"

NumBtn::NumBtn(MadeByInit, const Rect& frame) : Button(frame) {
    m_btn = std::make_shared<Button>(Rect{18, 0, 25, 10});
    m_btn->setBackgroundColor(Color::clear());
    m_btn->setTitleColor(Color::white());
    m_btn->setTitleFont(Font::system(8));
    m_btn->setContentHorizontalAlignment(TextAlignment::Left);
    m_btn->setCornerRadius(10);
    m_btn->setClipsToBounds(true);
    m_btn->setUserInteractionEnabled(false);
}

std::shared_ptr<NumBtn> NumBtn::initWithFrame(const Rect& frame) {
    auto button = std::make_shared<NumBtn>(MadeByInit{}, frame);
    button->addSubview(button->m_btn);
    return button;
}

void NumBtn::setNum(const std::optional<std::string>& num) {
    // A missing count reads as 0 and takes the badge off; m_num and the title are still updated
    // after the removal.
    const int count = num ? Value(*num).intValue() : 0;
    if (count == 0)
        m_btn->removeFromSuperview();
    m_num = num;
    m_btn->setTitle(num ? Value(*num).description() : std::string());
}
