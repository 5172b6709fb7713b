/*
 * Counts styling and layout work in units against a processor-time deadline, reading the clock
 * once per kUnitsPerReading units.
 */
#include "platform/web/PageWork.h"

#include "platform/web/BoundedHtmlParse.h"

PageWork::PageWork(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&BoundedHtmlParse::threadSeconds)),
      m_started(m_clock()),
      m_deadline(m_started + kMaxSeconds) {}

void PageWork::startLayout() {
    const double now = m_clock();
    if (m_stylingSeconds < 0)
        m_stylingSeconds = now - m_started;
    // Each layout gets the budget less the styling time: with a budget of 3 and styling of 1, each
    // layout gets 2 seconds.
    m_deadline = now + kMaxSeconds - m_stylingSeconds;
    m_sinceReading = 0;
    if (m_deadline <= now)
        m_spent = true;
}

bool PageWork::spend(std::uint64_t units) {
    if (m_spent)
        return false;
    m_sinceReading += units;
    if (m_sinceReading < kUnitsPerReading)
        return true;
    m_sinceReading = 0;
    if (m_clock() > m_deadline)
        m_spent = true;
    return !m_spent;
}
