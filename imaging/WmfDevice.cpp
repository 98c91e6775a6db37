// The device layer libwmf's player draws through: cairo on the metafile canvas.
#include "imaging/WmfDevice.h"

#include "imaging/DibReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <libwmf/defs.h>
#include <libwmf/macro.h>
#include <new>

namespace tomelet {
namespace {

// `api->device_data` must point to the `WmfDevice` that owns the canvas for this playback.
WmfDevice& deviceOf(wmfAPI* api) {
    return *static_cast<WmfDevice*>(api->device_data);
}

// Runs a device function, turning what it throws into libwmf's error state: nothing may
// unwind through the C library.
template <typename Body> void guarded(wmfAPI* api, Body body) {
    WmfDevice& device = deviceOf(api);
    // Once a call has failed, every later device call returns at once, so the first failure's
    // message is the one kept.
    if (device.failed) return;
    try {
        body(device, device.canvas->context());
    } catch (const PictureDecodeError& error) {
        device.failed = true;
        device.failure = error.what();
        api->err = wmf_E_UserExit;
    } catch (...) {
        device.failed = true;
        device.failure = "WMF: out of memory while drawing";
        api->err = wmf_E_UserExit;
    }
}

void setColour(cairo_t* cr, const wmfRGB& colour) {
    // Maps GDI's 0–255 channels to cairo's 0–1. Example: 128 becomes about 0.502.
    loaded().cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
}

// One pixel of the canvas in user units (the larger of the two axes).
double onePixel(cairo_t* cr) {
    // Example: a canvas that scales user units by 4 gives 0.25 for both axes.
    double x = 1, y = 1;
    loaded().cairo_device_to_user_distance(cr, &x, &y);
    return std::max(std::fabs(x), std::fabs(y));
}

// Draws an 8 × 8 tile, transparent unless a background is given, with the hatch lines in `colour`.
// The caller owns the returned surface. Lines at 3.5, stroked 1 wide without antialiasing, cover
// exactly pixel row or column 3. Diagonals are drawn as 1 × 1 squares, so they land on whole
// pixels.
cairo_surface_t* hatchTile(unsigned hatch, const wmfRGB& colour, const wmfRGB* background) {
    cairo_surface_t* tile = loaded().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = loaded().cairo_create(tile);
    if (background) {
        setColour(cr, *background);
        loaded().cairo_paint(cr);
    }
    setColour(cr, colour);
    loaded().cairo_set_line_width(cr, 1);
    loaded().cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const bool horizontal = hatch == HS_HORIZONTAL || hatch == HS_CROSS;
    const bool vertical = hatch == HS_VERTICAL || hatch == HS_CROSS;
    const bool forward = hatch == HS_FDIAGONAL || hatch == HS_DIAGCROSS;
    const bool backward = hatch == HS_BDIAGONAL || hatch == HS_DIAGCROSS;
    if (horizontal) {
        loaded().cairo_move_to(cr, 0, 3.5);
        loaded().cairo_line_to(cr, 8, 3.5);
    }
    if (vertical) {
        loaded().cairo_move_to(cr, 3.5, 0);
        loaded().cairo_line_to(cr, 3.5, 8);
    }
    // Stroking clears the path, so the diagonal squares that follow are filled on their own.
    loaded().cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        if (forward) loaded().cairo_rectangle(cr, i, i, 1, 1);
        if (backward) loaded().cairo_rectangle(cr, 7 - i, i, 1, 1);
    }
    loaded().cairo_fill(cr);
    loaded().cairo_destroy(cr);
    return tile;
}

// Sets the brush of `dc` as the source; false when it fills nothing.
bool setBrush(cairo_t* cr, wmfDC* dc) {
    // Also sets the fill rule from the DC's polygon fill mode. Hatch styles beyond `HS_DIAGCROSS`,
    // and pattern brushes without a surface, fall back to a solid `lbColor`.
    const wmfBrush* brush = WMF_DC_BRUSH(dc);
    if (!brush || brush->lbStyle == BS_NULL || dc->ROPmode == R2_NOP) return false;
    cairo_fill_rule_t rule =
        dc->polyfillmode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    loaded().cairo_set_fill_rule(cr, rule);
    cairo_surface_t* tile = nullptr;
    if (brush->lbStyle == BS_HATCHED && brush->lbHatch <= HS_DIAGCROSS)
        tile = hatchTile(brush->lbHatch, brush->lbColor,
                         WMF_DC_OPAQUE(dc) ? WMF_DC_BACKGROUND(dc) : nullptr);
    else if ((brush->lbStyle == BS_DIBPATTERN || brush->lbStyle == BS_PATTERN) && brush->bmp.data &&
             static_cast<WmfDeviceBitmap*>(brush->bmp.data)->surface)
        tile = loaded().cairo_surface_reference(
            static_cast<WmfDeviceBitmap*>(brush->bmp.data)->surface);
    if (!tile) {
        setColour(cr, brush->lbColor);
        return true;
    }
    // Patterns repeat in canvas pixels, as GDI's do on the device.
    cairo_pattern_t* pattern = loaded().cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference, so the tile's reference can be dropped here.
    loaded().cairo_surface_destroy(tile);
    loaded().cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    loaded().cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t matrix;
    loaded().cairo_get_matrix(cr, &matrix);
    // The pattern matrix maps user space to pattern space. Setting it to the current
    // user-to-device matrix makes pattern space equal device space, so the tile's 8 pixels are 8
    // canvas pixels at any scale.
    loaded().cairo_pattern_set_matrix(pattern, &matrix);
    loaded().cairo_set_source(cr, pattern);
    loaded().cairo_pattern_destroy(pattern);
    return true;
}

// Sets the pen of `dc` for stroking a path about `length` long; false when it draws nothing.
bool setPen(cairo_t* cr, wmfDC* dc, double length) {
    const wmfPen* pen = WMF_DC_PEN(dc);
    if (!pen || dc->ROPmode == R2_NOP) return false;
    const unsigned style = WMF_PEN_STYLE(pen);
    if (style == PS_NULL) return false;
    setColour(cr, pen->lopnColor);
    const double pixel = onePixel(cr);
    // The width is the mean of the pen's absolute width and height, but never less than one canvas
    // pixel, so a zero-width pen draws a hairline.
    const double width = std::max(pixel, (std::fabs(pen->width) + std::fabs(pen->height)) / 2);
    loaded().cairo_set_line_width(cr, width);
    const unsigned cap = WMF_PEN_ENDCAP(pen);
    loaded().cairo_set_line_cap(cr, cap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                                    : cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                              : CAIRO_LINE_CAP_ROUND);
    const unsigned join = WMF_PEN_JOIN(pen);
    loaded().cairo_set_line_join(cr, join == PS_JOIN_MITER   ? CAIRO_LINE_JOIN_MITER
                                     : join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_ROUND);
    // GDI's dash patterns in canvas pixels, longer for wider pens.
    std::vector<double> dashes;
    switch (style) {
    case PS_DASH:
        dashes = {18, 6};
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        dashes = {3, 3};
        break;
    case PS_DASHDOT:
        dashes = {9, 6, 3, 6};
        break;
    case PS_DASHDOTDOT:
        dashes = {9, 3, 3, 3, 3, 3};
        break;
    default:
        break;
    }
    double period = 0;
    for (double& dash : dashes) {
        // Example: a pen 3 user units wide with a pixel of 1 turns `PS_DASH` into {54, 18}, a
        // period of 72.
        dash *= std::max(pixel, width);
        period += dash;
    }
    // A dash pattern costs a step for each dash: a path far longer than its dashes is drawn
    // solid rather than in millions of steps.
    constexpr double MostDashes = 100000;
    // Example: a length of 10,000,000 with a period of 24 needs about 416,667 dashes, so the path
    // is drawn solid. An infinite length is also drawn solid. Clearing the dashes matters because
    // cairo keeps them on the context for the next stroke.
    if (!dashes.empty() && std::isfinite(length) && length / period < MostDashes)
        loaded().cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
    else
        loaded().cairo_set_dash(cr, nullptr, 0, 0);
    return true;
}

double distance(const wmfD_Coord& a, const wmfD_Coord& b) {
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

// The fill comes first so the pen draws on top. The preserving calls keep the path for the stroke,
// and `new_path` leaves the next record an empty path.
void fillAndStroke(cairo_t* cr, wmfDC* dc, bool fill, double length) {
    if (fill && setBrush(cr, dc)) loaded().cairo_fill_preserve(cr);
    if (setPen(cr, dc, length)) loaded().cairo_stroke_preserve(cr);
    loaded().cairo_new_path(cr);
}

// Builds a unit circle under a translate and scale. The path keeps its canvas coordinates after
// `restore`, and stroking happens later at the unscaled matrix, so the pen width is not distorted.
// A box with zero width or height adds nothing.
void ellipsePath(cairo_t* cr, const wmfD_Coord& topLeft, const wmfD_Coord& bottomRight) {
    const double radiusX = std::fabs(double(bottomRight.x) - topLeft.x) / 2;
    const double radiusY = std::fabs(double(bottomRight.y) - topLeft.y) / 2;
    if (radiusX <= 0 || radiusY <= 0) return;
    loaded().cairo_save(cr);
    loaded().cairo_translate(cr, (double(topLeft.x) + bottomRight.x) / 2,
                             (double(topLeft.y) + bottomRight.y) / 2);
    loaded().cairo_scale(cr, radiusX, radiusY);
    loaded().cairo_new_sub_path(cr);
    loaded().cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    loaded().cairo_close_path(cr);
    loaded().cairo_restore(cr);
}

enum class ArcShape { Open, Pie, Chord };

// Angles are taken in unit-circle space by dividing by the radii. Example: TL (0,0) and BR
// (100,50) give centre (50,25) and radii 50 and 25. A start of (100,25) gives 0 and an end of
// (50,0) gives −π/2. Since the end is not after the start, it becomes 3π/2, a three-quarter arc.
// Equal start and end points give a full turn.
void drawArc(wmfAPI* api, wmfDrawArc_t* arc, ArcShape shape) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        const double centreX = (double(arc->TL.x) + arc->BR.x) / 2;
        const double centreY = (double(arc->TL.y) + arc->BR.y) / 2;
        const double radiusX = std::fabs(double(arc->BR.x) - arc->TL.x) / 2;
        const double radiusY = std::fabs(double(arc->BR.y) - arc->TL.y) / 2;
        if (radiusX <= 0 || radiusY <= 0) return;
        double start =
            std::atan2((arc->start.y - centreY) / radiusY, (arc->start.x - centreX) / radiusX);
        double end = std::atan2((arc->end.y - centreY) / radiusY, (arc->end.x - centreX) / radiusX);
        if (end <= start) end += 2 * M_PI;
        loaded().cairo_save(cr);
        loaded().cairo_translate(cr, centreX, centreY);
        loaded().cairo_scale(cr, radiusX, radiusY);
        // Starting at the centre makes `close_path` add both radii, which gives the pie's wedge.
        if (shape == ArcShape::Pie) loaded().cairo_move_to(cr, 0, 0);
        loaded().cairo_arc(cr, 0, 0, 1, start, end);
        if (shape != ArcShape::Open) loaded().cairo_close_path(cr);
        loaded().cairo_restore(cr);
        // π(rx + ry) approximates an ellipse's perimeter; it is used only for the dash limit.
        fillAndStroke(cr, arc->dc, shape != ArcShape::Open, M_PI * (radiusX + radiusY));
    });
}

