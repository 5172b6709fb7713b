#pragma once

#include <litehtml/litehtml.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/web/PageBudget.h"
#include "platform/web/ShapedText.h"
#include "platform/web/StyleSheetImports.h"

typedef struct _cairo cairo_t;

// What litehtml asks of its host, answered with pango and cairo: fonts and text
// with the CJK fallback of the platform's labels, backgrounds, borders, list
// markers, pictures, clipping, and the page's addresses. Pictures and style
// sheets come from the owner; the container only asks for them.
class WebPageContainer final : public litehtml::document_container {
public:
    // Where a font's lines go, in pixels (positions above the baseline, negative below).
    struct FontMetrics {
        int ascent = 0;
        int descent = 0;
        double underlinePosition = 0;
        double underlineThickness = 1;
        double strikethroughPosition = 0;
        double strikethroughThickness = 1;
    };

    struct Hooks {
        // A picture the page shows (an http or https URL); it may arrive later.
        std::function<void(const std::string& url)> wantsImage;
    };

    // The page's work is measured on the processor clock given (the thread's if none).
    WebPageContainer(std::string pageUrl, const std::map<std::string, std::string>& styleSheets,
                     const std::map<std::string, ImagePtr>& images, Hooks hooks,
                     PageWork::Clock processorClock = {});

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setViewport(int width, int height);
    // The address relative references resolve against: the page's, or its <base>.
    const std::string& baseUrl() const { return m_baseUrl; }
    const std::string& title() const { return m_title; }
    // Style sheets the page refers to that were not among those given.
    const std::set<std::string>& missingStyleSheets() const { return m_missingStyleSheets; }
    std::string resolve(const char* reference, const char* base = nullptr) const;
    // The work the page's styling and layouts took of their budgets.
    PageWork& work() { return m_budget.work(); }
    // The largest box each picture of the page is shown in (CSS pixels, by URL) as
    // laid out: a picture shown at many sizes decodes once, at the largest, and the
    // smaller sizes are resampled from it.
    void setLargestBoxes(std::map<std::string, litehtml::size> boxes) {
        m_largestBoxes = std::move(boxes);
    }
    // Pictures drawn so far that had no pixels to draw until their file, gone, is
    // fetched again.
    std::size_t picturesMissed() const { return m_picturesMissed; }
    const ShapedText& shapedText() const { return m_shaped; }

    // Characters of the longest piece of a word: a longer word (a run of letters with
    // no space, as a hostile page writes one of a megabyte) is cut into pieces of this
    // many, which lines break between, so that no text measured or painted is longer.
    static constexpr std::size_t kMaxWordCharacters = 32;

    // Splits text into the pieces a line may break between: Latin words stay whole up
    // to kMaxWordCharacters, CJK characters stand alone, with closing punctuation kept
    // on the character before it and opening punctuation on the one after.
    static void splitText(const std::string& text,
                          const std::function<void(const std::string&)>& onWord,
                          const std::function<void(const std::string&)>& onSpace);

    // litehtml::document_container
    litehtml::uint_ptr create_font(const char* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const char* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const char* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const char* caption) override;
    void set_base_url(const char* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc,
              const litehtml::element::ptr& el) override;
    void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
    void set_cursor(const char* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius,
                  bool valid_x, bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const char* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const char*)>& on_word,
                    const std::function<void(const char*)>& on_space) override;

private:
    struct Clip {
        litehtml::position box;
        litehtml::border_radiuses radius;
    };
    void applyClips(cairo_t* cr) const;
    ImagePtr imageFor(const char* src, const char* base) const;
    void drawImage(cairo_t* cr, const Image& image, const litehtml::position& box) const;
    // A picture's pixels for a box of this many points: decoded at the size the box
    // takes on the target (its whole pixels at most) and kept by the picture within
    // the one budget of decoded pictures, so that a page of large pictures shown
    // small neither decodes them whole nor again on each paint. Null when the
    // picture's file went bad since.
    // `largest` is the largest box the page shows the picture in (points).
    static cairo_surface_t* shownPixels(cairo_t* cr, const Image& image, double width,
                                        double height, litehtml::size largest = {});

    std::string m_pageUrl;
    std::string m_baseUrl;
    std::string m_title;
    const std::map<std::string, std::string>& m_styleSheets;
    const std::map<std::string, ImagePtr>& m_images;
    Hooks m_hooks;
    PageBudget m_budget;
    std::map<std::string, FontMetrics> m_fontMetrics;
    std::map<std::string, litehtml::size> m_largestBoxes;
    std::set<std::string> m_missingStyleSheets;
    StyleSheetImports m_imports;
    std::vector<Clip> m_clips;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    mutable std::size_t m_picturesMissed = 0;
    ShapedText m_shaped;
};
