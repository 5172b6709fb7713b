#pragma once

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"

// The resend countdown of an SMS code button. The button shows the seconds left
// (60 first, then 59 down to 01) and ignores taps; a minute after the start it
// reads "发送验证码" and reacts again. Ticks come from the run loop's one-second
// timer; the countdown stops with its owner.
class SmsCountdown {
public:
    static constexpr int kSeconds = 60;
    static constexpr const char* kIdleTitle = "发送验证码";

    // `titleFormat` holds "%@" where the two-digit seconds go ("%@秒后重新发送").
    explicit SmsCountdown(std::string titleFormat);
    ~SmsCountdown();
    SmsCountdown(const SmsCountdown&) = delete;
    SmsCountdown& operator=(const SmsCountdown&) = delete;

    // Starts counting on the button; the first title shows at once. Does nothing
    // while already counting.
    void start(const ButtonPtr& button);
    // Stops without touching the button.
    void cancel();
    bool isRunning() const { return m_timer != 0; }

    // The format filled with the seconds as two digits: ("%@秒后重发", 7) -> "07秒后重发".
    static std::string title(const std::string& format, int secondsLeft);

private:
    void tick();

    std::string m_format;
    std::weak_ptr<Button> m_button;
    RunLoop::TimerId m_timer = 0;
    int m_secondsLeft = 0;
};
