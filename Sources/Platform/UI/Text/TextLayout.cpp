/*
 * Measures and draws attributed text through Pango, and answers queries about installed and
 * resolved font families. Measuring and drawing both build their layout with the same function, so
 * equal text, defaults, width and line count are shaped by the same rules. Each thread has its own
 * Pango context, which all layouts made on that thread share. Layouts and font descriptions handed
 * out by the helpers belong to the caller, who must release them.
 */
#include "Platform/UI/Text/TextLayout.h"

#include "Platform/UI/Drawing/GraphicsContext.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace zuvo::ui::text {
namespace {

/// One Pango context per thread, at 72 dpi so that a point of user space is a pixel of
/// Pango's, with unhinted metrics and unrounded glyph positions so sizes do not depend on
/// the scale a layout is drawn at.
struct ThreadContext {
    PangoContext* context;
    ThreadContext() {
        // The default font map belongs to Pango, so it is not released here; only the context
        // created from it is.
        PangoFontMap* map = pango_cairo_font_map_get_default();
        context = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_round_glyph_positions(context, FALSE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        // The context keeps its own copy of the options, so they can be destroyed at once.
        cairo_font_options_destroy(options);
    }
    ~ThreadContext() { g_object_unref(context); }
};

// The returned context is borrowed: it lives until the thread ends, and callers must not unref it.
PangoContext* threadContext() {
    thread_local ThreadContext tc;
    return tc.context;
}

// The caller frees the result. The weight is cast directly because the enumerators use the same
// numbers as Pango's, for example 700 for bold.
PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.familyName().c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(font.weight()));
    pango_font_description_set_style(d, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Absolute sizes are in Pango units, PANGO_SCALE (1024) to a device unit, so 12 points become
    // 12288.
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    return d;
}

// Maps 0...1 to Pango's 16-bit range, rounding to nearest: 0.5 gives 32768, and values outside the
// range are clamped before the cast.
guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); }

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
    case TextAlignment::center: return PANGO_ALIGN_CENTER;
    case TextAlignment::right: return PANGO_ALIGN_RIGHT;
    // Natural and justified text both start at the left; justification is switched on separately
    // in makeLayout.
    default: return PANGO_ALIGN_LEFT;
    }
}

// Builds a layout that the caller must unref. Text, base font and run attributes come first, then
// paragraph style, width and the line limit. A line count of 1 means a single line, larger counts
// limit the lines, and zero or less means no limit.
PangoLayout* makeLayout(const AttributedString& text, const TextDefaults& defaults, std::optional<Length> width,
                        int numberOfLines) {
    PangoLayout* layout = pango_layout_new(threadContext());
    pango_layout_set_text(layout, text.string().c_str(), static_cast<int>(text.string().size()));
    PangoFontDescription* base = describe(defaults.font);
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);

    PangoAttrList* attributes = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        // Pango indexes attributes by UTF-8 byte with an exclusive end, the same as the runs, so
        // offsets carry over unchanged.
        auto place = [&run](PangoAttribute* a) {
            a->start_index = static_cast<guint>(run.start);
            a->end_index = static_cast<guint>(run.start + run.length);
            return a;
        };
        if (run.attributes.font) {
            PangoFontDescription* d = describe(*run.attributes.font);
            pango_attr_list_insert(attributes, place(pango_attr_font_desc_new(d)));
            // The attribute copied the description, so this one is still ours to free; the
            // attribute itself now belongs to the list.
            pango_font_description_free(d);
        }
        if (const auto& c = run.attributes.foregroundColor) {
            pango_attr_list_insert(attributes,
                                   place(pango_attr_foreground_new(channel(c->red), channel(c->green), channel(c->blue))));
            // Pango reads an alpha of 0 as "not set", which would draw a fully transparent colour
            // with the inherited alpha, so the lowest value passed is 1.
            pango_attr_list_insert(attributes, place(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c->alpha)))));
        }
        if (const auto& c = run.attributes.backgroundColor) {
            pango_attr_list_insert(attributes,
                                   place(pango_attr_background_new(channel(c->red), channel(c->green), channel(c->blue))));
            pango_attr_list_insert(attributes, place(pango_attr_background_alpha_new(std::max<guint16>(1, channel(c->alpha)))));
        }
    }
    pango_layout_set_attributes(layout, attributes);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attributes);

    ParagraphStyle paragraph;
    paragraph.alignment = defaults.alignment;
    paragraph.lineBreakMode = defaults.lineBreakMode;
    // The first run's style replaces the defaults as a whole, including alignment and line break
    // mode, rather than being merged with them.
    if (!text.runs().empty() && text.runs().front().attributes.paragraphStyle)
        paragraph = *text.runs().front().attributes.paragraphStyle;
    pango_layout_set_alignment(layout, pangoAlignment(paragraph.alignment));
    pango_layout_set_justify(layout, paragraph.alignment == TextAlignment::justified);
    if (paragraph.lineSpacing > 0) pango_layout_set_spacing(layout, static_cast<int>(paragraph.lineSpacing * PANGO_SCALE));

    // Without a positive width the layout stays unbounded, and lines break only at paragraph
    // separators. Rounding down keeps the layout from exceeding the given width.
    if (width && *width > 0) pango_layout_set_width(layout, static_cast<int>(std::floor(*width * PANGO_SCALE)));
    bool wraps = numberOfLines != 1 && paragraph.lineBreakMode != LineBreakMode::byClipping;
    // The word mode falls back to breaking inside a word when the word alone is wider than the
    // line.
    pango_layout_set_wrap(layout, paragraph.lineBreakMode == LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR
                                                                                         : PANGO_WRAP_WORD_CHAR);
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    switch (paragraph.lineBreakMode) {
    case LineBreakMode::byTruncatingHead: ellipsize = PANGO_ELLIPSIZE_START; break;
    case LineBreakMode::byTruncatingMiddle: ellipsize = PANGO_ELLIPSIZE_MIDDLE; break;
    case LineBreakMode::byTruncatingTail: ellipsize = PANGO_ELLIPSIZE_END; break;
    default: break;
    }
    if (numberOfLines == 1) {
        // One line: no wrapping; the truncation mode shortens it to the width.
        if (ellipsize == PANGO_ELLIPSIZE_NONE && paragraph.lineBreakMode != LineBreakMode::byClipping)
            ellipsize = PANGO_ELLIPSIZE_END;
        pango_layout_set_ellipsize(layout, (width && *width > 0) ? ellipsize : PANGO_ELLIPSIZE_NONE);
        pango_layout_set_height(layout, -1);
    } else if (numberOfLines > 1) {
        // With several lines the ellipsis goes at the end, whatever truncation mode was chosen.
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        // A negative height counts lines per paragraph instead of units: -3 allows three lines in
        // each paragraph.
        pango_layout_set_height(layout, -numberOfLines);
    } else {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    }
    (void)wraps;
    return layout;
}

