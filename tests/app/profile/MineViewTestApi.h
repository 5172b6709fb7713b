#pragma once

#include "profile/MineView.h"

// Read access to a MineView's inside, for its tests.
class MineViewTestApi {
public:
    explicit MineViewTestApi(const MineView& view) : m_view(view) {}

    std::shared_ptr<ImageView> iconView() const { return m_view.m_icon; }
    std::shared_ptr<Label> titleLabel() const { return m_view.m_title; }
    std::shared_ptr<View> dotView() const { return m_view.m_dot; }

private:
    const MineView& m_view;
};
