/*
 * Picks, for a tag name, which of litehtml's element classes to build, and wraps it in
 * CountedElement so that its matching, styling and layout spend from the page's PageWork. Tags are
 * compared exactly, in the order below. List items get CountedListItem, which also numbers itself,
 * and any other tag falls back to the generic html_tag.
 */
#include "platform/web/CountedElement.h"

#include "platform/web/CountedListItem.h"

// clang-format off
#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>
// clang-format on

namespace {

// Every element made here holds the same PageWork that was passed in, so all of a page's elements
// spend from one budget.
template <class Base>
litehtml::element::ptr make(const std::shared_ptr<litehtml::document>& doc,
                            const std::shared_ptr<PageWork>& work) {
    return std::make_shared<CountedElement<Base>>(doc, work);
}

}  // namespace

litehtml::element::ptr countedElement(std::string_view tag,
                                      const std::shared_ptr<litehtml::document>& doc,
                                      const std::shared_ptr<PageWork>& work) {
    using namespace litehtml;
    // The kinds litehtml gives these tags.
    if (tag == "style" || tag == "script")
        return nullptr;
    if (tag == "br")
        return make<el_break>(doc, work);
    if (tag == "p")
        return make<el_para>(doc, work);
    if (tag == "img")
        return make<el_image>(doc, work);
    if (tag == "table")
        return make<el_table>(doc, work);
    if (tag == "td" || tag == "th")
        return make<el_td>(doc, work);
    if (tag == "link")
        return make<el_link>(doc, work);
    if (tag == "title")
        return make<el_title>(doc, work);
    if (tag == "a")
        return make<el_anchor>(doc, work);
    if (tag == "tr")
        return make<el_tr>(doc, work);
    if (tag == "base")
        return make<el_base>(doc, work);
    if (tag == "body")
        return make<el_body>(doc, work);
    if (tag == "div")
        return make<el_div>(doc, work);
    if (tag == "font")
        return make<el_font>(doc, work);
    // CountedListItem derives from CountedElement<html_tag> and sets list_index itself, so it is
    // built directly rather than through make.
    if (tag == "li")
        return std::make_shared<CountedListItem>(doc, work);
    // Any tag not listed above, an empty name included, becomes a plain counted html_tag.
    return make<html_tag>(doc, work);
}