void deviceDrawPie(wmfAPI* api, wmfDrawArc_t* arc) {
    drawArc(api, arc, ArcShape::Pie);
}
void deviceDrawChord(wmfAPI* api, wmfDrawArc_t* arc) {
    drawArc(api, arc, ArcShape::Chord);
}
void deviceDrawArc(wmfAPI* api, wmfDrawArc_t* arc) {
    drawArc(api, arc, ArcShape::Open);
}

void deviceDrawEllipse(wmfAPI* api, wmfDrawArc_t* arc) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        ellipsePath(cr, arc->TL, arc->BR);
        // π(w + h) / 2 equals π(rx + ry), the same perimeter estimate `drawArc` uses.
        fillAndStroke(cr, arc->dc, true,
                      M_PI * (std::fabs(arc->BR.x - arc->TL.x) + std::fabs(arc->BR.y - arc->TL.y)) /
                          2);
    });
}

void deviceDrawLine(wmfAPI* api, wmfDrawLine_t* line) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        loaded().cairo_move_to(cr, line->from.x, line->from.y);
        loaded().cairo_line_to(cr, line->to.x, line->to.y);
        // Lines are stroked only and never filled.
        fillAndStroke(cr, line->dc, false, distance(line->from, line->to));
    });
}

// Returns the length of the open path. A count of 0 adds nothing.
double polyPath(cairo_t* cr, const wmfD_Coord* points, unsigned count) {
    double length = 0;
    for (unsigned index = 0; index < count; ++index) {
        if (index == 0)
            loaded().cairo_move_to(cr, points[index].x, points[index].y);
        else {
            loaded().cairo_line_to(cr, points[index].x, points[index].y);
            length += distance(points[index - 1], points[index]);
        }
    }
    return length;
}

