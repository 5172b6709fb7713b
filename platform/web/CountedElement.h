#pragma once

// litehtml's element headers need its main header first.
// clang-format off
#include <litehtml/litehtml.h>
#include <litehtml/html_tag.h>
// clang-format on

#include <memory>
#include <string_view>

#include "platform/web/PageWork.h"

// One of litehtml's elements whose matching, styling and layout take their work from
// the page's budget (PageWork): past it, a selector matches nothing, a declaration is
// not applied and a box is not laid out, so that each step of the engine's recursion
// costs a unit and no page takes longer than its budget.
template <class Base>
class CountedElement : public Base {
public:
    CountedElement(const std::shared_ptr<litehtml::document>& doc, std::shared_ptr<PageWork> work)
        : Base(doc), m_work(std::move(work)) {}

    void apply_stylesheet(const litehtml::css& stylesheet) override {
        if (m_work->spend(PageWork::unitsOfStyleSheet(stylesheet.selectors().size())))
            Base::apply_stylesheet(stylesheet);
    }
    int select(const litehtml::css_selector& selector, bool applyPseudo) override {
        return m_work->spend(1) ? Base::select(selector, applyPseudo) : litehtml::select_no_match;
    }
    int select(const litehtml::css_element_selector& selector, bool applyPseudo) override {
        std::size_t bytes = selector.m_tag.size();
        for (const auto& attribute : selector.m_attrs)
            bytes += attribute.attribute.size() + attribute.val.size();
        return m_work->spend(PageWork::unitsOfSelectorText(bytes))
                   ? Base::select(selector, applyPseudo)
                   : litehtml::select_no_match;
    }
    // Called on the parent: each goes through the children before the one asking.
    litehtml::element::ptr find_adjacent_sibling(const litehtml::element::ptr& el,
                                                 const litehtml::css_selector& selector,
                                                 bool applyPseudo, bool* isPseudo) override {
        return m_work->spend(childUnits())
                   ? Base::find_adjacent_sibling(el, selector, applyPseudo, isPseudo)
                   : nullptr;
    }
    litehtml::element::ptr find_sibling(const litehtml::element::ptr& el,
                                        const litehtml::css_selector& selector, bool applyPseudo,
                                        bool* isPseudo) override {
        return m_work->spend(childUnits()) ? Base::find_sibling(el, selector, applyPseudo, isPseudo)
                                           : nullptr;
    }
    bool is_nth_child(const litehtml::element::ptr& el, int num, int off,
                      bool ofType) const override {
        return m_work->spend(childUnits()) && Base::is_nth_child(el, num, off, ofType);
    }
    bool is_nth_last_child(const litehtml::element::ptr& el, int num, int off,
                           bool ofType) const override {
        return m_work->spend(childUnits()) && Base::is_nth_last_child(el, num, off, ofType);
    }
    bool is_only_child(const litehtml::element::ptr& el, bool ofType) const override {
        return m_work->spend(childUnits()) && Base::is_only_child(el, ofType);
    }
    // Declarations are parsed again for each element they apply to.
    void add_style(const litehtml::tstring& style, const litehtml::tstring& baseurl) override {
        if (m_work->spend(PageWork::unitsOfDeclarations(style.size())))
            Base::add_style(style, baseurl);
    }
    int render(int x, int y, int maxWidth, bool secondPass) override {
        return m_work->spend(boxUnits()) ? Base::render(x, y, maxWidth, secondPass) : 0;
    }
    int render_inline(const litehtml::element::ptr& container, int maxWidth) override {
        return m_work->spend(boxUnits()) ? Base::render_inline(container, maxWidth) : 0;
    }
    // A box holding floats goes through them for each line and box placed beside them.
    int get_floats_height(litehtml::element_float side) const override {
        return m_work->spend(floatUnits()) ? Base::get_floats_height(side) : 0;
    }
    int get_left_floats_height() const override {
        return m_work->spend(floatUnits()) ? Base::get_left_floats_height() : 0;
    }
    int get_right_floats_height() const override {
        return m_work->spend(floatUnits()) ? Base::get_right_floats_height() : 0;
    }
    int get_line_left(int y) override {
        return m_work->spend(floatUnits()) ? Base::get_line_left(y) : 0;
    }
    int get_line_right(int y, int defRight) override {
        return m_work->spend(floatUnits()) ? Base::get_line_right(y, defRight) : defRight;
    }
    void get_line_left_right(int y, int defRight, int& left, int& right) override {
        if (m_work->spend(floatUnits())) {
            Base::get_line_left_right(y, defRight, left, right);
        } else {
            left = 0;
            right = defRight;
        }
    }
    void add_float(const litehtml::element::ptr& el, int x, int y) override {
        if (m_work->spend(floatUnits()))
            Base::add_float(el, x, y);
    }
    void update_floats(int dy, const litehtml::element::ptr& parent) override {
        if (m_work->spend(floatUnits()))
            Base::update_floats(dy, parent);
    }
    int find_next_line_top(int top, int width, int defRight) override {
        return m_work->spend(floatUnits()) ? Base::find_next_line_top(top, width, defRight) : top;
    }

protected:
    PageWork& work() const { return *m_work; }

private:
    std::uint64_t childUnits() const {
        return PageWork::unitsOfSiblings(this->get_children_count());
    }
    // Each child of a box laid out is placed (words measured, lines broken).
    std::uint64_t boxUnits() const { return 1 + this->get_children_count(); }
    std::uint64_t floatUnits() const {
        return PageWork::unitsOfFloats(this->m_floats_left.size() + this->m_floats_right.size());
    }

    std::shared_ptr<PageWork> m_work;
};

// The element litehtml would make for a tag, counted; null for the elements that
// hold text only (style, script), which litehtml makes itself and which match nothing.
litehtml::element::ptr countedElement(std::string_view tag,
                                      const std::shared_ptr<litehtml::document>& doc,
                                      const std::shared_ptr<PageWork>& work);
