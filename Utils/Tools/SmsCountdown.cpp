/*
 * Counts an SMS button down on a repeating run-loop timer. start disables the button and schedules
 * tick, and tick rewrites the title each second and restores the idle title at zero. cancel stops
 * the timer, and the destructor cancels the timer whose callback captured this.
 */
#include "Utils/Tools/SmsCountdown.h"

#include <cstdio>

SmsCountdown::SmsCountdown(std::string titleFormat) : m_format(std::move(titleFormat)) {}

SmsCountdown::~SmsCountdown() {
    cancel();
}

void SmsCountdown::start(const ButtonPtr& button) {
    if (isRunning() || !button) {
        return;
    }
    m_button = button;
    m_secondsLeft = kSeconds;
    button->setEnabled(false);
    m_timer = RunLoop::main().schedule(
        0, [this] { tick(); }, 1);
}

void SmsCountdown::cancel() {
    if (!isRunning()) {
        return;
    }
    RunLoop::main().cancel(m_timer);
    m_timer = 0;
}

std::string SmsCountdown::title(const std::string& format, int secondsLeft) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.2d", secondsLeft);
    std::string text = format;
    const auto slot = text.find("%@");
    if (slot != std::string::npos) {
        text.replace(slot, 2, digits);
    }
    return text;
}

void SmsCountdown::tick() {
    ButtonPtr button = m_button.lock();
    if (!button) {
        cancel();
        return;
    }
    // From 60 the titles read 60, 59 … 01; the tick after 01 finds 0 and restores the idle title
    // and the enabled button.
    if (m_secondsLeft > 0) {
        button->setTitle(title(m_format, m_secondsLeft));
        button->setEnabled(false);
        --m_secondsLeft;
        return;
    }
    cancel();
    button->setTitle(kIdleTitle);
    button->setEnabled(true);
}
