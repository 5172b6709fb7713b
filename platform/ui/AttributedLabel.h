#pragma once

#include <memory>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"

// A label that shows attributed text with its paragraph style, and sizes to it.
class AttributedLabel : public Label {
public:
    explicit AttributedLabel(const Rect& frame = {}) : Label(frame) {}
    std::string className() const override { return "Label"; }

    const AttributedString& attributedString() const { return m_attributed; }
    void setAttributedString(const AttributedString& text);

    Size sizeThatFits(Size bound) const;
    void sizeToFit();
    void drawContent(cairo_t* cr) override;

private:
    AttributedString m_attributed;
};
using AttributedLabelPtr = std::shared_ptr<AttributedLabel>;
