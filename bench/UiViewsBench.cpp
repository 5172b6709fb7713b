/*
 * Times two platform UI paths without the app: scrolling a 10,000-row table one screen height at a
 * time with reused cells, and sizing a wrapping Chinese label to a 300-point width.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

class LongList : public TableViewDataSource {
public:
    int numberOfRows(TableView&, int) override { return 10000; }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override {
        // A cell is created only when the reuse pool for "row" is empty; otherwise a reused cell
        // gets new text.
        auto cell = table.dequeueReusableCell("row");
        if (!cell)
            cell = make<TableViewCell>(TableViewCellStyle::Subtitle, "row");
        cell->textLabel()->setText("战队 " + std::to_string(path.row));
        cell->detailTextLabel()->setText("胜率 52%");
        return cell;
    }
};

// Scrolling a long list one screen at a time: cells come from the reuse pool.
void BM_TableViewScrollByScreen(benchmark::State& state) {
    PlatformReset::resetAll();
    auto table = make<TableView>(Rect{0, 0, 375, 603});
    auto source = std::make_shared<LongList>();
    table->dataSource = source;
    table->reloadData();
    double offset = 0;
    for (auto _ : state) {
        // The offset steps by one 603-point screen and returns to the top when the next step would
        // pass the largest offset.
        offset += 603;
        if (offset > table->maxContentOffset().y)
            offset = 0;
        table->setContentOffset({0, offset});
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
    PlatformReset::resetAll();
}
BENCHMARK(BM_TableViewScrollByScreen);

// Sizing a wrapping Chinese paragraph, as list cells do for every row.
void BM_LabelSizeThatFits(benchmark::State& state) {
    auto label = make<Label>();
    label->setNumberOfLines(0);
    label->setFont(Font::system(14));
    label->setText("本周六晚八点俱乐部内部联赛开始报名，请各位队长尽快提交参赛名单并确认时间。");
    for (auto _ : state) {
        // Height 0 leaves the height open, so the label measures its wrapped lines against the
        // 300-point width.
        benchmark::DoNotOptimize(label->sizeThatFits({300, 0}));
    }
}
BENCHMARK(BM_LabelSizeThatFits);

}  // namespace
