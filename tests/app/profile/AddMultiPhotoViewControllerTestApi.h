#pragma once

#include "profile/AddMultiPhotoViewController.h"

// Read access to an AddMultiPhotoViewController's inside, for its tests.
class AddMultiPhotoViewControllerTestApi {
public:
    explicit AddMultiPhotoViewControllerTestApi(const AddMultiPhotoViewController& screen)
        : m_screen(screen) {}

    ButtonPtr addButton() const { return m_screen.m_add; }

private:
    const AddMultiPhotoViewController& m_screen;
};
