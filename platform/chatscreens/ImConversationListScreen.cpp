/*
 * Shows the kit's stored conversations in a table. refreshConversationList copies the transport's
 * conversation list into m_rows, keeping its order and only the rows whose type is in m_types,
 * then reloads the table. Refresh runs when the view loads, on each appearance, when the displayed
 * types change while loaded, and on the kit's message-received and conversations-changed
 * notifications. cellForRow fills reused cells through tagged subviews, with names and portraits
 * from a lookup that reloads the table as user info comes in. Subclasses get the hooks for
 * selection, cell display and scrolling.
 */
#include "platform/chatscreens/ImConversationListScreen.h"

#include <algorithm>

#include "platform/chat/ImKit.h"
#include "platform/chatscreens/ImScreenLayout.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Image.h"
#include "platform/ui/ImageCacheViews.h"

namespace {

constexpr const char* kCellId = "ImConversationCell";
// cellForRow finds each subview of a reused cell by these tags, so they must stay distinct and
// match what makeCell sets.
constexpr int kPortraitTag = 1, kNameTag = 2, kMessageTag = 3, kTimeTag = 4, kBadgeTag = 5;
constexpr const char* kUnnamedDiscussion = "讨论组";

std::shared_ptr<Label> label(const Font& font, const Color& color, int tag) {
    auto made = make<Label>();
    made->setFont(font);
    made->setTextColor(color);
    made->setTag(tag);
    return made;
}

// Only the portrait gets a frame here; the labels are laid out in cellForRow because their frames
// depend on the table's width.
TableViewCellPtr makeCell() {
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, kCellId);
    auto content = cell->contentView();
    // 10 + 44 + 10 = 64, so the portrait fits the row height with equal margins.
    auto portrait = make<ImageView>(Rect{10, 10, 44, 44});
    portrait->setTag(kPortraitTag);
    portrait->setCornerRadius(4);
    content->addSubview(portrait);
    content->addSubview(label(Font::system(16), Color::black(), kNameTag));
    content->addSubview(label(Font::system(13), Color::rgb(140, 140, 140), kMessageTag));
    auto time = label(Font::system(12), Color::rgb(160, 160, 160), kTimeTag);
    time->setTextAlignment(TextAlignment::Right);
    content->addSubview(time);
    auto badge = label(Font::system(11), Color::white(), kBadgeTag);
    badge->setTextAlignment(TextAlignment::Center);
    badge->setBackgroundColor(Color::rgb(240, 60, 50));
    badge->setCornerRadius(9);
    content->addSubview(badge);
    return cell;
}

template <typename T>
std::shared_ptr<T> tagged(const TableViewCellPtr& cell, int tag) {
    return std::dynamic_pointer_cast<T>(cell->contentView()->viewWithTag(tag));
}

}  // namespace

ImConversationListScreen::ImConversationListScreen() = default;

ImConversationListScreen::~ImConversationListScreen() {
    // An id of 0 means loadView never ran, so there is nothing to remove.
    for (auto observer : {m_observer, m_changeObserver}) {
        if (observer) {
            NotificationCenter::defaultCenter().removeObserver(observer);
        }
    }
}

void ImConversationListScreen::setDisplayConversationTypes(std::vector<ImConversationType> types) {
    m_types = std::move(types);
    if (isViewLoaded()) {
        refreshConversationList();
    }
}

TableViewPtr ImConversationListScreen::conversationListTableView() {
    // Calling view() forces loadView, so m_table exists before it is returned.
    view();
    return m_table;
}

void ImConversationListScreen::loadView() {
    installImScreenRootView(*this);
    auto root = view();
    m_table = make<TableView>(root->bounds());
    m_table->setRowHeight(kRowHeight);
    m_table->registerCellFactory(kCellId, makeCell);
    // The screen must already be owned by a shared_ptr here; the table's data source and delegate
    // point to it.
    auto self = std::dynamic_pointer_cast<ImConversationListScreen>(shared_from_this());
    m_table->dataSource = self;
    m_table->delegate = self;
    root->addSubview(m_table);
    // Observers and the lookup hold the screen weakly, so neither keeps it alive after it is
    // dropped.
    std::weak_ptr<ImConversationListScreen> weakSelf = self;
    auto refresh = [weakSelf](const Notification&) {
        if (auto screen = weakSelf.lock()) {
            screen->refreshConversationList();
        }
    };
    m_observer =
        NotificationCenter::defaultCenter().addObserver(ImKit::kDidReceiveMessage, refresh);
    m_changeObserver =
        NotificationCenter::defaultCenter().addObserver(ImKit::kDidChangeConversations, refresh);
    m_users = std::make_unique<ImUserInfoLookup>([weakSelf] {
        if (auto screen = weakSelf.lock(); screen && screen->m_table) {
            screen->m_table->reloadData();
        }
    });
    refreshConversationList();
}

