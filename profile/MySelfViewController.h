/*
 * Declares the member's own page controller. It serves as data source and delegate for two tables
 * and an album collection at once, and tells the tables apart by comparing the table passed in.
 * Its state is the fetched record, the lists drawn from it and the photos waiting to upload. Each
 * page build recreates the view members, which stay null until the first answer arrives.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "profile/MemberProfileRecord.h"

class AlbumPhotoSheet;

// The signed-in member's own page: the header with avatar, name and counts, his
// games, activities and album under three tabs, adding a game and uploading
// photos to the album.
class MySelfViewController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate {
public:
    // The values 0, 1 and 2 also index the tab buttons from left to right and place the indicator.
    enum class Tab { Games, Activities, Album };

    std::string className() const override { return "MySelfViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;

    int numberOfItems(CollectionView&, int section) override;
    CollectionViewCellPtr cellForItem(CollectionView& view, const IndexPath& path) override;
    void didSelectItem(CollectionView&, const IndexPath& path) override;
    std::optional<Size> sizeForItem(CollectionView&, const IndexPath& path) override;

private:
    friend class MySelfViewControllerTestApi;

    void load();
    void loaded(const Value& answer);
    void buildPage();
    void buildHeader();
    void buildTabButtons();
    void buildLists();
    ViewPtr buildBar(const std::string& title, void (MySelfViewController::*action)());
    void showTab(Tab tab);
    void showGames() { showTab(Tab::Games); }
    void showActivities() { showTab(Tab::Activities); }
    void showAlbum() { showTab(Tab::Album); }
    void reloadLists();

    void edit();
    void addGame();
    void openUploadSheet();
    void upload();
    void uploaded(const Value& answer);

    MemberProfileRecord m_record;
    MemberProfileLists m_lists;
    // JPEG data from the latest pick, which upload sends as a whole.
    std::vector<Bytes> m_pending;
    Tab m_tab = Tab::Games;

    ViewPtr m_page;
    ViewPtr m_indicator;
    TableViewPtr m_gamesTable;
    TableViewPtr m_activitiesTable;
    CollectionViewPtr m_album;
    ViewPtr m_gamesBar;
    ViewPtr m_albumBar;
    // The placeholder shown over an empty tab; null while the current tab has items.
    ViewPtr m_emptyPicture;
    std::shared_ptr<AlbumPhotoSheet> m_photoSheet;
};
