#pragma once

#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

// The avatar row: "头像" at the left, the picture at the right.
class SubEditCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "subCell";

    SubEditCell();
    std::string className() const override { return "SubEditCell"; }

    // A row of the table's reuse queue, or a new one, showing this picture.
    static std::shared_ptr<SubEditCell> cellWithTableView(TableView& tableView,
                                                          const ImagePtr& image);

private:
    friend class SubEditCellTestApi;

    void creatUIWithImage(const ImagePtr& image);

    std::shared_ptr<ImageView> m_avatar;
};