// Uses the logical rectangle, not the ink, so line height and spaces count even where nothing is
// painted. Pango units are divided back to points: 2048 becomes 2.
Size extents(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

}  // namespace

Size measure(const AttributedString& text, const TextDefaults& defaults, std::optional<Length> width,
             int numberOfLines) {
    // Pango would give an empty layout the height of one line, so empty text is answered here with
    // zero.
    if (text.empty()) return {0, 0};
    PangoLayout* layout = makeLayout(text, defaults, width, numberOfLines);
    Size size = extents(layout);
    g_object_unref(layout);
    return size;
}

void draw(GraphicsContext& context, const AttributedString& text, const TextDefaults& defaults, const Rect& rect,
          int numberOfLines) {
    if (text.empty() || rect.isEmpty()) return;
    cairo_t* cr = context.cairo();
    // Brings the shared context in line with the target's transform and surface before the layout
    // is shaped with it.
    pango_cairo_update_context(cr, threadContext());
    PangoLayout* layout = makeLayout(text, defaults, rect.width(), numberOfLines);
    Size size = extents(layout);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    cairo_save(cr);
    const Color& c = defaults.color;
    // The default colour applies wherever a run sets no foreground of its own.
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    // Centres the text vertically: a 16-point text in a 40-point rect starting at 10 is placed at
    // 22. Text taller than the rect overflows equally above and below.
    double y = rect.minY() + (rect.height() - size.height) / 2;
    // Pango aligns lines within the layout width; the logical x offset is where the ink starts.
    cairo_move_to(cr, rect.minX(), y - double(logical.y) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

std::vector<std::string> installedFamilies() {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    // Only the array is ours to free; the family objects belong to the font map, and their names
    // have been copied.
    g_free(families);
    return names;
}

// Asks Pango which font it would really load, so the answer can differ from the requested family
// when a substitute is chosen; it is empty when nothing loads.
std::string resolvedFamily(const Font& font) {
    PangoFontDescription* d = describe(font);
    PangoFont* loaded = pango_font_map_load_font(pango_cairo_font_map_get_default(), threadContext(), d);
    pango_font_description_free(d);
    if (!loaded) return {};
    PangoFontDescription* actual = pango_font_describe(loaded);
    // The name belongs to the description, so it is copied before the description is freed.
    std::string family = pango_font_description_get_family(actual) ? pango_font_description_get_family(actual) : "";
    pango_font_description_free(actual);
    g_object_unref(loaded);
    return family;
}

}  // namespace zuvo::ui::text
