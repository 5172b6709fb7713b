/*
 * Builds shared bar button items, each factory filling only the fields of its kind and leaving the
 * rest at defaults. It also keeps one app-wide appearance object. A reset entry at the
 * ClientsAndState stage replaces that appearance with a default one, clearing any back-button
 * title adjustment.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/foundation/ResetRegistry.h"

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title,
                                                        std::function<void()> action,
                                                        BarButtonStyle style) {
    auto item = std::make_shared<BarButtonItem>();
    item->title = std::move(title);
    item->action = std::move(action);
    item->style = style;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::string imageName,
                                                        std::function<void()> action) {
    auto item = std::make_shared<BarButtonItem>();
    item->imageName = std::move(imageName);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::system(BarButtonSystemItem systemItem,
                                                     std::function<void()> action) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem = systemItem;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    // A fixed space is a system item with no action; its width is set afterwards.
    auto item = system(BarButtonSystemItem::FixedSpace);
    item->width = width;
    return item;
}

BarButtonItemAppearance& BarButtonItemAppearance::global() {
    static BarButtonItemAppearance appearance;
    return appearance;
}

namespace {

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] {
                                      // Assigns a fresh value instead of replacing the object, so
                                      // references taken from global() stay valid.
                                      BarButtonItemAppearance::global() = BarButtonItemAppearance();
                                  }};

}  // namespace
