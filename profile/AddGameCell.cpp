/*
 * Fills the title and the edit text from the model; a null model leaves the cell unchanged.
 */
#include "profile/AddGameCell.h"

void AddGameCell::setModel(const AddGameModelPtr& model) {
    m_model = model;
    if (!model)
        return;
    titleLabel()->setText(model->name);
    edit()->setText(model->edit);
}
