/*
 * Declares the address row, reused by identifier through cellWithTableView and filled by setModel.
 */
#pragma once

#include <memory>

#include "clubs/AddressModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The address row of the table club page.
class LocationCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "LocationCell";
    // Text the label shows before setModel is first called.
    static constexpr const char* kSampleAddress = "上海市徐汇区漕溪北路88号";

    LocationCell();
    std::string className() const override { return "LocationCell"; }
    static std::shared_ptr<LocationCell> cellWithTableView(TableView& tableView);

    void setModel(const AddressModelPtr& model);

private:
    friend class LocationCellTestApi;

    // Holds the last model handed to setModel; the label is filled from it at once.
    AddressModelPtr m_model;
    LabelPtr m_address;
};
