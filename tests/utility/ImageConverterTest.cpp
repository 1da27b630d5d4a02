// The image converter and the stock drawing objects: an off-screen context
// that starts white and delivers what was drawn on it as a PNG in memory or
// a file, the targets it refuses, a file it cannot write, and the stock
// objects that gwselectobject puts into a device context.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <string>

#include "UtilityLib/Drawing.h"
#include "UtilityLib/ImageTarget.h"
#include "support/Pictures.h"
#include "support/TestEnvironment.h"
#include "win32/DeviceContext.h"

namespace korrin_test {
namespace {

std::unique_ptr<IImgConvert> NewConverter() {
  return std::unique_ptr<IImgConvert>(IImgConvert::get());
}

TEST(ImageConverterTest, DeliversWhatWasDrawnOnWhite) {
  std::unique_ptr<IImgConvert> converter = NewConverter();
  DeviceContext* dc = static_cast<DeviceContext*>(converter->CreateDrawingContext(120, 80));
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(converter->Width(), 120);
  EXPECT_EQ(converter->Height(), 80);
  gwselectobject(dc, BLACK_BRUSH);
  gwselectobject(dc, NULL_PEN);
  Rectangle(dc, 10, 20, 30, 40);

  ImageTarget target = ImageTargetForMemory();
  EXPECT_EQ(converter->Deliver(&target), kImageDelivered);
  EXPECT_EQ(target.result, kImageDelivered);
  Picture picture = DecodePng(target);
  ASSERT_EQ(picture.width, 120);
  ASSERT_EQ(picture.height, 80);
  EXPECT_EQ(picture.At(10, 20), 0x000000u);
  EXPECT_EQ(picture.At(29, 39), 0x000000u);
  EXPECT_EQ(picture.At(30, 40), 0xFFFFFFu);  // right and bottom excluded
  EXPECT_EQ(picture.At(0, 0), 0xFFFFFFu);
  // A second delivery into the same target replaces the first bytes.
  EXPECT_EQ(converter->Deliver(&target), kImageDelivered);
  EXPECT_EQ(DecodePng(target).width, 120);
  FreeImageTargetBytes(&target);
  FreeImageTargetBytes(&target);
  EXPECT_EQ(target.bytes, nullptr);
}

TEST(ImageConverterTest, RefusesTargetsItCannotServe) {
  std::unique_ptr<IImgConvert> fresh = NewConverter();
  ImageTarget memory = ImageTargetForMemory();
  EXPECT_EQ(fresh->Deliver(&memory), kImageNotDelivered);  // nothing drawn yet
  EXPECT_EQ(fresh->Deliver(nullptr), kImageBadTarget);

  std::unique_ptr<IImgConvert> converter = NewConverter();
  ASSERT_NE(converter->CreateDrawingContext(40, 30), nullptr);
  ImageTarget badKind = ImageTargetForMemory();
  badKind.kind = 7;
  ImageTarget badFormat = ImageTargetForFile("/tmp/never.gif", static_cast<ImageFormat>(9));
  ImageTarget noPath = ImageTargetForFile(nullptr, kImageFormatPng);
  ImageTarget emptyPath = ImageTargetForFile("", kImageFormatSvg);
  for (ImageTarget* target : {&badKind, &badFormat, &noPath, &emptyPath}) {
    EXPECT_EQ(converter->Deliver(target), kImageBadTarget);
    EXPECT_EQ(target->result, kImageBadTarget);
    EXPECT_EQ(target->bytes, nullptr);
  }
  // Sizes out of range give no context.
  for (auto size :
       {std::make_pair(0, 10), std::make_pair(10, -1), std::make_pair(kMaxImageSide + 1, 10)}) {
    EXPECT_EQ(converter->CreateDrawingContext(size.first, size.second), nullptr);
  }
}

TEST(ImageConverterTest, FileTargetsAreReplacedWholeOrLeftAlone) {
  const std::string dir = MakeTempDir("images");
  const std::string path = dir + "/picture.png";
  { std::ofstream(path) << "an older picture"; }
  std::unique_ptr<IImgConvert> converter = NewConverter();
  ASSERT_NE(converter->CreateDrawingContext(64, 48), nullptr);
  ImageTarget target = ImageTargetForFile(path.c_str(), kImageFormatPng);
  EXPECT_EQ(converter->Deliver(&target), kImageDelivered);
  std::ifstream in(path, std::ios::binary);
  std::string head(8, '\0');
  in.read(&head[0], 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(DirectoryEntries(dir).size(), 1u);

  const std::string missing = dir + "/no/such/dir/picture.svg";
  ImageTarget unwritable = ImageTargetForFile(missing.c_str(), kImageFormatSvg);
  EXPECT_EQ(converter->Deliver(&unwritable), kImageWriteFailed);
  EXPECT_EQ(unwritable.errorNumber, ENOENT);
  EXPECT_EQ(DirectoryEntries(dir).size(), 1u);

  // A pipe keeps its place: a picture renamed over it would replace it.
  const std::string pipe = dir + "/pipe.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ImageTarget refused = ImageTargetForFile(pipe.c_str(), kImageFormatPng);
  EXPECT_EQ(converter->Deliver(&refused), kImageWriteFailed);
  EXPECT_EQ(refused.errorNumber, EPERM);
  struct stat status;
  ASSERT_EQ(lstat(pipe.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(DirectoryEntries(dir).size(), 2u);
}

TEST(StockObjectTest, SelectingReplacesTheObjectOfItsKind) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20);
  cairo_t* cr = cairo_create(surface);
  DeviceContext* dc = CreateDeviceContext(cr);
  struct Case {
    int stock;
    GdiObjectKind kind;
    bool empty;
  } cases[] = {{WHITE_BRUSH, kGdiBrush, false},
               {NULL_BRUSH, kGdiBrush, true},
               {WHITE_PEN, kGdiPen, false},
               {NULL_PEN, kGdiPen, true},
               {DEVICE_DEFAULT_FONT, kGdiFont, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock);
    const GdiObject* before = CurrentObject(dc, c.kind);
    EXPECT_EQ(gwselectobject(dc, c.stock), before);
    EXPECT_EQ(CurrentObject(dc, c.kind), GetStockObject(c.stock));
    EXPECT_EQ(CurrentObject(dc, c.kind)->empty, c.empty);
  }
  // Nothing changes for a number that names no stock object or no context.
  const GdiObject* pen = CurrentObject(dc, kGdiPen);
  EXPECT_EQ(gwselectobject(dc, 99), nullptr);
  EXPECT_EQ(gwselectobject(nullptr, WHITE_PEN), nullptr);
  EXPECT_EQ(CurrentObject(dc, kGdiPen), pen);

  // The white pen and brush make a white rectangle; the null ones draw
  // nothing over it.
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_paint(cr);
  gwselectobject(dc, WHITE_PEN);
  gwselectobject(dc, WHITE_BRUSH);
  EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 20));
  gwselectobject(dc, NULL_PEN);
  gwselectobject(dc, NULL_BRUSH);
  EXPECT_TRUE(Rectangle(dc, 5, 0, 20, 20));
  Picture picture = PictureOfSurface(surface);
  EXPECT_TRUE(AllWhite(picture, 0, 0, 10, 20));
  EXPECT_EQ(picture.At(10, 5), 0x0000FFu);
  EXPECT_EQ(picture.At(19, 19), 0x0000FFu);
  EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
  DeleteDeviceContext(dc);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace korrin_test
