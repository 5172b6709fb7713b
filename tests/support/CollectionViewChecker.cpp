/*
 * Asks the data source for each count twice, catching negative counts or counts that change
 * between calls. It then requests a cell for every index path and stops at the first failure.
 */
#include "tests/support/CollectionViewChecker.h"

::testing::AssertionResult checkCollectionDataSource(CollectionView& collection) {
    // The data source is held weakly; a destroyed one fails here.
    auto source = collection.dataSource.lock();
    if (!source)
        return ::testing::AssertionFailure() << "the collection view has no data source";
    const int sections = source->numberOfSections(collection);
    if (sections < 0 || source->numberOfSections(collection) != sections)
        return ::testing::AssertionFailure() << "bad or changing section count " << sections;
    for (int section = 0; section < sections; ++section) {
        const int items = source->numberOfItems(collection, section);
        if (items < 0 || source->numberOfItems(collection, section) != items) {
            return ::testing::AssertionFailure()
                   << "bad or changing item count " << items << " in section " << section;
        }
        for (int item = 0; item < items; ++item) {
            auto cell = source->cellForItem(collection, {section, item});
            if (!cell || cell->reuseIdentifier().empty()) {
                return ::testing::AssertionFailure()
                       << "no reusable cell for section " << section << " item " << item;
            }
        }
    }
    // The success message carries the section count for the test log.
    return ::testing::AssertionSuccess() << sections << " sections checked";
}
