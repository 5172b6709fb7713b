/*
 * Declares the member row cell: five avatar slots built once and hidden until a model with members
 * is set, plus a "no_user" picture for a model with none.
 */
#pragma once

#include <memory>
#include <vector>

#include "clubs/ClubMemberModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

// The member row of the table club page: up to five round avatars, or "no_user".
class ClubMemberCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ClubMemberCell";
    // Only this many slots exist, so a model with more members fills just the first five.
    static constexpr int kPlaces = 5;

    ClubMemberCell();
    std::string className() const override { return "ClubMemberCell"; }
    static std::shared_ptr<ClubMemberCell> cellWithTableView(TableView& tableView);

    void setModel(const ClubMemberModelPtr& model);
    const std::vector<ImageViewPtr>& avatarViews() const { return m_places; }

private:
    friend class ClubMemberCellTestApi;

    ClubMemberModelPtr m_model;
    std::vector<ImageViewPtr> m_places;
    ImageViewPtr m_noUser;
};
