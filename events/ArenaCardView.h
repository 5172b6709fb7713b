#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// An arena at a club: its name over a line, the picture, the club's name and
// address and the number of teams signed up there. Laid out for the full screen
// width, 160 points high; sample texts until filled.
class ArenaCardView : public View {
public:
    static constexpr double kHeight = 160;

    ArenaCardView();
    static std::shared_ptr<ArenaCardView> create();
    std::string className() const override { return "ArenaCardView"; }

    // Fills the card from an arena's values as the answer gave them; an absent one
    // shows as the empty text.
    void fill(const Value& name, const Value& avatarUrl, const Value& clubName,
              const Value& clubAddress, const Value& cTeams);

private:
    friend class ArenaCardViewTestApi;

    void creatUI();

    LabelPtr m_name;
    ImageViewPtr m_picture;
    LabelPtr m_clubName;
    LabelPtr m_address;
    LabelPtr m_teamCount;
};
using ArenaCardViewPtr = std::shared_ptr<ArenaCardView>;
