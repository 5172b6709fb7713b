/*
 * Shows one conversation's messages in a table above an input bar, reading them page by page from
 * the kit's transport and following the kit's notifications. loadView builds the views and wires
 * the buttons and field, viewDidLoad adds the settings item and three observers, and
 * viewWillAppear lays out, reloads and checks whether an ended discussion should close. m_messages
 * holds oldest first: reloadMessages replaces it with the newest page and readOlderPage puts
 * earlier pages in front. Every asynchronous callback returns to the main loop and reaches the
 * screen through a weak pointer. Row heights come from text sizes cached by message id and table
 * width.
 */
#include "platform/chatscreens/ImConversationScreen.h"

#include <algorithm>
#include <iterator>

#include "platform/chat/ImKit.h"
#include "platform/chat/ImVoiceDevices.h"
#include "platform/chatscreens/ImConversationListScreen.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "platform/chatscreens/ImScreenLayout.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ProgressHud.h"

namespace {

// Gives both the shown and the measured text. A voice message shows a label and its duration
// followed by a double quote, e.g. duration 5 ends in 5"; any other message shows its text.
std::string bubbleText(const ImMessage& message) {
    if (message.isVoice()) {
        return "[语音] " + std::to_string(message.voiceDuration) + "\"";
    }
    return message.text;
}

// The messages of a page the store holds (those waiting for it have no id yet).
std::size_t storedCount(const std::vector<ImMessage>& messages) {
    // Tells reloadMessages whether the store may hold more. Unsent messages are left out so they
    // cannot make a short page look full.
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(),
                      [](const ImMessage& message) { return message.messageId != 0; }));
}

void toast(const std::string& text) {
    // Shown on the key window rather than this screen's view, so keepUnsent can call it after the
    // screen is gone.
    ProgressHud::showTextAddedTo(Application::shared().keyWindow(), text, 2);
}
}  // namespace

// The given title stays until a conversation-change notification renames a discussion.
ImConversationScreen::ImConversationScreen(ImConversationType type, std::string target,
                                           std::string title)
    : conversationType(type), targetId(std::move(target)) {
    setTitle(title);
}

// Each id stays 0 until viewDidLoad registers it, so a screen whose view never loaded removes
// nothing.
ImConversationScreen::~ImConversationScreen() {
    if (m_observer) {
        NotificationCenter::defaultCenter().removeObserver(m_observer);
    }
    if (m_conversationsObserver) {
        NotificationCenter::defaultCenter().removeObserver(m_conversationsObserver);
    }
    if (m_endedObserver) {
        NotificationCenter::defaultCenter().removeObserver(m_endedObserver);
    }
}

// Closures capture this weak pointer and lock it before each use, so a retained closure does not
// keep the screen alive. shared_from_this needs the screen to be owned by a shared_ptr.
std::weak_ptr<ImConversationScreen> ImConversationScreen::weakSelf() {
    return std::dynamic_pointer_cast<ImConversationScreen>(shared_from_this());
}

