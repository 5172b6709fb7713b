#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A title at the left and its value at the right, with the disclosure arrow.
class EditCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Mine";

    EditCell();
    std::string className() const override { return "EditCell"; }

    // A row of the table's reuse queue, or a new one, showing this title and value
    // (none leaves the value empty).
    static std::shared_ptr<EditCell> cellWithTableView(TableView& tableView,
                                                       const std::string& text,
                                                       const std::optional<std::string>& editText);

    std::shared_ptr<Label> titleLabel() const { return m_title; }
    std::shared_ptr<Label> edit() const { return m_edit; }

private:
    void creatSubWithText(const std::string& text, const std::optional<std::string>& editText);

    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_edit;
};