void devicePolyLine(wmfAPI* api, wmfPolyLine_t* poly) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        // A single point would make a path with nothing to stroke, so it is skipped.
        if (poly->count < 2) return;
        const double length = polyPath(cr, poly->pt, poly->count);
        fillAndStroke(cr, poly->dc, false, length);
    });
}

void deviceDrawPolygon(wmfAPI* api, wmfPolyLine_t* poly) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        if (poly->count < 2) return;
        double length = polyPath(cr, poly->pt, poly->count);
        // Adds the closing segment, which `close_path` draws, to the length.
        length += distance(poly->pt[poly->count - 1], poly->pt[0]);
        loaded().cairo_close_path(cr);
        fillAndStroke(cr, poly->dc, true, length);
    });
}

// All polygons go into one path and are filled once, so the fill rule decides where they overlap
// or form holes. Null polygons and polygons with fewer than two points are skipped.
void deviceDrawPolyPolygon(wmfAPI* api, wmfPolyPoly_t* poly) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        double length = 0;
        for (unsigned polygon = 0; polygon < poly->npoly; ++polygon) {
            if (!poly->pt[polygon] || poly->count[polygon] < 2) continue;
            length += polyPath(cr, poly->pt[polygon], poly->count[polygon]);
            loaded().cairo_close_path(cr);
        }
        fillAndStroke(cr, poly->dc, true, length);
    });
}

