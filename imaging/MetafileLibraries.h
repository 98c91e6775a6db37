/*
 * Declares the table of function pointers that the WMF and EMF players call into cairo, librsvg,
 * GLib, libwmf and libemf2svg, filled when those libraries are opened at run time rather than at
 * link time. One list macro names every function once. Applied with different per-entry macros, it
 * yields the fields of the table here and, in the matching source, the symbol names to look up and
 * the code that stores each address found. A caller must first call loadMetafileLibraries, which
 * opens everything or throws, and only then reach each function through loaded().
 */
#pragma once

// The libraries that play metafiles (cairo, librsvg with its GLib and Pango, libwmf's player,
// libemf2svg) are some forty shared objects. Linked into the player they cost every start,
// publication or not, more than opening its window; most publications hold no metafile. They
// are opened on the first metafile drawn instead, from the system's own copies, so the player
// stays one executable. Internal to imaging/.
#include "imaging/LateLibrary.h"

#include <cairo.h>
#include <emf2svg.h>
#include <librsvg/rsvg.h>
#include <libwmf/api.h>

namespace tomelet {

// This is an X-macro: the caller passes a macro that takes one function name, and every entry is
// expanded with it in this order. The field list, the names looked up and the assignments of found
// addresses all come from this one list, so they always match in count and order. Adding a
// function the players need is one line here. Every listed name has to be found in the system's
// libraries, because a missing one makes loadMetafileLibraries throw for every metafile, including
// ones whose player never calls that function.
#define TOMELET_METAFILE_FUNCTIONS(X)                                                              \
    X(cairo_arc)                                                                                   \
    X(cairo_clip)                                                                                  \
    X(cairo_close_path)                                                                            \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_device_to_user_distance)                                                               \
    X(cairo_fill)                                                                                  \
    X(cairo_fill_preserve)                                                                         \
    X(cairo_get_matrix)                                                                            \
    X(cairo_image_surface_create)                                                                  \
    X(cairo_image_surface_create_for_data)                                                         \
    X(cairo_image_surface_get_data)                                                                \
    X(cairo_image_surface_get_stride)                                                              \
    X(cairo_line_to)                                                                               \
    X(cairo_matrix_init_scale)                                                                     \
    X(cairo_move_to)                                                                               \
    X(cairo_new_path)                                                                              \
    X(cairo_new_sub_path)                                                                          \
    X(cairo_paint)                                                                                 \
    X(cairo_pattern_create_for_surface)                                                            \
    X(cairo_pattern_destroy)                                                                       \
    X(cairo_pattern_set_extend)                                                                    \
    X(cairo_pattern_set_filter)                                                                    \
    X(cairo_pattern_set_matrix)                                                                    \
    X(cairo_rectangle)                                                                             \
    X(cairo_reset_clip)                                                                            \
    X(cairo_restore)                                                                               \
    X(cairo_rotate)                                                                                \
    X(cairo_save)                                                                                  \
    X(cairo_scale)                                                                                 \
    X(cairo_select_font_face)                                                                      \
    X(cairo_set_antialias)                                                                         \
    X(cairo_set_dash)                                                                              \
    X(cairo_set_fill_rule)                                                                         \
    X(cairo_set_font_matrix)                                                                       \
    X(cairo_set_line_cap)                                                                          \
    X(cairo_set_line_join)                                                                         \
    X(cairo_set_line_width)                                                                        \
    X(cairo_set_source)                                                                            \
    X(cairo_set_source_rgb)                                                                        \
    X(cairo_set_source_surface)                                                                    \
    X(cairo_show_text)                                                                             \
    X(cairo_stroke)                                                                                \
    X(cairo_stroke_preserve)                                                                       \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_flush)                                                                         \
    X(cairo_surface_mark_dirty)                                                                    \
    X(cairo_surface_reference)                                                                     \
    X(cairo_surface_status)                                                                        \
    X(cairo_translate)                                                                             \
    X(emf2svg)                                                                                     \
    X(g_error_free)                                                                                \
    X(g_object_unref)                                                                              \
    X(rsvg_handle_new_from_data)                                                                   \
    X(rsvg_handle_render_document)                                                                 \
    X(rsvg_handle_set_dpi)                                                                         \
    X(wmf_lite_create)                                                                             \
    X(wmf_lite_destroy)                                                                            \
    X(wmf_malloc)                                                                                  \
    X(wmf_mem_close)                                                                               \
    X(wmf_mem_open)                                                                                \
    X(wmf_play)                                                                                    \
    X(wmf_scan)

// Each function the players call, under its own name, found in the opened libraries.
struct MetafileLibraries {
    // Expands to one field per listed function under the function's own name, so a call reads
    // loaded().cairo_fill(context) just as a direct call would. The fields are filled only once
    // the libraries have been opened, which is why loaded() may be used only after
    // loadMetafileLibraries has returned.
    TOMELET_METAFILE_FUNCTIONS(TOMELET_LATE_POINTER)
};

// Opens the libraries once (later calls answer at once). Throws PictureDecodeError
// (Unsupported) naming the library or function the system lacks, with `formatName` first.
void loadMetafileLibraries(const char* formatName);

// The functions, once loadMetafileLibraries has succeeded: loaded().cairo_fill(context).
const MetafileLibraries& loaded();

} // namespace tomelet
