#pragma once

#include <memory>
#include <string>

#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

// Image views and buttons showing images from URLs through the image cache. A view
// or button shows the image only while the URL is still the last one set on it;
// views that moved on (or are gone) get no completion.
namespace ImageCache {

// The completion runs on success and on failure (with no image).
void setImage(const std::shared_ptr<ImageView>& view, const std::string& url,
              ImagePtr placeholder = nullptr, Completion completion = {});
void setButtonImage(const std::shared_ptr<Button>& button, const std::string& url,
                    ControlState state, ImagePtr placeholder = nullptr);
void setButtonBackgroundImage(const std::shared_ptr<Button>& button, const std::string& url,
                              ControlState state, ImagePtr placeholder = nullptr);
// Forgets the URLs the buttons wait for.
void forgetButtons();

}  // namespace ImageCache