void deviceDrawRectangle(wmfAPI* api, wmfDrawRectangle_t* box) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        const double left = std::min(box->TL.x, box->BR.x), right = std::max(box->TL.x, box->BR.x);
        const double top = std::min(box->TL.y, box->BR.y), bottom = std::max(box->TL.y, box->BR.y);
        // `width` and `height` give the size of the corner ellipse. Each radius is half of it, but
        // no more than half the box. Example: a 100 × 40 box with a corner size of 30 × 60 gives
        // radii of 15 and 20.
        const double radiusX = std::min(std::fabs(double(box->width)) / 2, (right - left) / 2);
        const double radiusY = std::min(std::fabs(double(box->height)) / 2, (bottom - top) / 2);
        if (radiusX > 0 && radiusY > 0) {
            loaded().cairo_new_sub_path(cr);
            const auto corner = [&](double x, double y, double from) {
                loaded().cairo_save(cr);
                loaded().cairo_translate(cr, x, y);
                loaded().cairo_scale(cr, radiusX, radiusY);
                loaded().cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
                loaded().cairo_restore(cr);
            };
            // The corners are added clockwise, starting with the top-right corner from −π/2, and
            // cairo joins consecutive arcs with straight edges.
            corner(right - radiusX, top + radiusY, -M_PI / 2);
            corner(right - radiusX, bottom - radiusY, 0);
            corner(left + radiusX, bottom - radiusY, M_PI / 2);
            corner(left + radiusX, top + radiusY, M_PI);
            loaded().cairo_close_path(cr);
        } else {
            loaded().cairo_rectangle(cr, left, top, right - left, bottom - top);
        }
        // The perimeter ignores the rounding; it only limits dashing.
        fillAndStroke(cr, box->dc, true, 2 * ((right - left) + (bottom - top)));
    });
}

void deviceDrawPixel(wmfAPI* api, wmfDrawPixel_t* pixel) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        setColour(cr, pixel->color);
        // A pixel is a filled rectangle `pixel_width` by `pixel_height` user units.
        loaded().cairo_rectangle(cr, pixel->pt.x, pixel->pt.y, pixel->pixel_width,
                                 pixel->pixel_height);
        loaded().cairo_fill(cr);
    });
}

void deviceRopDraw(wmfAPI* api, wmfROP_Draw_t* rop) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        loaded().cairo_rectangle(cr, std::min(rop->TL.x, rop->BR.x), std::min(rop->TL.y, rop->BR.y),
                                 std::fabs(rop->BR.x - rop->TL.x),
                                 std::fabs(rop->BR.y - rop->TL.y));
        // Only blackness, whiteness and a pattern copy with a usable brush are drawn. Any other
        // raster operation is skipped, and its rectangle is removed from the path.
        if (rop->ROP == BLACKNESS)
            loaded().cairo_set_source_rgb(cr, 0, 0, 0);
        else if (rop->ROP == WHITENESS)
            loaded().cairo_set_source_rgb(cr, 1, 1, 1);
        else if (rop->ROP != PATCOPY || !setBrush(cr, rop->dc)) {
            loaded().cairo_new_path(cr);
            return;
        }
        loaded().cairo_fill(cr);
    });
}

