/*
 * Shows an event's awards as a web page.
 */
#include "events/PrizeViewController.h"

#include "events/EventHtmlPage.h"

void PrizeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Builds the page from the awards value, which must be set before loading.
    m_webView = EventHtmlPage::build(*this, m_awards);
}
