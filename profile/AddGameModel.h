#pragma once

#include <memory>
#include <string>

// A title and its value for a row of the game-account form.
struct AddGameModel {
    std::string name;
    std::string edit;
};
using AddGameModelPtr = std::shared_ptr<AddGameModel>;
