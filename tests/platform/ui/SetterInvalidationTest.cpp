/*
 * Checks that setters on a text field, a table, a cell and a progress HUD mark the window as
 * needing display only when the value really changes. It also checks that a text field's right
 * view and a table's row height reshape the layout. Each case in the table-driven test runs after
 * a layout with the flag cleared, calls a setter with the value already held, and then with a new
 * one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/ProgressHud.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class SetterInvalidationTest : public UiTest {};

// A look that changes asks the window for a frame; setting the same value does not.
TEST_F(SetterInvalidationTest, LookSettersAskForAFrameOnlyWhenTheValueChanges) {
    auto window = keyWindow();
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    auto table = make<TableView>(Rect{0, 0, 200, 300});
    auto cell = make<TableViewCell>();
    auto hud = make<ProgressHud>(Rect{0, 0, 200, 200});
    // All four views sit in the window, so their requests for a frame reach
    // window->needsDisplay().
    for (const ViewPtr& view : {ViewPtr(field), ViewPtr(table), ViewPtr(cell), ViewPtr(hud)})
        window->addSubview(view);
    auto button = View::create({0, 0, 40, 20});
    // These values are set before the loop so that each "same" lambda repeats a value the view
    // already holds.
    field->setRightView(button);
    table->setRowHeight(60);
    hud->setLabelText("稍等");
    cell->setAccessoryType(TableViewCellAccessory::Checkmark);

    struct Case {
        const char* name;
        std::function<void()> same;
        std::function<void()> changed;
    };
    const Case cases[] = {
        {"right view", [&] { field->setRightView(button); }, [&] { field->setRightView(nullptr); }},
        {"row height", [&] { table->setRowHeight(60); }, [&] { table->setRowHeight(44); }},
        {"separator colour", [&] { table->setSeparatorColor(table->separatorColor()); },
         [&] { table->setSeparatorColor(Color::red()); }},
        {"accessory", [&] { cell->setAccessoryType(TableViewCellAccessory::Checkmark); },
         [&] { cell->setAccessoryType(TableViewCellAccessory::None); }},
        {"hud label", [&] { hud->setLabelText("稍等"); }, [&] { hud->setLabelText("好了"); }},
        {"hud offset", [&] { hud->setYOffset(0); }, [&] { hud->setYOffset(40); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Laying out first keeps a pending layout from the previous case's change from setting the
        // flag again after it is cleared.
        window->layoutTree();
        window->setNeedsDisplayFlag(false);
        c.same();
        EXPECT_FALSE(window->needsDisplay());
        c.changed();
        EXPECT_TRUE(window->needsDisplay());
    }
}

TEST_F(SetterInvalidationTest, AFieldsEndViewsAreSwappedInPlace) {
    auto window = keyWindow();
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    window->addSubview(field);
    window->layoutTree();
    // The text rect is measured with no right view, so a 60-point right view must take exactly 60
    // points from it.
    const double fullWidth = field->textRect().width();

    auto send = View::create({0, 0, 60, 30});
    field->setRightView(send);
    window->layoutTree();
    EXPECT_EQ(send->superview(), field.get());
    EXPECT_DOUBLE_EQ(field->textRect().width(), fullWidth - 60);

    auto other = View::create({0, 0, 20, 30});
    field->setRightView(other);
    window->layoutTree();
    // Replacing the right view must detach the old one, not just hide it.
    EXPECT_EQ(send->superview(), nullptr) << "the replaced view stayed in the field";
    EXPECT_EQ(other->superview(), field.get());
}

TEST_F(SetterInvalidationTest, ANewRowHeightPlacesTheRowsAgain) {
    struct Rows : TableViewDataSource {
        int numberOfRows(TableView&, int) override { return 3; }
        TableViewCellPtr cellForRow(TableView&, const IndexPath&) override {
            return make<TableViewCell>();
        }
    };
    auto source = std::make_shared<Rows>();
    auto table = make<TableView>(Rect{0, 0, 200, 400});
    table->dataSource = source;
    keyWindow()->addSubview(table);
    table->reloadData();
    // Three rows at the default 44 points give 132; after setRowHeight(80) and a layout they give
    // 240.
    EXPECT_DOUBLE_EQ(table->contentSize().height, 3 * 44);
    table->setRowHeight(80);
    keyWindow()->layoutTree();
    EXPECT_DOUBLE_EQ(table->contentSize().height, 3 * 80);
}

}  // namespace
