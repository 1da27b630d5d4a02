// Cairo, loaded when the process first draws a diagram, a report or a
// picture of the image converter (LibraryOnDemand.h).
//
// Most commands draw nothing: a selection, a list, an export. Linking Cairo
// would load it at every start together with everything it needs (pixman,
// fontconfig, freetype, the X11 client libraries), about half of the
// libraries the program maps, and their relocations. Cairo's own internal
// calls never come here: the library binds them to itself.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "UtilityLib/LibraryOnDemand.h"

namespace {

// The first text is the shared object's soname, and the second names the library in plain words.
const OnDemandLibrary kCairo = {"libcairo.so.2", "the drawing library"};

}  // namespace

// Binds every function defined below to kCairo. It passes the return type, the name, the full
// parameter list and the bare argument list.
#define KORRIN_CAIRO(Result, name, parameters, arguments) \
  KORRIN_ON_DEMAND(kCairo, Result, name, parameters, arguments)

// In each line, the parameter list and the argument list must name the same parameters in the same
// order, matching the declaration in the included Cairo headers. A Cairo function used elsewhere
// in the program needs a line here.
KORRIN_CAIRO(void, cairo_arc, (cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2), (cr, xc, yc, radius, angle1, angle2))
KORRIN_CAIRO(void, cairo_clip, (cairo_t* cr), (cr))
KORRIN_CAIRO(cairo_t*, cairo_create, (cairo_surface_t* target), (target))
KORRIN_CAIRO(void, cairo_destroy, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_fill, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_fill_preserve, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_font_extents, (cairo_t* cr, cairo_font_extents_t* extents), (cr, extents))
KORRIN_CAIRO(cairo_surface_t*, cairo_image_surface_create, (cairo_format_t format, int width, int height), (format, width, height))
KORRIN_CAIRO(cairo_surface_t*, cairo_image_surface_create_from_png_stream, (cairo_read_func_t read_func, void* closure), (read_func, closure))
KORRIN_CAIRO(unsigned char*, cairo_image_surface_get_data, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(int, cairo_image_surface_get_height, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(int, cairo_image_surface_get_stride, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(int, cairo_image_surface_get_width, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(void, cairo_line_to, (cairo_t* cr, double x, double y), (cr, x, y))
KORRIN_CAIRO(void, cairo_move_to, (cairo_t* cr, double x, double y), (cr, x, y))
KORRIN_CAIRO(void, cairo_paint, (cairo_t* cr), (cr))
KORRIN_CAIRO(cairo_surface_t*, cairo_pdf_surface_create_for_stream, (cairo_write_func_t write_func, void* closure, double width_in_points, double height_in_points), (write_func, closure, width_in_points, height_in_points))
KORRIN_CAIRO(cairo_surface_t*, cairo_recording_surface_create, (cairo_content_t content, const cairo_rectangle_t* extents), (content, extents))
KORRIN_CAIRO(void, cairo_rectangle, (cairo_t* cr, double x, double y, double width, double height), (cr, x, y, width, height))
KORRIN_CAIRO(cairo_t*, cairo_reference, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_restore, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_rotate, (cairo_t* cr, double angle), (cr, angle))
KORRIN_CAIRO(void, cairo_save, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_scale, (cairo_t* cr, double sx, double sy), (cr, sx, sy))
KORRIN_CAIRO(void, cairo_select_font_face, (cairo_t* cr, const char* family, cairo_font_slant_t slant, cairo_font_weight_t weight), (cr, family, slant, weight))
KORRIN_CAIRO(void, cairo_set_antialias, (cairo_t* cr, cairo_antialias_t antialias), (cr, antialias))
KORRIN_CAIRO(void, cairo_set_dash, (cairo_t* cr, const double* dashes, int num_dashes, double offset), (cr, dashes, num_dashes, offset))
KORRIN_CAIRO(void, cairo_set_font_size, (cairo_t* cr, double size), (cr, size))
KORRIN_CAIRO(void, cairo_set_line_cap, (cairo_t* cr, cairo_line_cap_t line_cap), (cr, line_cap))
KORRIN_CAIRO(void, cairo_set_line_join, (cairo_t* cr, cairo_line_join_t line_join), (cr, line_join))
KORRIN_CAIRO(void, cairo_set_line_width, (cairo_t* cr, double width), (cr, width))
KORRIN_CAIRO(void, cairo_set_source_rgb, (cairo_t* cr, double red, double green, double blue), (cr, red, green, blue))
KORRIN_CAIRO(void, cairo_set_source_rgba, (cairo_t* cr, double red, double green, double blue, double alpha), (cr, red, green, blue, alpha))
KORRIN_CAIRO(void, cairo_set_source_surface, (cairo_t* cr, cairo_surface_t* surface, double x, double y), (cr, surface, x, y))
KORRIN_CAIRO(void, cairo_show_page, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_show_text, (cairo_t* cr, const char* utf8), (cr, utf8))
KORRIN_CAIRO(cairo_status_t, cairo_status, (cairo_t* cr), (cr))
KORRIN_CAIRO(const char*, cairo_status_to_string, (cairo_status_t status), (status))
KORRIN_CAIRO(void, cairo_stroke, (cairo_t* cr), (cr))
KORRIN_CAIRO(void, cairo_surface_destroy, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(void, cairo_surface_finish, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(void, cairo_surface_flush, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(cairo_status_t, cairo_surface_status, (cairo_surface_t* surface), (surface))
KORRIN_CAIRO(cairo_surface_t*, cairo_svg_surface_create_for_stream, (cairo_write_func_t write_func, void* closure, double width_in_points, double height_in_points), (write_func, closure, width_in_points, height_in_points))
KORRIN_CAIRO(void, cairo_text_extents, (cairo_t* cr, const char* utf8, cairo_text_extents_t* extents), (cr, utf8, extents))
KORRIN_CAIRO(void, cairo_translate, (cairo_t* cr, double tx, double ty), (cr, tx, ty))
