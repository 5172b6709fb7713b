#pragma once

#include "profile/AddMultiPhotoViewController.h"

// Read access to an AddMultiPhotoViewController's inside, for its tests.
class AddMultiPhotoViewControllerTestApi {
public:
    explicit AddMultiPhotoViewControllerTestApi(const AddMultiPhotoViewController& screen)
        : m_screen(screen) {}

    ButtonPtr addButton() const { return m_screen.m_add; }
    // The JPEGs waiting for "上传", in pick order.
    const std::vector<Bytes>& pendingImages() const { return m_screen.m_pending; }

private:
    const AddMultiPhotoViewController& m_screen;
};
