#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A link row of the table club page: icon, title and the disclosure arrow. It is
// reused under the menu rows' identifier and keeps the icon and title it was made with.
class ClubIntroCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Mine";

    ClubIntroCell(const std::string& imgName, const std::string& text);
    std::string className() const override { return "ClubIntroCell"; }
    static std::shared_ptr<ClubIntroCell> cellWithTableView(TableView& tableView,
                                                            const std::string& imgName,
                                                            const std::string& text);

private:
    friend class ClubIntroCellTestApi;

    ImageViewPtr m_icon;
    LabelPtr m_title;
};
