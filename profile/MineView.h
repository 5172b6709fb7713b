#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A menu row: an icon, a title, a red dot for news and the disclosure arrow.
class MineView : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Mine";

    MineView();
    std::string className() const override { return "MineView"; }

    // A row of the table's reuse queue, or a new one, showing exactly this icon,
    // title and dot ("red" shows the dot).
    static std::shared_ptr<MineView> cellWithTableView(TableView& tableView,
                                                       const std::string& imgName,
                                                       const std::string& text,
                                                       const std::string& notice);

private:
    friend class MineViewTestApi;

    void show(const std::string& imgName, const std::string& text, const std::string& notice);

    std::shared_ptr<ImageView> m_icon;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<View> m_dot;
};
