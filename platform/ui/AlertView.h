#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class AlertView;
class Button;
class Label;
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) = 0;
};

enum class AlertStyle { Alert, ActionSheet };

// A modal alert or action sheet shown over the window. Buttons are numbered in
// the order given (the cancel button first when there is one). A tap on a button
// closes the alert and then calls the delegate or handler with its index.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::vector<std::string> buttons,
              AlertStyle style = AlertStyle::Alert);
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::vector<std::string> buttons,
                                             AlertStyle style = AlertStyle::Alert);
    std::string className() const override {
        return m_style == AlertStyle::Alert ? "AlertView" : "ActionSheet";
    }

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    void setMessage(const std::string& message);
    const std::vector<std::string>& buttonTitles() const { return m_buttons; }
    AlertStyle style() const { return m_style; }
    // For action sheets: the index of the destructive (red) and cancel buttons, -1 none.
    int destructiveButtonIndex = -1;
    int cancelButtonIndex = -1;
    std::weak_ptr<AlertViewDelegate> delegate;
    std::function<void(int buttonIndex)> handler;

    // Shows it over the key window (the front-most alert takes the taps).
    void show();
    bool isShowing() const;
    // Closes it; with a button index the delegate/handler is called as by a tap.
    void dismiss();
    void dismissWithClickedButtonIndex(int index);
    // The alert shows its texts through its label and button subviews.
    std::vector<std::string> texts() const override;
    void layoutSubviews() override;
    // Taps outside the buttons stop here: nothing behind an alert takes them.
    void tap(Point local) override;
    void touchBegan(Point local) override;

    // Every alert now shown, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    // Closes every alert without calling anyone (a fresh app in tests).
    static void dismissAllSilently();

private:
    void build();
    void clicked(int index);
    void layoutAlert();
    void layoutSheet();
    bool m_shownInWindow = false;
    std::shared_ptr<View> m_box;
    std::shared_ptr<View> m_cancelBox;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::vector<std::shared_ptr<Button>> m_buttonViews;
    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttons;
    AlertStyle m_style;
    bool m_built = false;
};
using AlertViewPtr = std::shared_ptr<AlertView>;
