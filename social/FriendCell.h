/*
 * Declares the table cell used for one friend: the constructor lays out the avatar and nickname
 * views, and setModel fills them. The model is held by shared pointer and handed back unchanged by
 * model().
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "social/FriendModel.h"

// A friend row of the friend list: avatar and nickname.
class FriendCell : public TableViewCell {
public:
    explicit FriendCell(TableViewCellStyle style = TableViewCellStyle::Default,
                        const std::string& reuseIdentifier = "");
    std::string className() const override { return "FriendCell"; }

    const FriendModelPtr& model() const { return m_model; }
    // Stores the model and shows its avatar URL and nickname; a null model leaves the views as
    // they were.
    void setModel(FriendModelPtr model);

private:
    friend class FriendCellTestApi;

    void creatUI();

    FriendModelPtr m_model;
    ImageViewPtr m_avatarView;
    LabelPtr m_nicknameLabel;
};
using FriendCellPtr = std::shared_ptr<FriendCell>;
