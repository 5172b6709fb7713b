#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "social/SysApplyModel.h"

// A team request row: picture, title (grey once read), date and "同意".
class MessageCell : public TableViewCell {
public:
    explicit MessageCell(const std::string& reuseIdentifier);
    std::string className() const override { return "MessageCell"; }

    const SysApplyModelPtr& model() const { return m_model; }
    void setModel(const SysApplyModelPtr& model);
    // The row button's action: hands the row to `onAgree`.
    void clik();

    // What "同意" does; set by the list.
    std::function<void(MessageCell& cell)> onAgree;

    ImageViewPtr imgV;
    LabelPtr titleLabel;
    LabelPtr contentLabel;
    ButtonPtr btn;
    LabelPtr inviteLabel;

private:
    void configUI();

    SysApplyModelPtr m_model;
};
using MessageCellPtr = std::shared_ptr<MessageCell>;
