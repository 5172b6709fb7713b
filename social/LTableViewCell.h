#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

// A friend row with a check mark at its left edge; a checked row is tinted.
class LTableViewCell : public TableViewCell {
public:
    explicit LTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                            const std::string& reuseIdentifier = "");
    std::string className() const override { return "LTableViewCell"; }

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    ImageViewPtr checkImageView() const { return m_checkImageView; }

private:
    void creat();

    ImageViewPtr m_checkImageView;
    bool m_checked = false;
};
using LTableViewCellPtr = std::shared_ptr<LTableViewCell>;
