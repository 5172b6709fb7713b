#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/chat/ImTypes.h"
#include "platform/chat/ImUserInfoLookup.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The kit's conversation screen: the messages of one conversation (own on the
// right) with portraits, names and times, a text field with a send button, a
// hold-to-talk button that records from the microphone and sends on release.
// A tap on a voice message plays it. Opening it marks the conversation read.
// It reads the newest page of messages, and the page before the oldest shown as
// the member scrolls up to it: opening costs a page whatever the history.
class ImConversationScreen : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public TextFieldDelegate {
public:
    static constexpr double kInputBarHeight = 50;
    // The messages read at a time.
    static constexpr std::size_t kPageSize = 50;

    ImConversationScreen() = default;
    ImConversationScreen(ImConversationType type, std::string targetId, std::string title);
    ~ImConversationScreen() override;
    std::string className() const override { return "ImConversationScreen"; }

    ImConversationType conversationType = ImConversationType::Private;
    std::string targetId;

    const std::vector<ImMessage>& messages() const { return m_messages; }
    TableViewPtr messageTableView() { return m_table; }
    // Reads the conversation's newest page again, marks it read and shows the newest
    // message.
    void reloadMessages();
    void sendText(const std::string& text);
    void sendVoice(const std::string& amrBytes);

    // Hooks; the settings button is the default right bar item.
    virtual void onSettingsButton() {}
    virtual void onTapPortrait(const std::string& userId) { (void)userId; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int numberOfRows(TableView&, int) override { return static_cast<int>(m_messages.size()); }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    // As tall as the message's bubble needs.
    double heightForRow(TableView& table, const IndexPath& path) override;
    // The measured height once known, else a guess from the characters: a long
    // conversation opens at the cost of what shows.
    double estimatedHeightForRow(TableView& table, const IndexPath& path) override;

    // Near the top of what is read, the page before it comes above.
    void scrollViewDidScroll(TableView& table) override;

    // Return in the field sends, as the send button does.
    bool textFieldShouldReturn(TextField& field) override;

private:
    std::weak_ptr<ImConversationScreen> weakSelf();
    void scrollToNewest();
    // Whether the view is near the top of what is read, and older messages remain.
    bool nearsTheOldestRead() const;
    // Puts the page before the oldest message read above it, keeping the rows in
    // view where they are.
    void readOlderPage();
    // Sends what the field holds and empties it.
    void sendFieldText();
    // The size of the row's bubble text, measured once per message and table width.
    Size textSizeAt(std::size_t row, double tableWidth);
    // An own text message (its origin id set); a failure keeps it unsent.
    void send(const ImMessage& message);
    // A failed send: kept in the conversation marked unsent, or back in the field.
    static void keepUnsent(const std::weak_ptr<ImConversationScreen>& weak, ImMessage message);
    // The unsent mark's tap: asks, then sends the message again.
    void confirmResend(const ImMessage& message);
    // An ended discussion has nothing left to show or take: the screen and those
    // above it (its settings) give way to the one it was opened from.
    void closeIfEnded();

    std::vector<ImMessage> m_messages;
    // No message is older than the oldest read.
    bool m_readOldest = false;
    // Set while the table is reloaded from here: its scrolling reads nothing.
    bool m_reloading = false;
    // The older page is to be read once the current move is done.
    bool m_olderPageDue = false;
    struct Measured {
        std::string text;
        Size size;
    };
    std::unordered_map<std::int64_t, Measured> m_textSizes;  // by message id
    double m_measuredWidth = 0;
    TableViewPtr m_table;
    std::shared_ptr<View> m_inputBar;
    std::shared_ptr<TextField> m_field;
    std::shared_ptr<Button> m_send;
    std::shared_ptr<Button> m_talk;
    NotificationCenter::ObserverId m_observer = 0;
    NotificationCenter::ObserverId m_conversationsObserver = 0;
    NotificationCenter::ObserverId m_endedObserver = 0;
    std::unique_ptr<ImUserInfoLookup> m_users;
};