void deviceBmpRead(wmfAPI* api, wmfBMP_Read_t* read) {
    // Cleared first, so any early return leaves libwmf holding no bitmap.
    read->bmp.data = nullptr;
    guarded(api, [&](WmfDevice& device, cairo_t*) {
        if (!read->buffer || read->length <= 0) return;
        Bitmap bitmap;
        try {
            bitmap = decodeDib(std::string_view(reinterpret_cast<const char*>(read->buffer),
                                                std::size_t(read->length)),
                               DibLayout{});
        } catch (const PictureDecodeError&) {
            return; // a bitmap that cannot be read is left out, as GDI would
        }
        // The size is stored below in 16-bit fields, so larger bitmaps are skipped.
        if (bitmap.width() > 65535 || bitmap.height() > 65535) return;
        // A running total over every bitmap in the metafile. Going past the limit throws, and
        // `guarded` records that as the failure.
        device.bitmapPixels += std::int64_t(bitmap.width()) * bitmap.height();
        if (device.bitmapPixels > MostMetafileBitmapPixels)
            throw PictureDecodeError(PictureError::TooLarge, "WMF: bitmaps of too many pixels");
        // Owned by `device.bitmaps`; `bmp.data` only points at it.
        auto owned = std::make_unique<WmfDeviceBitmap>();
        owned->surface = loaded().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(),
                                                             bitmap.height());
        if (loaded().cairo_surface_status(owned->surface) != CAIRO_STATUS_SUCCESS) return;
        // cairo requires a flush before its pixel data is written directly and `mark_dirty`
        // afterwards. Rows are addressed by the stride, which may exceed 4 × width.
        loaded().cairo_surface_flush(owned->surface);
        unsigned char* data = loaded().cairo_image_surface_get_data(owned->surface);
        const int stride = loaded().cairo_image_surface_get_stride(owned->surface);
        for (int y = 0; y < bitmap.height(); ++y) {
            const std::uint8_t* from = bitmap.row(y);
            auto* to = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
            for (int x = 0; x < bitmap.width(); ++x, from += 4) {
                const std::uint32_t alpha = bitmap.hasAlpha() ? from[3] : 255;
                const auto premultiply = [alpha](std::uint32_t value) {
                    return (value * alpha + 127) / 255;
                };
                // Converts RGBA bytes to cairo's premultiplied ARGB32 words. Example: red 200 with
                // alpha 128 gives (25600 + 127) / 255 = 100. Bitmaps without alpha are written
                // with alpha 255 and unchanged channels.
                to[x] = (alpha << 24) | (premultiply(from[0]) << 16) | (premultiply(from[1]) << 8) |
                        premultiply(from[2]);
            }
        }
        loaded().cairo_surface_mark_dirty(owned->surface);
        read->bmp.width = std::uint16_t(bitmap.width());
        read->bmp.height = std::uint16_t(bitmap.height());
        read->bmp.data = owned.get();
        device.bitmaps.push_back(std::move(owned));
    });
}

// Releases only the surface. The `WmfDeviceBitmap` stays in `device.bitmaps`, and the cleared
// pointers make later draws and brushes skip it.
void deviceBmpFree(wmfAPI*, wmfBMP* bmp) {
    auto* bitmap = static_cast<WmfDeviceBitmap*>(bmp->data);
    if (bitmap && bitmap->surface) {
        loaded().cairo_surface_destroy(bitmap->surface);
        bitmap->surface = nullptr;
    }
    bmp->data = nullptr;
}