void ImConversationScreen::loadView() {
    installImScreenRootView(*this);
    auto root = view();
    root->setBackgroundColor(Color::rgb(240, 240, 240));
    m_table = make<TableView>();
    m_table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_table->setBackgroundColor(ImMessageCell::kTableColor);
    // Every dequeued cell comes from this factory, which is what lets cellForRow cast it to
    // ImMessageCell.
    m_table->registerCellFactory(ImMessageCell::kReuseId, [] { return make<ImMessageCell>(); });
    auto self = std::dynamic_pointer_cast<ImConversationScreen>(shared_from_this());
    m_table->dataSource = self;
    m_table->delegate = self;
    root->addSubview(m_table);

    m_inputBar = make<View>();
    m_inputBar->setBackgroundColor(Color::rgb(248, 248, 248));
    m_talk = make<Button>();
    m_talk->setTitle("按住 说话");
    m_talk->setTitleColor(Color::rgb(80, 80, 80));
    m_talk->setTitleFont(Font::system(14));
    m_talk->setBorderWidth(1);
    m_talk->setBorderColor(Color::rgb(200, 200, 200));
    m_talk->setCornerRadius(4);
    m_field = make<TextField>();
    m_field->setPlaceholder("输入消息");
    m_field->setBackgroundColor(Color::white());
    m_field->returnKeyType = ReturnKeyType::Send;
    m_field->delegate = self;
    m_send = make<Button>();
    m_send->setTitle("发送");
    m_send->setTitleColor(Color::rgb(0, 122, 255));
    for (const auto& part : std::vector<ViewPtr>{m_talk, m_field, m_send}) {
        m_inputBar->addSubview(part);
    }
    root->addSubview(m_inputBar);

    auto weak = weakSelf();
    // Until the lookup reports user info, cells show the sender id and the placeholder portrait;
    // its callback then reloads the table. cellForRow uses m_users, so rows can only be asked for
    // after loadView.
    m_users = std::make_unique<ImUserInfoLookup>([weak] {
        if (auto screen = weak.lock(); screen && screen->m_table) {
            screen->m_table->reloadData();
        }
    });
    m_send->addTarget(ControlEvent::TouchUpInside, [weak] {
        if (auto screen = weak.lock()) {
            screen->sendFieldText();
        }
    });
    // Held down the microphone records; letting go sends what it recorded.
    m_talk->addTarget(ControlEvent::TouchDown, [weak] {
        if (auto screen = weak.lock()) {
            screen->m_talk->setTitle("松开 发送");
        }
    });
    // sendVoice drops an empty recording, so a release with nothing recorded only restores the
    // title.
    m_talk->addTarget(ControlEvent::TouchUpInside, [weak] {
        if (auto screen = weak.lock()) {
            screen->m_talk->setTitle("按住 说话");
            screen->sendVoice(ImVoiceDevices::recordAmr());
        }
    });
}

void ImConversationScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    auto weak = weakSelf();
    navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("设置", [weak] {
        if (auto screen = weak.lock()) {
            screen->onSettingsButton();
        }
    }));
    // Both the target id and the type must match, because the same id may appear under another
    // conversation type.
    m_observer = NotificationCenter::defaultCenter().addObserver(
        ImKit::kDidReceiveMessage, [weak](const Notification& note) {
            auto screen = weak.lock();
            if (!screen || note.userInfo["targetId"].string() != screen->targetId ||
                note.userInfo["type"].integerValue() !=
                    static_cast<int>(screen->conversationType)) {
                return;
            }
            screen->reloadMessages();
        });
    // A discussion shows its name as the kit lists it now (renamed by an owner).
    m_conversationsObserver = NotificationCenter::defaultCenter().addObserver(
        ImKit::kDidChangeConversations, [weak](const Notification&) {
            auto screen = weak.lock();
            if (!screen || screen->conversationType != ImConversationType::Discussion) {
                return;
            }
            // Each matching row with a non-empty title sets it, so the last match wins, and an
            // empty title keeps the current one.
            for (const auto& row : ImKit::shared().transport().conversationList()) {
                if (row.model.conversationType == ImConversationType::Discussion &&
                    row.model.targetId == screen->targetId &&
                    !row.model.conversationTitle.empty()) {
                    screen->setTitle(row.model.conversationTitle);
                }
            }
        });
    // The notification itself is not checked. closeIfEnded asks the transport about this screen's
    // own target, so the end of another discussion leaves it open.
    m_endedObserver = NotificationCenter::defaultCenter().addObserver(
        ImKit::kDidEndDiscussion, [weak](const Notification&) {
            if (auto screen = weak.lock()) {
                screen->closeIfEnded();
            }
        });
}

void ImConversationScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Laid out first so the table has its frame before reloadMessages scrolls to the newest row.
    viewWillLayoutSubviews();
    reloadMessages();
    // Opened after it ended (from a notice or an old link): it closes once shown.
    auto weak = weakSelf();
    // Deferred to the main loop so the pop runs after the appearance now in progress.
    dispatchMain([weak] {
        if (auto screen = weak.lock()) {
            screen->closeIfEnded();
        }
    });
}

