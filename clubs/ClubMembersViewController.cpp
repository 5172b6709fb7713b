/*
 * Shows a club's members as a scrolling grid of round avatars with nicknames and opens the player
 * screen for the one tapped. On load it copies only the dictionary elements of the given list,
 * then builds the collection view with itself as data source and delegate. Cells come from a
 * factory registered under the class's reuse identifier, and every item indexes the copied list.
 */
#include "clubs/ClubMembersViewController.h"

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "social/PlayerDetailViewController.h"

namespace {

constexpr double kNavigationBarHeight = 64;
constexpr double kAvatarSide = 90;

// A member's round avatar with the nickname below it.
class MemberCell : public CollectionViewCell {
public:
    MemberCell() {
        avatar = make<ImageView>(Rect{0, 0, kAvatarSide, kAvatarSide});
        // A corner radius of half the side, with clipping, turns the square avatar into a circle.
        avatar->setCornerRadius(kAvatarSide / 2);
        avatar->setClipsToBounds(true);
        contentView()->addSubview(avatar);
        // The nickname sits at y 95, 5 points below the 90-point avatar and inside the 110-point
        // item height.
        nickname = make<Label>(Rect{0, 95, kAvatarSide, 15});
        nickname->setFont(Font::system(11));
        nickname->setTextColor(Color::gray());
        nickname->setTextAlignment(TextAlignment::Center);
        contentView()->addSubview(nickname);
    }
    ImageViewPtr avatar;
    LabelPtr nickname;
};

}  // namespace

void ClubMembersViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部成员");
    view()->setBackgroundColor(Color::white());
    m_members.clear();
    if (m_dataArr.isArray()) {
        for (const auto& member : m_dataArr.items()) {
            if (member.isDictionary())
                m_members.push_back(member);
        }
    }
    configUI();
}

void ClubMembersViewController::configUI() {
    CollectionViewFlowLayout layout;
    // With 15-point insets and 10-point gaps, a 375-point screen fits three items a row: 90×3 +
    // 10×2 = 290 fits in 345, while four need 390.
    layout.itemSize = {kAvatarSide, 110};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {15, 15, 15, 15};
    const Size screen = Window::screenSize();
    // Ends at the bottom of the screen, so the last members can be scrolled into view.
    m_collectionView = make<CollectionView>(
        Rect{0, 0, screen.width, screen.height - kNavigationBarHeight}, layout);
    m_collectionView->setBackgroundColor(Color::white());
    m_collectionView->setShowsVerticalScrollIndicator(false);
    auto self = as<ClubMembersViewController>();
    m_collectionView->dataSource = self;
    m_collectionView->delegate = self;
    m_collectionView->registerCellFactory(kReuseIdentifier, [] { return make<MemberCell>(); });
    view()->addSubview(m_collectionView);
}

int ClubMembersViewController::numberOfItems(CollectionView&, int) {
    return static_cast<int>(m_members.size());
}

CollectionViewCellPtr ClubMembersViewController::cellForItem(CollectionView& view,
                                                             const IndexPath& path) {
    auto cell =
        std::static_pointer_cast<MemberCell>(view.dequeueReusableCell(kReuseIdentifier, path));
    // at() throws std::out_of_range for an item outside the list; the item count comes from the
    // same list, so the two agree.
    const Value& member = m_members.at(static_cast<std::size_t>(path.item()));
    ImageCache::setImage(cell->avatar, member["memberAvatar"].text());
    cell->nickname->setText(member["memberNickname"].text());
    return cell;
}

void ClubMembersViewController::didSelectItem(CollectionView&, const IndexPath& path) {
    // The index is checked before the list is read, so a selection past the end does nothing.
    if (path.item() < 0 || path.item() >= static_cast<int>(m_members.size()))
        return;
    auto player = makeScreen<PlayerDetailViewController>();
    player->setMember(m_members[static_cast<std::size_t>(path.item())]["memberId"].text());
    // Without a navigation controller, the player screen is made but never shown.
    if (auto* navigation = navigationController())
        navigation->pushViewController(player, true);
}
