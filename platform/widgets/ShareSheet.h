#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class ShareSheetDelegate {
public:
    virtual ~ShareSheetDelegate() = default;
    virtual void onShareButton(int index) = 0;
    virtual void onShareCancel() {}
};

// A panel of share targets that rises from the bottom of a view over a dimmed
// backdrop. Each target is an icon over a title; a blank one (no title, no image)
// is still a target. A tap on a target hides the sheet and then tells the delegate
// its index; a tap on the backdrop or the cancel button hides it and cancels.
class ShareSheet : public View {
public:
    struct Item {
        std::string title;
        std::string imageName;
    };

    static constexpr int kColumns = 4;
    static constexpr double kTitleHeight = 44;
    static constexpr double kItemHeight = 96;
    static constexpr double kIconSize = 52;
    static constexpr double kCancelHeight = 50;
    static constexpr double kAnimationDuration = 0.25;

    ShareSheet(std::string title, std::optional<std::string> cancelTitle, std::vector<Item> items);
    static std::shared_ptr<ShareSheet> create(std::string title,
                                              std::optional<std::string> cancelTitle,
                                              std::vector<Item> items);
    std::string className() const override { return "ShareSheet"; }

    const std::string& title() const { return m_title; }
    const std::optional<std::string>& cancelTitle() const { return m_cancelTitle; }
    const std::vector<Item>& items() const { return m_items; }
    std::weak_ptr<ShareSheetDelegate> delegate;

    // Covers the view's bounds and slides the panel up.
    void showInView(const ViewPtr& view);
    // Slides the panel down and leaves the view; tells no one.
    void hide();
    bool isShowing() const { return m_showing; }

    // The white panel and the target buttons (in item order), for hosts and tests.
    ViewPtr panel() const { return m_panel; }
    const std::vector<ButtonPtr>& itemButtons() const { return m_itemButtons; }
    ButtonPtr cancelButton() const { return m_cancelButton; }

    void layoutSubviews() override;
    // A tap that reaches the sheet itself fell on the backdrop.
    void tap(Point local) override;
    void touchBegan(Point local) override { (void)local; }

private:
    void build();
    ButtonPtr makeItemButton(const Item& item, int index);
    double panelHeight() const;
    Rect panelFrame(bool shown) const;
    void chooseItem(int index);
    void cancel();

    std::string m_title;
    std::optional<std::string> m_cancelTitle;
    std::vector<Item> m_items;
    ViewPtr m_panel;
    std::shared_ptr<Label> m_titleLabel;
    std::vector<ButtonPtr> m_itemButtons;
    ButtonPtr m_cancelButton;
    bool m_showing = false;
};
using ShareSheetPtr = std::shared_ptr<ShareSheet>;
