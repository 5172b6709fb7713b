/*
 * Shows the handed-over content through EventHtmlPage once the view loads.
 */
#include "events/DescribeViewController.h"

#include "events/EventHtmlPage.h"

void DescribeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    m_webView = EventHtmlPage::build(*this, m_content);
}
