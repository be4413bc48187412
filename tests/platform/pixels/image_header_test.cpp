/*
 * Checks that a picture's size is read from its file header and that oversized pictures are
 * refused with a reason. Small, damaged and foreign files are written to a temporary folder, while
 * the oversized ones are stored fixtures. The header reader and the check on a file are tried
 * first, then the texture and bitmap loaders, which must give the same kind of refusal.
 */
#include "platform/pixels/image_header.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/display/texture.hpp"
#include "platform/pixels/bitmap.hpp"
#include "platform/pixels/fixture.hpp"

namespace {

using namespace platform::pixels;
using pixels_test::TempDir;

std::string fixture(const std::string& name) { return std::string(PELLOMAR_TEST_DIR) + "/fixtures/images/" + name; }

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read straight away.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A JPEG with an Exif segment before its frame header, as cameras write them.
std::string jpegWithExif(const TempDir& dir) {
  Bitmap b(12, 7, {10, 200, 10, 255});
  // The surface borrows the bitmap's pixels, so b must outlive it. The row length is 12 pixels * 4
  // bytes = 48.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.data(), 12, 7, 32, 48, SDL_PIXELFORMAT_RGBA32);
  std::string plain = dir.file("plain.jpg");
  IMG_SaveJPG(s, plain.c_str(), 90);
  SDL_FreeSurface(s);
  std::ifstream in(plain, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The segment length 0x0010 is 16 and counts itself: 2 bytes of length, 4 of "Exif" and 10
  // zeros. The explicit 4 keeps the zero byte from ending the string early.
  std::string exif = std::string("\xFF\xE1\x00\x10", 4) + "Exif" + std::string(10, '\0');
  std::string path = dir.file("exif.jpg");
  // The segment goes after the two-byte start marker, which must stay first in a JPEG.
  writeBytes(path, bytes.substr(0, 2) + exif + bytes.substr(2));
  return path;
}

TEST(ImageHeader, SizesComeFromTheHeaderAndLargePicturesAreRefused) {
  TempDir dir;
  ASSERT_TRUE(savePng(Bitmap(5, 3, {1, 2, 3, 255}), dir.file("small.png")));
  writeBytes(dir.file("text.png"), "not a picture at all");
  // Stops after 18 bytes: 8 of signature, 4 of length, 4 of chunk name and only 2 of the 4 width
  // bytes.
  writeBytes(dir.file("short.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18));
  writeBytes(dir.file("gif.png"), "GIF89a\x10\x00\x10\x00");
  writeBytes(dir.file("empty.png"), "");
  struct Case {
    std::string path;
    int width, height;  // 0: no header
    bool accepted;
  } cases[] = {
      {dir.file("small.png"), 5, 3, true},
      {jpegWithExif(dir), 12, 7, true},
      {fixture("wide-16385x1.png"), 16385, 1, false},
      {fixture("many-4097x4096.png"), 4097, 4096, false},
      {fixture("declares-20000x20000.png"), 20000, 20000, false},
      {fixture("declares-20000x20000.jpg"), 20000, 20000, false},
      {dir.file("text.png"), 0, 0, false},
      {dir.file("short.png"), 0, 0, false},
      {dir.file("gif.png"), 0, 0, false},
      {dir.file("empty.png"), 0, 0, false},
      {dir.file("missing.png"), 0, 0, false},
  };
  // A strip of 16385 x 1 is refused though it has few pixels, so the sides are limited too. At
  // four bytes a pixel, 20000 x 20000 would take 1.6 GB to decode.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto header = readImageHeader(c.path);
    EXPECT_EQ(header.has_value(), c.width > 0);
    if (header) EXPECT_EQ(std::make_pair(header->width, header->height), std::make_pair(c.width, c.height));
    std::string problem = imageFileProblem(c.path);
    EXPECT_EQ(problem.empty(), c.accepted) << problem;
  }
}

TEST(ImageHeader, BothLoadersRefuseAPictureOverTheLimitsBeforeDecodingIt) {
  for (const char* name : {"wide-16385x1.png", "many-4097x4096.png", "declares-20000x20000.png"}) {
    SCOPED_TRACE(name);
    std::string reason;
    EXPECT_FALSE(platform::loadTextureFile(fixture(name), &reason));
    EXPECT_NE(reason.find("too large"), std::string::npos) << reason;
    // Cleared so that the first loader's message cannot satisfy the check on the second.
    reason.clear();
    EXPECT_FALSE(loadBitmap(fixture(name), &reason));
    EXPECT_NE(reason.find("too large"), std::string::npos) << reason;
  }
}

}  // namespace
