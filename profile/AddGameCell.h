#pragma once

#include <memory>

#include "profile/AddGameModel.h"
#include "profile/EditCell.h"

// A form row filled from an AddGameModel: its name at the left, its value at
// the right.
class AddGameCell : public EditCell {
public:
    std::string className() const override { return "AddGameCell"; }

    const AddGameModelPtr& model() const { return m_model; }
    void setModel(const AddGameModelPtr& model);

private:
    AddGameModelPtr m_model;
};
