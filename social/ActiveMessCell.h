#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "social/ActiveMessModel.h"

// A promotion row of the messages screen: the picture, the name under it, on white.
class ActiveMessCell : public TableViewCell {
public:
    explicit ActiveMessCell(const std::string& reuseIdentifier);
    std::string className() const override { return "ActiveMessCell"; }

    // The picture's height for a row as wide as the screen.
    static double pictureHeight(double width) { return (width - 20) * 2 / 3; }

    const ActiveMessModelPtr& model() const { return m_model; }
    void setModel(const ActiveMessModelPtr& model);

    ImageViewPtr imgV;
    LabelPtr label;

private:
    void configUI();

    ActiveMessModelPtr m_model;
};
