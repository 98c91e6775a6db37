// EMF pictures drawn: libemf2svg turns the records, once checked (EmfRecordCheck), into SVG,
// which librsvg draws with cairo.
#include "imaging/EmfRecordCheck.h"
#include "imaging/MetafileCanvas.h"
#include "imaging/MetafileLibraries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tomelet {
namespace {

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

struct GObjectDeleter {
    void operator()(RsvgHandle* handle) const { loaded().g_object_unref(handle); }
};

// SVG made from a metafile is at most this large; more means a file built to cost memory.
constexpr std::size_t MostSvgBytes = std::size_t(256) << 20;

// libemf2svg's SVG made fit for librsvg, in one pass:
// - it outlines shapes drawn with the null pen in their fill colour, a pixel wide, to hide
//   seams; GDI draws no outline, and at a larger size the outline grows the shape. Its mark,
//   `stroke-width="1px" stroke="#RRGGBB"`, is written for nothing else (pens write their
//   widths as numbers), and becomes no outline;
// - it writes a font's height as it finds it, and librsvg aborts the process on a font size
//   past Pango's range (about two million): sizes beyond a million become a million.
std::string sanitisedSvg(std::string_view svg) {
    static constexpr std::string_view Outline = "stroke-width=\"1px\" stroke=\"#";
    static constexpr std::string_view FontSize = "font-size=\"";
    constexpr std::size_t Colour = 7; // six digits and the closing quote
    constexpr double LargestFont = 1e6;
    std::string result;
    result.reserve(svg.size());
    std::size_t from = 0;
    while (from < svg.size()) {
        const std::size_t outline = svg.find(Outline, from);
        const std::size_t font = svg.find(FontSize, from);
        const std::size_t at = std::min(outline, font);
        if (at == std::string_view::npos) break;
        if (at == outline) {
            const std::size_t end = at + Outline.size() + Colour;
            result.append(svg.substr(from, at - from));
            if (end <= svg.size() && svg[end - 1] == '"') {
                result.append("stroke=\"none\"");
                from = end;
            } else {
                result.append(Outline);
                from = at + Outline.size();
            }
            continue;
        }
        const std::size_t value = at + FontSize.size();
        const std::size_t end = svg.find('"', value);
        result.append(svg.substr(from, value - from));
        if (end == std::string_view::npos) {
            from = value;
            break;
        }
        const std::string number(svg.substr(value, end - value));
        char* parsed = nullptr;
        const double size = std::strtod(number.c_str(), &parsed);
        if (parsed != number.c_str() && !(size <= LargestFont))
            result.append("1000000");
        else
            result.append(number);
        from = end;
    }
    result.append(svg.substr(std::min(from, svg.size())));
    return result;
}

std::string emfToSvg(EmfPreparation& preparation) {
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = false;
    options.svgDelimiter = true;
    options.imgWidth = preparation.svgWidth;
    options.imgHeight = preparation.svgHeight;
    char* svg = nullptr;
    std::size_t svgLength = 0;
    const int converted =
        loaded().emf2svg(preparation.bytes.data(), preparation.length, &svg, &svgLength, &options);
    const std::unique_ptr<char, FreeDeleter> owned(svg);
    if (!converted || !svg)
        throw PictureDecodeError(PictureError::Corrupt, "EMF: the records cannot be played");
    if (svgLength > MostSvgBytes)
        throw PictureDecodeError(PictureError::TooLarge, "EMF: too much drawing");
    return sanitisedSvg(std::string_view(svg, svgLength));
}

void drawSvg(const std::string& svg, const EmfPreparation& preparation, MetafileCanvas& canvas) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(loaded().rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error));
    if (!handle) {
        const std::string message = error ? error->message : "unknown";
        if (error) loaded().g_error_free(error);
        throw PictureDecodeError(PictureError::Corrupt, "EMF: unreadable drawing: " + message);
    }
    loaded().rsvg_handle_set_dpi(handle.get(), 96);
    const RsvgRectangle viewport{0, 0, double(preparation.svgWidth), double(preparation.svgHeight)};
    if (!loaded().rsvg_handle_render_document(handle.get(), canvas.context(), &viewport, &error)) {
        const std::string message = error ? error->message : "unknown";
        if (error) loaded().g_error_free(error);
        throw PictureDecodeError(PictureError::Corrupt, "EMF: the drawing failed: " + message);
    }
}

} // namespace

Bitmap drawEmf(std::string_view bytes, int width, int height) {
    EmfPreparation preparation = prepareEmf(bytes);
    loadMetafileLibraries("EMF");
    int canvasWidth = width, canvasHeight = height;
    boundCanvasSize(preparation.work, canvasWidth, canvasHeight);
    const std::string svg = emfToSvg(preparation);
    preparation.bytes.clear();
    MetafileCanvas canvas(canvasWidth, canvasHeight, preparation.frame, "EMF");
    drawSvg(svg, preparation, canvas);
    Bitmap bitmap = canvas.takeBitmap();
    if (canvasWidth != width || canvasHeight != height) bitmap = resample(bitmap, width, height);
    return bitmap;
}

} // namespace tomelet
