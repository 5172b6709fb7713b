#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A friend row with a check mark at its left edge; a checked row is tinted.
class LTableViewCell : public TableViewCell {
public:
    explicit LTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                            const std::string& reuseIdentifier = "");
    std::string className() const override { return "LTableViewCell"; }

    // A friend row of a picker: the table's reused row or a new one with the
    // avatar (50, 10, 30, 30) and the grey nickname beside the check mark.
    static std::shared_ptr<LTableViewCell> friendRow(TableView& table,
                                                     const std::string& reuseIdentifier);
    // Shows this friend's avatar ("icon" until it loads) and nickname.
    void showFriend(const Value& buddy);

    void setChecked(bool checked);

private:
    friend class LTableViewCellTestApi;

    void creat();

    ImageViewPtr m_checkImageView;
    ImageViewPtr m_avatar;
    LabelPtr m_nickname;
    bool m_checked = false;
};
using LTableViewCellPtr = std::shared_ptr<LTableViewCell>;
