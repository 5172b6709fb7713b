#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A 50-point person row: a small rounded avatar and the nickname in grey.
class PersonRowCell : public TableViewCell {
public:
    static constexpr double kHeight = 50;

    explicit PersonRowCell(const std::string& reuseIdentifier = "");
    std::string className() const override { return "PersonRowCell"; }

    // The avatar from the address ("icon" until it lands) and the nickname.
    void setPerson(const std::string& avatarUrl, const std::string& nickname);

private:
    friend class PersonRowCellTestApi;

    ImageViewPtr m_avatarView;
    LabelPtr m_nicknameLabel;
};
using PersonRowCellPtr = std::shared_ptr<PersonRowCell>;
