/*
 * Builds a conversation's settings screen: a grouped table with two switch rows and a
 * clear-history row, below a header of member tiles ending in an add tile. The setters store a
 * value and turn its switch. addUsers and setHeaderHidden rebuild the header, which waits until
 * loadView has made the table. Switch changes, the add tile and the clear row call virtual hooks
 * that subclasses fill in.
 */
#include "platform/chatscreens/ImConversationSettingsScreen.h"

#include <map>

#include "platform/chatscreens/ImScreenLayout.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCacheViews.h"

namespace {

constexpr double kTileWidth = 70;
constexpr double kTileHeight = 84;

}  // namespace

ImConversationSettingsScreen::ImConversationSettingsScreen() {
    m_notifySwitch = make<Switch>();
    // The notify switch starts matching m_notify, which is true; the pin switch keeps its own
    // initial state.
    m_notifySwitch->setOn(m_notify);
    m_pinSwitch = make<Switch>();
}

std::string ImConversationSettingsScreen::localizedText(const std::string& key) {
    static const std::map<std::string, std::string> texts = {
        {"IsDeleteHistoryMsg", "确定清空聊天记录吗？"}, {"Cancel", "取消"}, {"OK", "确定"}};
    auto it = texts.find(key);
    // An unknown key comes back as itself.
    return it == texts.end() ? key : it->second;
}

void ImConversationSettingsScreen::addUsers(const std::vector<ImUserInfo>& users) {
    // Replaces the members rather than adding to them.
    m_users = users;
    rebuildHeader();
}

void ImConversationSettingsScreen::setHeaderHidden(bool hidden) {
    m_headerHidden = hidden;
    rebuildHeader();
}

void ImConversationSettingsScreen::setSwitchNewMessageNotify(bool on) {
    m_notify = on;
    m_notifySwitch->setOn(on);
}

void ImConversationSettingsScreen::setSwitchPinned(bool on) {
    m_pinned = on;
    m_pinSwitch->setOn(on);
}

void ImConversationSettingsScreen::loadView() {
    installImScreenRootView(*this);
    view()->setBackgroundColor(Color::rgb(239, 239, 244));
    // Created at the view's bounds; viewWillLayoutSubviews then places it below the content top.
    m_table = make<TableView>(view()->bounds(), TableViewStyle::Grouped);
    auto self = std::dynamic_pointer_cast<ImConversationSettingsScreen>(shared_from_this());
    m_table->dataSource = self;
    m_table->delegate = self;
    // First, so that whatever a subclass adds lies above it.
    view()->insertSubview(m_table, 0);
    std::weak_ptr<ImConversationSettingsScreen> weak = self;
    m_notifySwitch->addTarget(ControlEvent::ValueChanged, [weak] {
        if (auto screen = weak.lock()) {
            screen->onNotifySwitchChanged();
        }
    });
    m_pinSwitch->addTarget(ControlEvent::ValueChanged, [weak] {
        if (auto screen = weak.lock()) {
            // The hook receives the switch so it can read the new state.
            screen->onPinSwitchChanged(*screen->m_pinSwitch);
        }
    });
    // Members added before loadView had no table to show in, so the header is built here.
    rebuildHeader();
}

void ImConversationSettingsScreen::viewWillLayoutSubviews() {
    Rect bounds = view()->bounds();
    double top = imContentTop(*this);
    m_table->setFrame({0, top, bounds.size.width, bounds.size.height - top});
}

void ImConversationSettingsScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    viewWillLayoutSubviews();
}

void ImConversationSettingsScreen::rebuildHeader() {
    if (!m_table) {
        return;
    }
    if (m_headerHidden) {
        m_table->setTableHeaderView(nullptr);
        return;
    }
    double width = view()->bounds().size.width;
    // Tiles per row, at least 1. For example, width 320 gives 310/70 = 4.4, so 4 per row. Five
    // members plus the add tile make 6 tiles, which need 2 rows, so the header is 178 high.
    int perRow = std::max(1, static_cast<int>((width - 10) / kTileWidth));
    int tiles = static_cast<int>(m_users.size()) + 1;
    int rows = (tiles + perRow - 1) / perRow;
    auto header = make<View>(Rect{0, 0, width, rows * kTileHeight + 10});
    header->setBackgroundColor(Color::white());
    auto place = [&](int index) {
        // With 4 per row, index 5 sits in column 1 of row 1, at x 80 and y 94.
        return Rect{10 + (index % perRow) * kTileWidth, 10 + (index / perRow) * kTileHeight,
                    kTileWidth, kTileHeight};
    };
    for (std::size_t i = 0; i < m_users.size(); ++i) {
        Rect tile = place(static_cast<int>(i));
        // The 50-wide portrait is centered in the 70-wide tile, with the name 4 below it.
        auto portrait = make<ImageView>(Rect{tile.origin.x + 10, tile.origin.y, 50, 50});
        portrait->setCornerRadius(4);
        ImageCache::setImage(portrait, m_users[i].portraitUri, Image::named("icon"));
        auto name = make<Label>(Rect{tile.origin.x, tile.origin.y + 54, kTileWidth, 18});
        name->setFont(Font::system(12));
        name->setTextAlignment(TextAlignment::Center);
        name->setText(m_users[i].name.empty() ? m_users[i].userId : m_users[i].name);
        header->addSubview(portrait);
        header->addSubview(name);
    }
    // The add tile always takes the slot after the last member.
    Rect addTile = place(static_cast<int>(m_users.size()));
    auto add = make<Button>();
    add->setFrame({addTile.origin.x + 10, addTile.origin.y, 50, 50});
    add->setTitle("+");
    add->setTitleFont(Font::system(28));
    add->setTitleColor(Color::rgb(160, 160, 160));
    add->setBorderWidth(1);
    add->setBorderColor(Color::rgb(200, 200, 200));
    add->setCornerRadius(4);
    std::weak_ptr<ImConversationSettingsScreen> weak =
        std::dynamic_pointer_cast<ImConversationSettingsScreen>(shared_from_this());
    add->addTarget(ControlEvent::TouchUpInside, [weak] {
        if (auto screen = weak.lock()) {
            screen->onAddMemberTapped();
        }
    });
    header->addSubview(add);
    m_table->setTableHeaderView(header);
}

TableViewCellPtr ImConversationSettingsScreen::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell("setting");
    if (!cell) {
        cell = make<TableViewCell>(TableViewCellStyle::Default, "setting");
    }
    // A reused cell may hold a switch, so the clear row starts without one.
    cell->setAccessoryView(nullptr);
    // Only the switch rows lose the selection look.
    cell->setSelectionStyleNone(path.section == 0);
    if (path.section == 0 && path.row == 0) {
        cell->textLabel()->setText("新消息通知");
        cell->setAccessoryView(m_notifySwitch);
    } else if (path.section == 0) {
        cell->textLabel()->setText("置顶聊天");
        cell->setAccessoryView(m_pinSwitch);
    } else {
        cell->textLabel()->setText("清空聊天记录");
    }
    return cell;
}

void ImConversationSettingsScreen::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // Only the clear row reacts to selection; the switch rows do nothing.
    if (path.section == 1) {
        onClearHistoryTapped();
    }
}
