#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The me tab's row of the signed-in member: avatar, name, signature and the edit
// button. It reads the member record when it is made.
class FirstCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "first";

    FirstCell();
    std::string className() const override { return "FirstCell"; }

    // The screen whose stack receives the profile editor.
    std::weak_ptr<ViewController> delegate;

    // The stored avatar bytes as a picture; the asset "my_face" for text or nothing.
    static ImagePtr storedFace();

private:
    friend class FirstCellTestApi;

    void edit();

    std::shared_ptr<ImageView> m_avatar;
    std::shared_ptr<Label> m_name;
    std::shared_ptr<Label> m_description;
    ButtonPtr m_edit;
};
