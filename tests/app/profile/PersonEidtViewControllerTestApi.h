#pragma once

#include "profile/PersonEidtViewController.h"

// Read access to a PersonEidtViewController's inside, for its tests.
class PersonEidtViewControllerTestApi {
public:
    explicit PersonEidtViewControllerTestApi(const PersonEidtViewController& screen)
        : m_screen(screen) {}

    ImageViewPtr previewView() const { return m_screen.m_preview; }
    ButtonPtr uploadButton() const { return m_screen.m_upload; }

private:
    const PersonEidtViewController& m_screen;
};