void ImConversationListScreen::viewWillLayoutSubviews() {
    if (m_table) {
        Rect bounds = view()->bounds();
        double top = imContentTop(*this);
        // The table starts below imContentTop and its height shrinks by the same amount, so its
        // bottom stays at the view's bottom.
        m_table->setFrame({0, top, bounds.size.width, bounds.size.height - top});
    }
}

void ImConversationListScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Layout runs before the refresh, so the reload uses the current table frame.
    viewWillLayoutSubviews();
    refreshConversationList();
}

void ImConversationListScreen::refreshConversationList() {
    m_rows.clear();
    // Rows are cleared first, so when listing is off the table reloads empty.
    if (!listsConversations()) {
        if (m_table) {
            m_table->reloadData();
        }
        return;
    }
    for (auto& row : ImKit::shared().transport().conversationList()) {
        if (std::find(m_types.begin(), m_types.end(), row.model.conversationType) !=
            m_types.end()) {
            m_rows.push_back(std::move(row));
        }
    }
    if (m_table) {
        m_table->reloadData();
    }
}

int ImConversationListScreen::numberOfRows(TableView&, int) {
    return static_cast<int>(m_rows.size());
}

ImUserInfo ImConversationListScreen::userInfoFor(const ImConversationRow& row) {
    const auto& model = row.model;
    ImUserInfo fallback{model.targetId, model.conversationTitle, ""};
    // Discussions use their stored title only and are never looked up; an empty title falls back
    // to the generic name.
    if (model.conversationType != ImConversationType::Private) {
        // A room id is no name: a discussion not yet named shows as one.
        if (fallback.name.empty()) {
            fallback.name = kUnnamedDiscussion;
        }
        return fallback;
    }
    // A private chat falls back to the title, then to the target id; a lookup hit replaces both.
    if (fallback.name.empty()) {
        fallback.name = model.targetId;
    }
    // Before loadView there is no lookup, so the fallback is used.
    auto user = m_users ? m_users->find(model.targetId) : std::nullopt;
    return user ? *user : fallback;
}

TableViewCellPtr ImConversationListScreen::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell(kCellId);
    const auto& row = m_rows.at(static_cast<std::size_t>(path.row));
    ImUserInfo user = userInfoFor(row);
    double width = table.bounds().size.width;
    auto name = tagged<Label>(cell, kNameTag);
    // The name leaves 64 points on the left for the portrait and 90 on the right for the time: at
    // width 320 it is 166 wide.
    name->setFrame({64, 12, width - 64 - 90, 20});
    name->setText(user.name);
    auto message = tagged<Label>(cell, kMessageTag);
    message->setFrame({64, 36, width - 64 - 40, 18});
    message->setText(row.lastMessage);
    auto time = tagged<Label>(cell, kTimeTag);
    time->setFrame({width - 90, 12, 80, 16});
    // A last time of 0 or less shows no time.
    time->setText(row.lastTime > 0 ? timeText(row.lastTime, DateFormat::now()) : "");
    auto badge = tagged<Label>(cell, kBadgeTag);
    badge->setHidden(row.unreadCount <= 0);
    // A count of 0 hides the badge; 150 shows "99+".
    badge->setText(row.unreadCount > 99 ? "99+" : std::to_string(row.unreadCount));
    badge->setFrame({width - 36, 36, 26, 18});
    ImageCache::setImage(tagged<ImageView>(cell, kPortraitTag), user.portraitUri,
                         Image::named("icon"));
    // The hook runs after the cell is filled, so a subclass can change what was set.
    willDisplayConversationCell(*cell, path);
    return cell;
}

void ImConversationListScreen::commitDelete(TableView&, const IndexPath& path) {
    // An out-of-range row is ignored instead of throwing.
    if (path.row < 0 || path.row >= static_cast<int>(m_rows.size())) {
        return;
    }
    const auto& model = m_rows[static_cast<std::size_t>(path.row)].model;
    ImKit::shared().transport().removeConversation(model.conversationType, model.targetId);
    // The list is read again from the transport rather than the row being erased locally.
    refreshConversationList();
}

void ImConversationListScreen::didSelectRow(TableView& table, const IndexPath& path) {
    // The row is deselected even when the index is out of range.
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<int>(m_rows.size())) {
        return;
    }
    onSelectConversation(m_rows[static_cast<std::size_t>(path.row)].model);
}

std::string ImConversationListScreen::timeText(double time, double now) {
    // Days and years are compared as formatted strings: same day gives "HH:mm", same year "MM-dd",
    // otherwise the full date.
    if (DateFormat::format(time, "yyyy-MM-dd") == DateFormat::format(now, "yyyy-MM-dd")) {
        return DateFormat::format(time, "HH:mm");
    }
    if (DateFormat::format(time, "yyyy") == DateFormat::format(now, "yyyy")) {
        return DateFormat::format(time, "MM-dd");
    }
    return DateFormat::format(time, "yyyy-MM-dd");
}
