#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

// The club's members in a grid of avatars with nicknames; one opens the player.
class ClubMembersViewController : public ViewController,
                                  public CollectionViewDataSource,
                                  public CollectionViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "ClubMembersViewController";

    std::string className() const override { return "ClubMembersViewController"; }
    void viewDidLoad() override;
    void configUI();

    const Value& dataArr() const { return m_dataArr; }
    void setDataArr(const Value& dataArr) { m_dataArr = dataArr; }

    int numberOfItems(CollectionView& view, int section) override;
    CollectionViewCellPtr cellForItem(CollectionView& view, const IndexPath& path) override;
    void didSelectItem(CollectionView& view, const IndexPath& path) override;

private:
    friend class ClubMembersViewControllerTestApi;

    Value m_dataArr;
    // The member records of the list, in its order.
    std::vector<Value> m_members;
    CollectionViewPtr m_collectionView;
};
