/*
 * Declares the films grid screen, which is its own collection view data source and delegate. It
 * keeps the event id it is given, the films of the last answer and the grid built from them.
 * setEventId must be called before the view loads, because loadData reads m_eventId then.
 */
#pragma once

#include <string>
#include <vector>

#include "events/EventMovieModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

// The films of an event in a two-column grid; a card plays its film.
class EventVideoViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
public:
    // Cells are registered and dequeued under this one identifier.
    static constexpr const char* kReuseIdentifier = "cell";

    std::string className() const override { return "EventVideoViewController"; }
    void viewDidLoad() override;

    // The event id as the event's page holds it (text or number).
    void setEventId(const Value& eventId) { m_eventId = eventId; }

    void loadData();
    void createCollectView();

    int numberOfItems(CollectionView& view, int section) override;
    CollectionViewCellPtr cellForItem(CollectionView& view, const IndexPath& path) override;
    std::optional<Size> sizeForItem(CollectionView& view, const IndexPath& path) override;
    std::optional<EdgeInsets> insetForSection(CollectionView& view, int section) override;
    std::optional<double> minimumLineSpacingForSection(CollectionView& view, int section) override;
    void didSelectItem(CollectionView& view, const IndexPath& path) override;

private:
    friend class EventVideoViewControllerTestApi;

    void showFilms(const Value& answer);

    Value m_eventId;
    // Each answer replaces it whole, and cellForItem and didSelectItem index into it by item.
    std::vector<EventMovieModelPtr> m_dataArr;
    CollectionViewPtr m_videoCollectView;
};