void ImConversationScreen::closeIfEnded() {
    if (conversationType != ImConversationType::Discussion ||
        !ImKit::shared().transport().hasDiscussionEnded(targetId)) {
        return;
    }
    // Without a navigation stack there is nothing to give way to, and the screen stays.
    auto* stack = navigationController();
    if (!stack) {
        return;
    }
    const auto& screens = stack->viewControllers();
    auto self =
        std::find_if(screens.begin(), screens.end(),
                     [this](const ViewControllerPtr& screen) { return screen.get() == this; });
    // Pops to the screen just below this one, taking this screen and any above it. For example,
    // [list, conversation, settings] becomes [list]. As the root, or when it is not found, nothing
    // changes.
    if (self != screens.end() && self != screens.begin()) {
        stack->popToViewController(std::prev(self)->get(), true);
    }
}

void ImConversationScreen::viewWillLayoutSubviews() {
    Rect bounds = view()->bounds();
    double width = bounds.size.width;
    double barTop = bounds.size.height - kInputBarHeight;
    double top = imContentTop(*this);
    // The stack sizes the view after the first appearance: a conversation that
    // showed its newest message keeps showing it whole above the input bar.
    bool showedNewest = m_table->contentOffset().y >= m_table->maxContentOffset().y;
    m_table->setFrame({0, top, width, barTop - top});
    if (showedNewest) {
        scrollToNewest();
    }
    m_inputBar->setFrame({0, barTop, width, kInputBarHeight});
    // Fixed positions: talk 8–92, field from 100 to width−64, send from width−58, 50 wide. At
    // width 320 the field is 156 wide and send spans 262–312.
    m_talk->setFrame({8, 8, 84, 34});
    m_field->setFrame({100, 8, width - 100 - 64, 34});
    m_send->setFrame({width - 58, 8, 50, 34});
}

void ImConversationScreen::reloadMessages() {
    auto& transport = ImKit::shared().transport();
    // Runs on every reload, including each message received while the screen is open, so it stays
    // read.
    transport.markRead(conversationType, targetId);
    // Replaces any older pages read before, so history scrolled into view is dropped and paging
    // starts over.
    m_messages = transport.messagePage(conversationType, targetId, {.limit = kPageSize});
    // A full page of exactly 50 stored messages leaves this false. The next readOlderPage then
    // gets an empty page and ends paging.
    m_readOldest = storedCount(m_messages) < kPageSize;
    // Before loadView there is no table, but the page is still read and the conversation still
    // marked read.
    if (!m_table) {
        return;
    }
    // Reloading and scrolling to the newest row fire scroll events, and this flag keeps them from
    // starting an older-page read.
    m_reloading = true;
    m_table->reloadData();
    scrollToNewest();
    m_reloading = false;
}

bool ImConversationScreen::nearsTheOldestRead() const {
    // Within a screen of the top, before the member sees the end of what is read.
    return !m_readOldest && m_table->bounds().height() > 0 &&
           m_table->contentOffset().y < m_table->bounds().height();
}

void ImConversationScreen::scrollViewDidScroll(TableView&) {
    if (m_reloading || m_olderPageDue || !nearsTheOldestRead()) {
        return;
    }
    // Read once the table has done with this move: it may be placing its rows.
    m_olderPageDue = true;
    auto weak = weakSelf();
    dispatchMain([weak] {
        if (auto screen = weak.lock()) {
            screen->m_olderPageDue = false;
            if (screen->nearsTheOldestRead()) {
                screen->readOlderPage();
            }
        }
    });
}

void ImConversationScreen::readOlderPage() {
    // Messages waiting to be stored have no id yet and end the newest page.
    const auto oldest =
        std::find_if(m_messages.begin(), m_messages.end(),
                     [](const ImMessage& message) { return message.messageId != 0; });
    // With no stored message there is no id to page before, so paging stops.
    if (oldest == m_messages.end()) {
        m_readOldest = true;
        return;
    }
    auto older = ImKit::shared().transport().messagePage(
        conversationType, targetId, {.before = oldest->messageId, .limit = kPageSize});
    // A short page means none are older, e.g. 30 of 50 returned.
    m_readOldest = older.size() < kPageSize;
    if (older.empty()) {
        return;
    }
    // The row at the top of the view stays as far from it once the page is above.
    const double top = m_table->contentOffset().y;
    // A negative offset, as when bouncing at the top, is clamped to 0 so the point lies in the
    // content; with no row there, row 0 anchors.
    const auto atTop = m_table->indexPathForRowAtPoint({0, std::max(0.0, top)});
    const int anchor = atTop ? atTop->row : 0;
    // The gap is the anchor row's top relative to the view's top. For example, offset 120 with the
    // row at 100 gives −20; after 50 rows are inserted that row is at index anchor+50, and if its
    // top is now 4100 the new offset is 4120, so the same part shows.
    const double gap = m_table->rectForRow({0, anchor}).y() - top;
    const int added = static_cast<int>(older.size());
    m_messages.insert(m_messages.begin(), std::make_move_iterator(older.begin()),
                      std::make_move_iterator(older.end()));
    // Guards the scroll events fired by reloadData and setContentOffset.
    m_reloading = true;
    m_table->reloadData();
    m_table->setContentOffset(
        {m_table->contentOffset().x, m_table->rectForRow({0, anchor + added}).y() - gap});
    m_reloading = false;
}

