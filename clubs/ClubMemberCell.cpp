/*
 * Lays out a member row with a grey title and five square avatar slots, then fills them from a
 * member model. An empty or missing model hides the slots and shows the "no_user" picture instead.
 */
#include "clubs/ClubMemberCell.h"

#include "clubs/ClubRowText.h"
#include "clubs/ClubRowViews.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

ClubMemberCell::ClubMemberCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    const double w = Window::screenSize().width;
    // The five slots share the width left after 60 points of margins and gaps: a 375-point screen
    // gives (375-60)/5 = 63 each, at x 10, 83, 156, 229 and 302.
    const double a = (w - 60) / kPlaces;
    auto content = contentView();
    ClubRowViews::label(content, {10, 10, w - 20, 20}, 16, Color::gray(), "俱乐部成员");
    for (int i = 0; i < kPlaces; ++i) {
        m_places.push_back(ClubRowViews::image(content, {10 + i * (a + 10), 45, a, a}, "", a / 2));
        m_places.back()->setHidden(true);
    }
    m_noUser = ClubRowViews::image(content, {10, 45, a + 20, a}, "no_user");
    m_noUser->setHidden(true);
}

std::shared_ptr<ClubMemberCell> ClubMemberCell::cellWithTableView(TableView& tableView) {
    if (auto reused = ClubRowViews::dequeue<ClubMemberCell>(tableView, kReuseIdentifier))
        return reused;
    return std::make_shared<ClubMemberCell>();
}

void ClubMemberCell::setModel(const ClubMemberModelPtr& model) {
    m_model = model;
    const std::size_t count = model ? model->arr.size() : 0;
    m_noUser->setHidden(count != 0);
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const ImageViewPtr& place = m_places[i];
        // With at least one member all five slots show, and slots past the last member get an
        // empty URL and no placeholder.
        place->setHidden(count == 0);
        const ClubMemberSubModelPtr member = i < count ? model->arr[i] : nullptr;
        ImageCache::setImage(place, member ? clubRowText(member->memberAvatar) : std::string(),
                             nullptr);
    }
}
