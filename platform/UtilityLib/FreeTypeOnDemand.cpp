// FreeType, loaded when the process first draws text of its own: the
// numbers and the caption of the model preview (LibraryOnDemand.h). A
// command that draws no preview never loads it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "UtilityLib/LibraryOnDemand.h"

namespace {

const OnDemandLibrary kFreeType = {"libfreetype.so.6", "the font library"};

}  // namespace

#define KORRIN_FREETYPE(Result, name, parameters, arguments) \
  KORRIN_ON_DEMAND(kFreeType, Result, name, parameters, arguments)

KORRIN_FREETYPE(FT_Error, FT_Done_Face, (FT_Face face), (face))
KORRIN_FREETYPE(FT_Error, FT_Done_FreeType, (FT_Library library), (library))
KORRIN_FREETYPE(FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode), (face, charcode))
KORRIN_FREETYPE(FT_Error, FT_Init_FreeType, (FT_Library* alibrary), (alibrary))
KORRIN_FREETYPE(FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags), (face, glyph_index, load_flags))
KORRIN_FREETYPE(FT_Error, FT_New_Face, (FT_Library library, const char* filepathname, FT_Long face_index, FT_Face* aface), (library, filepathname, face_index, aface))
KORRIN_FREETYPE(FT_Error, FT_Set_Pixel_Sizes, (FT_Face face, FT_UInt pixel_width, FT_UInt pixel_height), (face, pixel_width, pixel_height))