void ImConversationScreen::scrollToNewest() {
    if (!m_messages.empty()) {
        // The last row is the newest message.
        m_table->scrollToRow({0, static_cast<int>(m_messages.size()) - 1});
    }
}

void ImConversationScreen::sendFieldText() {
    std::string text = m_field->text();
    // Cleared before sending. If the send fails and the message cannot be kept, keepUnsent puts
    // the text back.
    m_field->setText("");
    sendText(text);
}

bool ImConversationScreen::textFieldShouldReturn(TextField&) {
    sendFieldText();
    return false;
}

void ImConversationScreen::sendText(const std::string& text) {
    // Empty text, or text of only spaces, tabs and newlines, sends nothing; the field has already
    // been cleared.
    if (text.find_first_not_of(" \t\n") == std::string::npos) {
        return;
    }
    ImMessage message;
    message.conversationType = conversationType;
    message.targetId = targetId;
    message.text = text;
    // The origin id lets confirmResend send the same message again instead of a new one.
    message.originId = ImTransport::newOriginId();
    send(message);
}

void ImConversationScreen::send(const ImMessage& message) {
    auto weak = weakSelf();
    // Both callbacks go to the main loop before touching the screen or the store.
    ImKit::shared().transport().sendMessage(
        message,
        [weak](const ImMessage&) {
            dispatchMain([weak] {
                if (auto screen = weak.lock()) {
                    screen->reloadMessages();
                }
            });
        },
        [weak, message](ImError) { dispatchMain([weak, message] { keepUnsent(weak, message); }); });
}

void ImConversationScreen::keepUnsent(const std::weak_ptr<ImConversationScreen>& weak,
                                      ImMessage message) {
    // Also when the screen has gone: the text stays in its conversation.
    message.sentTime = DateFormat::now();
    bool kept = ImKit::shared().transport().keepUnsentMessage(message).has_value();
    bool ended = message.conversationType == ImConversationType::Discussion &&
                 ImKit::shared().transport().hasDiscussionEnded(message.targetId);
    // In an ended discussion the screen is neither reloaded nor its field refilled, whether or not
    // the message was kept.
    if (ended) {
        toast("发送失败，讨论组已解散");
        return;  // nowhere to send it ever: its screen closes
    }
    toast("发送失败");
    auto screen = weak.lock();
    if (!screen) {
        return;
    }
    if (kept) {
        // The reload shows the kept message with its resend mark.
        screen->reloadMessages();
        return;
    }
    // Nowhere to keep it: the text goes back in front of what is typed now.
    screen->m_field->setText(message.text + screen->m_field->text());
}

void ImConversationScreen::confirmResend(const ImMessage& message) {
    // Index 0 cancels and index 1 resends; the handler acts only on 1.
    auto alert = AlertView::create("重发该消息?", "", {"取消", "重发"});
    alert->cancelButtonIndex = 0;
    auto weak = weakSelf();
    alert->handler = [weak, message](int index) {
        auto screen = weak.lock();
        if (index != 1 || !screen) {
            return;
        }
        if (message.originId.empty()) {
            // Kept before messages had one: it goes out as a new message.
            ImKit::shared().transport().removeMessage(message);
            screen->reloadMessages();
            screen->sendText(message.text);
            return;
        }
        // The same message: its unsent copy stays until the server took it.
        screen->send(message);
    };
    alert->show();
}

