/*
 * Checks a table's data source and delegate the way the table would query them, and stops at the
 * first bad answer with a message naming the section and row. Counts are asked for twice to catch
 * values that change between asks. Heights come from the delegate when present, with a negative
 * answer standing for the table's own value.
 */
#include "tests/support/TableViewChecker.h"

#include <cmath>
#include <sstream>

namespace {

// A delegate's negative answer means "the table's own value".
bool validHeight(double asked, double fallback, double& effective) {
    // For example, an asked height of -1 with a table value of 44 becomes 44 and passes; NaN,
    // infinity or a negative table value fails.
    effective = asked < 0 ? fallback : asked;
    return std::isfinite(effective) && effective >= 0;
}

std::string at(int section, int row = -1) {
    std::ostringstream out;
    out << "section " << section;
    if (row >= 0)
        out << " row " << row;
    return out.str();
}

}  // namespace

::testing::AssertionResult checkTableDataSource(TableView& table) {
    auto source = table.dataSource.lock();
    if (!source)
        return ::testing::AssertionFailure() << "the table has no data source";
    // Without a delegate, only the table's own heights are checked.
    auto delegate = table.delegate.lock();

    const int sections = source->numberOfSections(table);
    if (sections < 0)
        return ::testing::AssertionFailure() << "negative section count " << sections;
    if (source->numberOfSections(table) != sections) {
        return ::testing::AssertionFailure() << "the section count changes between two asks";
    }
    for (int section = 0; section < sections; ++section) {
        const int rows = source->numberOfRows(table, section);
        if (rows < 0) {
            return ::testing::AssertionFailure()
                   << "negative row count " << rows << " in " << at(section);
        }
        if (source->numberOfRows(table, section) != rows) {
            return ::testing::AssertionFailure()
                   << "the row count of " << at(section) << " changes between two asks";
        }
        // height holds whichever value was checked last. Because || stops at the first failure, a
        // bad header reports the header's value and a bad footer reports the footer's.
        double height = 0;
        if (delegate && (!validHeight(delegate->heightForHeader(table, section),
                                      table.sectionHeaderHeight(), height) ||
                         !validHeight(delegate->heightForFooter(table, section),
                                      table.sectionFooterHeight(), height))) {
            return ::testing::AssertionFailure()
                   << "bad header or footer height " << height << " in " << at(section);
        }
        for (int row = 0; row < rows; ++row) {
            const IndexPath path{section, row};
            if (!source->cellForRow(table, path)) {
                return ::testing::AssertionFailure() << "no cell for " << at(section, row);
            }
            // With no delegate, -1 selects the table's rowHeight.
            const double asked = delegate ? delegate->heightForRow(table, path) : -1;
            if (!validHeight(asked, table.rowHeight(), height)) {
                return ::testing::AssertionFailure()
                       << "bad height " << height << " for " << at(section, row);
            }
        }
    }
    // On success, the message gives the number of sections walked.
    return ::testing::AssertionSuccess() << sections << " sections checked";
}
