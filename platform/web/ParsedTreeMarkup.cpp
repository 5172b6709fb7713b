#include "platform/web/ParsedTreeMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool isOneOf(GumboTag tag, const auto& tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool isVoid(GumboTag tag) {
    static constexpr std::array tags = {
        GUMBO_TAG_AREA,   GUMBO_TAG_BASE,   GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_BR,
        GUMBO_TAG_COL,    GUMBO_TAG_EMBED,  GUMBO_TAG_FRAME,    GUMBO_TAG_HR,      GUMBO_TAG_IMG,
        GUMBO_TAG_INPUT,  GUMBO_TAG_KEYGEN, GUMBO_TAG_LINK,     GUMBO_TAG_META,    GUMBO_TAG_PARAM,
        GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK,  GUMBO_TAG_WBR};
    return isOneOf(tag, tags);
}

// Elements whose text is written as it is, not as markup.
bool isRawText(GumboTag tag) {
    static constexpr std::array tags = {GUMBO_TAG_STYLE,    GUMBO_TAG_SCRIPT,  GUMBO_TAG_XMP,
                                        GUMBO_TAG_IFRAME,   GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES,
                                        GUMBO_TAG_PLAINTEXT};
    return isOneOf(tag, tags);
}

// Elements that hold text only: past the depth they stay, one level below the rest.
bool holdsTextOnly(GumboTag tag) {
    return isVoid(tag) || isRawText(tag) || tag == GUMBO_TAG_TEXTAREA || tag == GUMBO_TAG_TITLE;
}

// The parser drops a newline right after these start tags.
bool dropsFirstNewline(GumboTag tag) {
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_TEXTAREA || tag == GUMBO_TAG_LISTING;
}

bool isElement(const GumboNode& node) {
    return node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE;
}

const GumboVector& childrenOf(const GumboNode& node) {
    return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
}

const GumboNode& childAt(const GumboVector& children, std::size_t i) {
    return *static_cast<const GumboNode*>(children.data[i]);
}

// Tag and attribute names that read back as themselves.
std::string safeName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '-' && c != '_' && c != ':' && c != '.')
            return "";
        out += static_cast<char>(std::tolower(byte));
    }
    return out;
}

std::string nameOf(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    GumboStringPiece original = element.original_tag;
    if (!original.data || original.length == 0)
        return "";
    gumbo_tag_from_original_text(&original);
    return safeName({original.data, original.length});
}

// Levels of elements in the tree, the document's children at the first.
int levelsBelow(const GumboNode& document) {
    int deepest = 0;
    std::vector<std::pair<const GumboNode*, int>> stack{{&document, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        const GumboVector& children = childrenOf(*node);
        for (std::size_t i = 0; i < children.length; ++i) {
            if (isElement(childAt(children, i)))
                stack.emplace_back(&childAt(children, i), depth + 1);
        }
    }
    return deepest;
}

// Writes a parsed tree as markup that the parser builds back into it, without the
// comments, down to a depth, up to a count of elements and texts. Goes down the tree
// by a stack of its own: it may be deeper than a thread's stack holds.
class Writer {
public:
    Writer(int maxDepth, std::size_t maxNodes) : m_maxDepth(maxDepth), m_nodesLeft(maxNodes) {}

    std::string write(const GumboNode& document) {
        m_out = "<!DOCTYPE html>";
        std::vector<Open> open{{&document, 0, "", Text::Escaped, 0, false}};
        while (!open.empty()) {
            Open& parent = open.back();
            const GumboVector& children = childrenOf(*parent.node);
            if (parent.next == children.length || m_nodesLeft == 0) {
                m_out += parent.endTag;
                open.pop_back();
                continue;
            }
            const GumboNode& child = childAt(children, parent.next++);
            if (child.type == GUMBO_NODE_COMMENT)
                continue;
            --m_nodesLeft;
            if (isElement(child)) {
                Open opened = start(child, parent);
                open.push_back(std::move(opened));
            } else {
                write(child.v.text.text, parent.text);
            }
        }
        return m_out;
    }

private:
    // How the text inside an element is written.
    enum class Text { Escaped, Literal, Script };

    struct Open {
        const GumboNode* node;
        std::size_t next;    // the child to write next
        std::string endTag;  // empty for an element left out
        Text text;
        int depth;
        // Whether the element written nearest around is of a drawing or a formula, in
        // which the parser reads no text as it is.
        bool foreign;
    };

    Open start(const GumboNode& node, const Open& parent) {
        const GumboElement& element = node.v.element;
        // The kind of an element of HTML's own; inside drawings and formulas a script
        // or a style holds elements like any other.
        const GumboTag tag =
            element.tag_namespace == GUMBO_NAMESPACE_HTML ? element.tag : GUMBO_TAG_UNKNOWN;
        const int depth = parent.depth + 1;
        const std::string name = nameOf(element);
        if (name.empty() || (depth > m_maxDepth && !holdsTextOnly(tag)))
            return {&node, 0, "", parent.text, depth, parent.foreign};
        m_out += '<' + name;
        for (std::size_t i = 0; i < element.attributes.length; ++i) {
            const auto& attribute = *static_cast<const GumboAttribute*>(element.attributes.data[i]);
            const std::string attributeName = safeName(attribute.name);
            if (attributeName.empty())
                continue;
            m_out += ' ' + attributeName + "=\"";
            escaped(attribute.value, true);
            m_out += '"';
        }
        m_out += '>';
        if (isVoid(tag))
            return {&node, element.children.length, "", Text::Escaped, depth, false};
        if (dropsFirstNewline(tag) && element.children.length > 0) {
            const GumboNode& first = childAt(element.children, 0);
            if (!isElement(first) && first.type != GUMBO_NODE_COMMENT &&
                first.v.text.text[0] == '\n')
                m_out += '\n';
        }
        const Text text = parent.foreign            ? Text::Escaped
                          : tag == GUMBO_TAG_SCRIPT ? Text::Script
                          : isRawText(tag)          ? Text::Literal
                                                    : Text::Escaped;
        const bool foreign = element.tag_namespace != GUMBO_NAMESPACE_HTML;
        return {&node, 0, "</" + name + ">", text, depth, foreign};
    }

    void write(std::string_view text, Text how) {
        if (how == Text::Escaped) {
            escaped(text, false);
            return;
        }
        if (how == Text::Literal) {
            m_out += text;
            return;
        }
        // A script's text may hold what reads as its end tag outside the state it was
        // read in; scripts show nothing, so it is broken apart.
        for (std::size_t at = 0; at < text.size(); ++at) {
            m_out += text[at];
            if (text[at] == '<' && at + 1 < text.size() && text[at + 1] == '/')
                m_out += '\\';
        }
    }

    void escaped(std::string_view text, bool attribute) {
        for (const char c : text) {
            switch (c) {
                case '&':
                    m_out += "&amp;";
                    break;
                case '"':
                    m_out += attribute ? "&quot;" : "\"";
                    break;
                case '<':
                    m_out += attribute ? "<" : "&lt;";
                    break;
                case '>':
                    m_out += attribute ? ">" : "&gt;";
                    break;
                default:
                    m_out += c;
            }
        }
    }

    int m_maxDepth;
    std::size_t m_nodesLeft;
    std::string m_out;
};

}  // namespace

int ParsedTreeMarkup::depthOf(const GumboOutput& tree) {
    return levelsBelow(*tree.document);
}

std::string ParsedTreeMarkup::write(const GumboOutput& tree, int maxDepth, std::size_t maxNodes) {
    return Writer(maxDepth, maxNodes).write(*tree.document);
}
