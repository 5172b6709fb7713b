/*
 * Declares a menu row whose icon and title can be read and replaced. The constructor fills both
 * with defaults that the menu list then overwrites for each row.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A menu row of the message centre: icon and title.
class NewsCell : public TableViewCell {
public:
    explicit NewsCell(const std::string& reuseIdentifier);
    std::string className() const override { return "NewsCell"; }

    const ImageViewPtr& iv() const { return m_iv; }
    void setIv(const ImageViewPtr& iv);
    const LabelPtr& title() const { return m_title; }
    void setTitle(const LabelPtr& title);

private:
    void creatUI();

    ImageViewPtr m_iv;
    LabelPtr m_title;
};
