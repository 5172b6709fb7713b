#pragma once

#include "profile/LineFieldEditor.h"

// Read access to a LineFieldEditor's inside, for its tests.
class LineFieldEditorTestApi {
public:
    explicit LineFieldEditorTestApi(const LineFieldEditor& screen) : m_screen(screen) {}

    TextFieldPtr entry() const { return m_screen.m_entry; }

private:
    const LineFieldEditor& m_screen;
};
