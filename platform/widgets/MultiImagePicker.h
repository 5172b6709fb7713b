#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

enum class PickedMediaType { Image, Movie };

// One picked item. The picture is read from the library when asked, so a long
// pick holds no decoded pictures.
struct PickedMediaInfo {
    PickedMediaType mediaType = PickedMediaType::Image;
    std::string name;
    std::string path;
    // The full-size, unedited picture; none for a film or an unreadable file.
    ImagePtr originalImage() const;
};

// A chooser of several items of the photo library (the image picker's folder),
// presented over a screen. A tap on an item's name picks it (its place in the pick
// order shows beside it) or, when picked, puts it back; "完成" hands the picks over
// in pick order, "取消" gives up. Hooks run on the main loop after the tap.
class MultiImagePicker : public ViewController,
                         public TableViewDataSource,
                         public TableViewDelegate {
public:
    static constexpr const char* kConfirmTitle = "完成";

    std::string className() const override { return "MultiImagePicker"; }

    int maximumNumberOfSelection = 100;
    std::vector<PickedMediaType> mediaTypes{PickedMediaType::Image, PickedMediaType::Movie};
    std::function<void(const std::vector<PickedMediaInfo>&)> onImagesPicked;
    std::function<void()> onImagePickCancel;

    void viewDidLoad() override;
    // The items on offer, sorted by name, and the picked ones in pick order.
    const std::vector<std::string>& itemNames() const { return m_names; }
    const std::vector<std::string>& pickedNames() const { return m_picked; }
    // As a tap on an item, on "完成", on "取消". A pick past the maximum is refused.
    void toggleItem(const std::string& name);
    void confirm();
    void cancel();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    bool offers(PickedMediaType type) const;
    void buildBar();
    void showCount();

    std::vector<std::string> m_names;
    std::vector<std::string> m_picked;
    std::shared_ptr<TableView> m_table;
    std::shared_ptr<Label> m_count;
};
using MultiImagePickerPtr = std::shared_ptr<MultiImagePicker>;
