/*
 * Shows the photo list as full-screen pages built by PhotoPages, starting at m_index.
 */
#include "social/PlayerPhoteosViewController.h"

#include "profile/PhotoPages.h"

void PlayerPhoteosViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::black());
    creatUI();
}

void PlayerPhoteosViewController::creatUI() {
    // A missing list is shown as an empty one instead of being dereferenced.
    m_scrollView = PhotoPages::build(view(), m_photoArr ? *m_photoArr : std::vector<std::string>{},
                                     m_index, false);
}