void deviceBmpDraw(wmfAPI* api, wmfBMP_Draw_t* draw) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        // `SRCAND` blits are not drawn.
        if (!draw->bmp.data || draw->type == SRCAND) return;
        cairo_surface_t* surface = static_cast<WmfDeviceBitmap*>(draw->bmp.data)->surface;
        if (!surface) return;
        // A crop width or height of 0 means the whole bitmap.
        const int width = draw->crop.w ? draw->crop.w : draw->bmp.width;
        const int height = draw->crop.h ? draw->crop.h : draw->bmp.height;
        // A zero or non-finite scale returns before `save`, so no `restore` is needed.
        if (!(std::isfinite(draw->pixel_width) && std::isfinite(draw->pixel_height)) ||
            draw->pixel_width == 0 || draw->pixel_height == 0)
            return;
        loaded().cairo_save(cr);
        loaded().cairo_translate(cr, draw->pt.x, draw->pt.y);
        // One bitmap pixel covers `pixel_width` by `pixel_height` user units. Offsetting the
        // source by the crop origin puts that corner at `pt`. Example: crop x 10, w 20 and
        // `pixel_width` 2 draw columns 10–29 over 40 units.
        loaded().cairo_scale(cr, draw->pixel_width, draw->pixel_height);
        loaded().cairo_rectangle(cr, 0, 0, width, height);
        loaded().cairo_set_source_surface(cr, surface, -double(draw->crop.x),
                                          -double(draw->crop.y));
        loaded().cairo_fill(cr);
        loaded().cairo_restore(cr);
    });
}

// Windows-1252 text as UTF-8, control characters left out.
std::string windowsToUtf8(const char* text) {
    static constexpr char16_t High[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string utf8;
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text); *byte; ++byte) {
        char32_t code = *byte;
        if (code < 0x20) continue;
        if (code >= 0x80 && code < 0xA0) code = High[code - 0x80];
        if (code < 0x80) {
            utf8 += char(code);
        } else if (code < 0x800) {
            utf8 += char(0xC0 | (code >> 6));
            utf8 += char(0x80 | (code & 0x3F));
        } else {
            utf8 += char(0xE0 | (code >> 12));
            utf8 += char(0x80 | ((code >> 6) & 0x3F));
            utf8 += char(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

void deviceDrawText(wmfAPI* api, wmfDrawText_t* text) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        if (!text->str || !(text->font_height > 0) || !std::isfinite(text->font_height)) return;
        // FreeType refuses glyphs past 65535 pixels, and cairo then draws nothing more: text
        // taller than a canvas's side, or too small to see, is left out.
        const double pixels = text->font_height / onePixel(cr);
        if (!(pixels >= 0.1 && pixels <= 16384)) return;
        const std::string utf8 = windowsToUtf8(text->str);
        if (utf8.empty()) return;
        const wmfFont* font = WMF_DC_FONT(text->dc);
        loaded().cairo_save(cr);
        // The opaque background is painted in unrotated user space, before the translation and
        // rotation.
        if (text->flags & ETO_OPAQUE) {
            setColour(cr, text->dc->bgcolor);
            loaded().cairo_rectangle(
                cr, std::min(text->TL.x, text->BR.x), std::min(text->TL.y, text->BR.y),
                std::fabs(text->BR.x - text->TL.x), std::fabs(text->BR.y - text->TL.y));
            loaded().cairo_fill(cr);
        }
        const char* face =
            font && font->lfFaceName && *font->lfFaceName ? font->lfFaceName : "sans-serif";
        loaded().cairo_select_font_face(
            cr, face, font && font->lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            font && font->lfWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        loaded().cairo_translate(cr, text->pt.x, text->pt.y);
        if (font) loaded().cairo_rotate(cr, -WMF_TEXT_ANGLE(font));
        const double ratio =
            std::isfinite(text->font_ratio) && text->font_ratio > 0 ? text->font_ratio : 1;
        cairo_matrix_t size;
        // The horizontal scale is the height times the ratio, with the ratio capped at 16. cairo
        // puts the text baseline at `pt`.
        loaded().cairo_matrix_init_scale(&size, text->font_height * std::min(ratio, 16.0),
                                         text->font_height);
        loaded().cairo_set_font_matrix(cr, &size);
        setColour(cr, text->dc->textcolor);
        loaded().cairo_move_to(cr, 0, 0);
        loaded().cairo_show_text(cr, utf8.c_str());
        // Restoring drops the translation, rotation and font matrix, so the next record starts
        // clean.
        loaded().cairo_restore(cr);
    });
}

// Painting fills each box. Framing adds each box and a box inset by `width` and `height`, and
// fills them even-odd, which leaves only the band between. Example: a 0–100 box with a width of 2
// gets a border 2 units wide.
void frameOrPaint(wmfAPI* api, wmfPolyRectangle_t* boxes, bool frame) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        if (!boxes->TL || !boxes->BR) return;
        for (unsigned index = 0; index < boxes->count; ++index) {
            const wmfD_Coord& topLeft = boxes->TL[index];
            const wmfD_Coord& bottomRight = boxes->BR[index];
            const double width = bottomRight.x - topLeft.x, height = bottomRight.y - topLeft.y;
            loaded().cairo_rectangle(cr, topLeft.x, topLeft.y, width, height);
            if (frame)
                loaded().cairo_rectangle(cr, topLeft.x + boxes->width, topLeft.y + boxes->height,
                                         width - 2 * boxes->width, height - 2 * boxes->height);
        }
        // `save` and `restore` undo the fill rule and source that `setBrush` sets. `new_path`
        // clears the rectangles even when the brush fills nothing.
        loaded().cairo_save(cr);
        if (setBrush(cr, boxes->dc)) {
            if (frame) loaded().cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            loaded().cairo_fill(cr);
        }
        loaded().cairo_restore(cr);
        loaded().cairo_new_path(cr);
    });
}