void ImConversationScreen::sendVoice(const std::string& amrBytes) {
    // An empty recording sends nothing.
    if (amrBytes.empty()) {
        return;
    }
    auto weak = weakSelf();
    ImKit::shared().transport().sendVoiceMessage(
        conversationType, targetId, amrBytes,
        [weak](const ImMessage&) {
            dispatchMain([weak] {
                if (auto screen = weak.lock()) {
                    screen->reloadMessages();
                }
            });
        },
        [](ImError) { dispatchMain([] { toast("发送失败"); }); });
}

double ImConversationScreen::heightForRow(TableView& table, const IndexPath& path) {
    // Uses the cached size for the message and width, measuring only on a miss.
    return ImMessageCell::rowHeight(
        textSizeAt(static_cast<std::size_t>(path.row), table.bounds().size.width));
}

double ImConversationScreen::estimatedHeightForRow(TableView& table, const IndexPath& path) {
    const double width = table.bounds().size.width;
    const ImMessage& message = m_messages.at(static_cast<std::size_t>(path.row));
    // A cached size counts only at the current width and for the same shown text. All messages
    // without an id share key 0, so the text check also stops one unsent message from using
    // another's size.
    if (width == m_measuredWidth) {
        auto measured = m_textSizes.find(message.messageId);
        if (measured != m_textSizes.end() && measured->second.text == bubbleText(message))
            return ImMessageCell::rowHeight(measured->second.size);
    }
    if (message.isVoice())
        return ImMessageCell::estimatedRowHeight(bubbleText(message), width);
    return ImMessageCell::estimatedRowHeight(message.text, width);
}

Size ImConversationScreen::textSizeAt(std::size_t row, double tableWidth) {
    // A new width, e.g. after rotation, drops every measurement, since wrapping depends on width.
    if (tableWidth != m_measuredWidth) {
        m_textSizes.clear();
        m_measuredWidth = tableWidth;
    }
    const ImMessage& message = m_messages.at(row);
    std::string shown = bubbleText(message);
    // try_emplace adds an empty entry for a new id. The entry is measured when new, or again when
    // the shown text under that id has changed.
    auto [measured, fresh] = m_textSizes.try_emplace(message.messageId);
    if (fresh || measured->second.text != shown) {
        measured->second.size = ImMessageCell::textSize(shown, tableWidth);
        measured->second.text = std::move(shown);
    }
    return measured->second.size;
}

TableViewCellPtr ImConversationScreen::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ImMessageCell>(
        table.dequeueReusableCell(ImMessageCell::kReuseId));
    const ImMessage& message = m_messages.at(static_cast<std::size_t>(path.row));
    bool own = message.direction == ImMessageDirection::Send;
    // Own messages use the current user. Otherwise, or when the current user is unknown, the
    // lookup answers, possibly with nothing yet.
    auto user = own ? ImKit::shared().currentUser() : std::nullopt;
    if (!user) {
        user = m_users->find(message.senderUserId);
    }
    const double width = table.bounds().size.width;
    const auto row = static_cast<std::size_t>(path.row);
    cell->layout(own, textSizeAt(row, width), width);
    cell->name->setText(user && !user->name.empty() ? user->name : message.senderUserId);
    cell->setOwn(own);
    cell->text->setText(bubbleText(message));
    cell->time->setText(ImConversationListScreen::timeText(message.sentTime, DateFormat::now()));
    // Without a user the URI is empty and the placeholder icon shows.
    ImageCache::setButtonBackgroundImage(cell->portrait, user ? user->portraitUri : "",
                                         ControlState::Normal, Image::named("icon"));
    auto weak = weakSelf();
    std::string sender = message.senderUserId;
    // Cells are reused, so each closure is set again here. Closures capture values rather than row
    // numbers, so a later reload cannot point them at another message.
    cell->onPortrait = [weak, sender] {
        if (auto screen = weak.lock()) {
            screen->onTapPortrait(sender);
        }
    };
    cell->resend->setHidden(!message.unsent);
    // The message is copied, so a resend uses this row's message even after m_messages changes.
    cell->onResend = [weak, message] {
        if (auto screen = weak.lock()) {
            screen->confirmResend(message);
        }
    };
    std::string voice = message.voicePath;
    // Text messages have an empty voice path, so tapping them plays nothing.
    cell->onBubble = [voice] {
        if (!voice.empty()) {
            ImVoiceDevices::play(voice);
        }
    };
    return cell;
}
