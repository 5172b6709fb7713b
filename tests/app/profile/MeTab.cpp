#include "tests/app/profile/MeTab.h"

#include "app/MainViewController.h"

void MeTab::open() {
    m_launcher.startOnce("31.2,121.4");
    m_app.tabs()->setSelectedIndex(kIndex);
    m_app.settle();
    m_app.window()->layoutTree();
}

void MeTab::reappear() {
    m_app.tabs()->setSelectedIndex(0);
    m_app.settle();
    m_app.tabs()->setSelectedIndex(kIndex);
    m_app.settle();
    m_app.window()->layoutTree();
}