void deviceRegionFrame(wmfAPI* api, wmfPolyRectangle_t* boxes) {
    frameOrPaint(api, boxes, true);
}
void deviceRegionPaint(wmfAPI* api, wmfPolyRectangle_t* boxes) {
    frameOrPaint(api, boxes, false);
}

void deviceRegionClip(wmfAPI* api, wmfPolyRectangle_t* boxes) {
    guarded(api, [&](WmfDevice&, cairo_t* cr) {
        // Resetting first makes each clip replace the last one instead of narrowing it. An empty
        // region leaves the canvas unclipped.
        loaded().cairo_reset_clip(cr);
        if (boxes->count == 0 || !boxes->TL || !boxes->BR) return;
        for (unsigned index = 0; index < boxes->count; ++index)
            loaded().cairo_rectangle(cr, boxes->TL[index].x, boxes->TL[index].y,
                                     boxes->BR[index].x - boxes->TL[index].x,
                                     boxes->BR[index].y - boxes->TL[index].y);
        // The winding rule joins overlapping rectangles into one clip.
        loaded().cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        loaded().cairo_clip(cr);
    });
}

void deviceFlood(wmfAPI*, wmfFlood_t*) {
    // Flood fills need the pixels already drawn; they are left out.
}

void deviceUserData(wmfAPI*, wmfUserData_t*) {}

} // namespace

// `api->function_reference` must be a `wmfFunctionReference`. The open, close, begin and end hooks
// are cleared, and all drawing, bitmap, region and user-data hooks are pointed at this file's
// functions.
void connectWmfDevice(wmfAPI* api) {
    auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
    functions->device_open = nullptr;
    functions->device_close = nullptr;
    functions->device_begin = nullptr;
    functions->device_end = nullptr;
    functions->flood_interior = deviceFlood;
    functions->flood_exterior = deviceFlood;
    functions->draw_pixel = deviceDrawPixel;
    functions->draw_pie = deviceDrawPie;
    functions->draw_chord = deviceDrawChord;
    functions->draw_arc = deviceDrawArc;
    functions->draw_ellipse = deviceDrawEllipse;
    functions->draw_line = deviceDrawLine;
    functions->poly_line = devicePolyLine;
    functions->draw_polygon = deviceDrawPolygon;
    functions->draw_polypolygon = deviceDrawPolyPolygon;
    functions->draw_rectangle = deviceDrawRectangle;
    functions->rop_draw = deviceRopDraw;
    functions->bmp_draw = deviceBmpDraw;
    functions->bmp_read = deviceBmpRead;
    functions->bmp_free = deviceBmpFree;
    functions->draw_text = deviceDrawText;
    functions->udata_init = deviceUserData;
    functions->udata_copy = deviceUserData;
    functions->udata_set = deviceUserData;
    functions->udata_free = deviceUserData;
    functions->region_frame = deviceRegionFrame;
    functions->region_paint = deviceRegionPaint;
    functions->region_clip = deviceRegionClip;
}

void mapWmfFont(wmfAPI*, wmfFont*) {}

// Text width at 1 point, for libwmf's text alignment: an average of half the height a letter.
float wmfTextWidth(wmfAPI*, wmfFont*, char* text) {
    // Example: "Hello" gives 2.5. A null text gives 0.
    return text ? 0.5f * float(std::strlen(text)) : 0;
}

} // namespace tomelet
