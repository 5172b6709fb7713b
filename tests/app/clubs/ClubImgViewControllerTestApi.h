#pragma once

#include "clubs/ClubImgViewController.h"

// Read access to the views of the screen for its tests.
class ClubImgViewControllerTestApi {
public:
    explicit ClubImgViewControllerTestApi(const ClubImgViewController& screen) : m_screen(screen) {}

    ScrollViewPtr pagingView() const { return m_screen.m_pagingView; }

private:
    const ClubImgViewController& m_screen;
};
