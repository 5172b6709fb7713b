/*
 * Drives a search bar in the key window through a UiDriver, which focuses, types and taps by
 * visible text, and checks both the bar's state and the ordered log kept by a recording delegate.
 * The fixture gives the bar a placeholder and the Search return key and sets its delegate before
 * adding it to the window, so each test starts with an empty, unfocused bar. The tests cover the
 * begin, change, search and end order; setText and a refused begin; the optional cancel and
 * results buttons narrowing the field; sizeToFit and field frames; and a delegate released before
 * use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/UiDriver.h"
#include "platform/ui/SearchBar.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Each hook appends one string to log, so a test checks the whole call order with one vector
// comparison; allowBegin is what shouldBegin answers, so a test can refuse focus.
class RecordingSearchDelegate : public SearchBarDelegate {
public:
    std::vector<std::string> log;
    bool allowBegin = true;

    bool searchBarShouldBeginEditing(SearchBar&) override {
        log.push_back("shouldBegin");
        return allowBegin;
    }
    void searchBarTextDidBeginEditing(SearchBar&) override { log.push_back("didBegin"); }
    void searchBarTextDidEndEditing(SearchBar&) override { log.push_back("didEnd"); }
    void searchBarTextDidChange(SearchBar&, const std::string& text) override {
        log.push_back("change " + text);
    }
    void searchBarSearchButtonClicked(SearchBar& bar) override {
        log.push_back("search " + bar.text());
    }
    void searchBarCancelButtonClicked(SearchBar&) override { log.push_back("cancel"); }
    void searchBarResultsListButtonClicked(SearchBar&) override { log.push_back("results"); }
};

class SearchBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        bar = make<SearchBar>(Rect{0, 64, 375, 30});
        bar->setPlaceholder("查找俱乐部...");
        bar->setReturnKeyType(ReturnKeyType::Search);
        // The last test resets the fixture's pointer to this delegate and still expects typing and
        // the search key to work.
        bar->delegate = observer;
        keyWindow()->addSubview(bar);
    }
    // Uses the frame in window coordinates, because that is where ui.tapAt looks for the view to
    // hit.
    Point centreOf(const View& view) const {
        const Rect f = view.frameInWindow();
        return {f.midX(), f.midY()};
    }

    std::shared_ptr<SearchBar> bar;
    std::shared_ptr<RecordingSearchDelegate> observer = std::make_shared<RecordingSearchDelegate>();
    UiDriver ui;
};

TEST_F(SearchBarTest, TypingAndTheSearchKeyReachTheDelegate) {
    // Before any typing, only the placeholder shows, and focus finds the bar by that text.
    EXPECT_EQ(ui.visibleTexts(), std::vector<std::string>{"查找俱乐部..."});
    ASSERT_TRUE(ui.focus("查找俱乐部..."));
    EXPECT_TRUE(bar->isFirstResponder());
    EXPECT_EQ(bar->returnKeyType(), ReturnKeyType::Search);
    ASSERT_TRUE(ui.type("战队"));
    // A newline acts as the return key; with the Search return key it reports the current text to
    // the search hook and leaves the bar focused.
    ASSERT_TRUE(ui.type("\n"));
    EXPECT_EQ(bar->text(), "战队");
    EXPECT_TRUE(bar->isFirstResponder()) << "the search key alone keeps the keyboard";
    EXPECT_TRUE(ui.expectText("战队"));

    // Editing ends only on an explicit resign, which is why didEnd is the last entry in the
    // expected log.
    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_EQ(keyWindow()->firstResponder(), nullptr) << "the keyboard is dismissed";
    EXPECT_EQ(observer->log, (std::vector<std::string>{"shouldBegin", "didBegin", "change 战队",
                                                       "search 战队", "didEnd"}));
}

TEST_F(SearchBarTest, SetTextIsQuietAndARefusedBeginTakesNoKeyboard) {
    bar->setText("俱乐部");
    EXPECT_EQ(bar->text(), "俱乐部");
    // Neither setText call reaches the change hook; clearing the text brings the placeholder back.
    bar->setText("");
    EXPECT_TRUE(ui.expectText("查找俱乐部...")) << "the placeholder shows again";
    EXPECT_TRUE(observer->log.empty());

    observer->allowBegin = false;
    // With allowBegin false, the bar asks once, logs only shouldBegin and does not take focus.
    ui.focus("查找俱乐部...");
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_EQ(observer->log, std::vector<std::string>{"shouldBegin"});
}

TEST_F(SearchBarTest, ButtonsAppearOnAskAndCallTheirHooks) {
    EXPECT_FALSE(bar->cancelButton());
    EXPECT_FALSE(bar->searchResultsButton());
    // The field's width with no buttons, kept so later widths can be compared with it.
    const double fullField = bar->textField()->frame().width();

    bar->setShowsSearchResultsButton(true);
    bar->setShowsCancelButton(true);
    // Lays out the tree so the field's frame reflects the new buttons before it is compared.
    keyWindow()->layoutTree();
    EXPECT_TRUE(ui.expectText("取消"));
    EXPECT_LT(bar->textField()->frame().maxX(), bar->cancelButton()->frame().minX())
        << "the field makes room for the cancel button";
    EXPECT_LT(bar->textField()->frame().width(), fullField);

    ASSERT_TRUE(ui.tapText("取消"));
    // The results button is tapped by point because it shows no text; tapAt returns the view it
    // hit.
    const Point results = centreOf(*bar->searchResultsButton());
    EXPECT_EQ(ui.tapAt(results.x, results.y), bar->searchResultsButton());
    EXPECT_EQ(observer->log, (std::vector<std::string>{"cancel", "results"}));
    EXPECT_FALSE(bar->isFirstResponder()) << "the results button does not focus the field";

    // Hiding both buttons must leave the field with no right view and give back its full width.
    bar->setShowsCancelButton(false);
    bar->setShowsSearchResultsButton(false);
    EXPECT_FALSE(ui.expectText("取消"));
    EXPECT_FALSE(bar->textField()->rightView());
    EXPECT_DOUBLE_EQ(bar->textField()->frame().width(), fullField);
}

TEST_F(SearchBarTest, SizeToFitKeepsTheWidthAndAReshapedFieldHoldsUntilTheBarResizes) {
    // The bar starts 25 points tall; sizeToFit keeps its origin and its 375-point width and sets
    // the height to fittingHeight.
    bar->setFrame({0, 64, 375, 25});
    bar->sizeToFit();
    EXPECT_EQ(bar->frame(), (Rect{0, 64, 375, SearchBar::fittingHeight}));
    const Rect field = bar->textField()->frame();
    EXPECT_GT(field.height(), 0);
    EXPECT_LE(field.maxY(), SearchBar::fittingHeight);

    // A hand-set field frame survives a move of the bar that keeps its size. Narrowing the bar
    // from 375 to 300 lays the field out again: its old frame shrinks by the same 75 points.
    bar->textField()->setFrame({0, 0, 375, 40});
    bar->setFrame({0, 100, 375, SearchBar::fittingHeight});
    keyWindow()->layoutTree();
    EXPECT_EQ(bar->textField()->frame(), (Rect{0, 0, 375, 40})) << "a move keeps it";
    bar->setFrame({0, 100, 300, SearchBar::fittingHeight});
    EXPECT_EQ(bar->textField()->frame(), field.insetBy({0, 0, 0, 75}))
        << "a resize places it again";
}

TEST_F(SearchBarTest, AGoneDelegateIsSkipped) {
    // Drops the test's reference to the delegate; focusing, typing and the search key must still
    // go through.
    observer.reset();
    ASSERT_TRUE(ui.focus("查找俱乐部..."));
    EXPECT_TRUE(ui.type("a"));
    EXPECT_TRUE(ui.type("\n"));
    EXPECT_EQ(bar->text(), "a");
}

}  // namespace
