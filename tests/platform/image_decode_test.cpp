/*
 * Writes PNG and JPEG files in many forms, decodes them, and requires the same pixels that
 * SDL_image gives. The writers talk to libpng and libjpeg directly, to reach forms such as
 * interlacing, low bit depths and transparency keys. expectAsSdlImage then compares both the
 * direct decoder and the general loader with one reference. Grey pictures with a key are compared
 * with a corrected plain picture instead, and grey JPEGs only through the loader.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <filesystem>
#include <random>

#include "platform/display/image_decode.hpp"
#include "platform/display/texture.hpp"
#include "support/test_run.hpp"

using namespace platform;

namespace {

// What SDL_image makes of a file, in the texture's RGBA order; empty when it cannot read it.
std::vector<std::uint8_t> bySdlImage(const std::string& path, int& w, int& h) {
  // On failure the result is empty and w and h are left untouched, so a caller sets them
  // beforehand.
  std::vector<std::uint8_t> out;
  SDL_Surface* s = IMG_Load(path.c_str());
  SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (c) {
    w = c->w, h = c->h;
    for (int y = 0; y < c->h; ++y) {
      // Only the visible part of each row is copied; pitch may include padding, which the tightly
      // packed texture doesn't have.
      auto* row = static_cast<const std::uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
      out.insert(out.end(), row, row + 4 * static_cast<size_t>(c->w));
    }
  }
  if (c) SDL_FreeSurface(c);
  if (s) SDL_FreeSurface(s);
  return out;
}

// Writes a 37 x 23 PNG of noise with every third row clear in the given form.
void writePng(const std::string& path, int type, int depth, bool interlaced, bool trns) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  const int w = 37, h = 23;
  png_set_IHDR(png, info, w, h, depth, type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Four bits give 16 palette entries and eight give 256. The cap keeps a depth of 16 from asking
  // for 65536.
  const int colours = 1 << std::min(depth, 8);
  std::vector<png_color> palette;
  if (type == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < colours; ++i)
      palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 5)});
    png_set_PLTE(png, info, palette.data(), colours);
  }
  // These are the opacities of palette entries 0, 1 and 2; PNG treats entries past the end of the
  // list as opaque.
  std::vector<png_byte> alphas = {0, 90, 180};
  // For pictures without a palette, transparency is one key value instead: grey level 1, or the
  // exact colour 3, 5, 7.
  png_color_16 key{};
  key.gray = 1;
  key.red = 3, key.green = 5, key.blue = 7;
  if (trns && type == PNG_COLOR_TYPE_PALETTE) png_set_tRNS(png, info, alphas.data(), 3, nullptr);
  if (trns && type != PNG_COLOR_TYPE_PALETTE) png_set_tRNS(png, info, nullptr, 0, &key);
  png_write_info(png, info);
  const int channels = type == PNG_COLOR_TYPE_RGB ? 3 : type == PNG_COLOR_TYPE_RGBA ? 4 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  // Rounds up to whole bytes: a grey row at 2 bits is 37 * 2 = 74 bits, which takes 10 bytes.
  const size_t rowBytes = (static_cast<size_t>(w) * channels * depth + 7) / 8;
  // The seed is fixed, so two calls with the same type and depth write the same noise. The
  // comparison of gray-key.png with gray.png depends on this.
  std::mt19937 rng(7);
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < h; ++y) {
    for (auto& b : rows[y]) b = static_cast<png_byte>(rng());
    if (type == PNG_COLOR_TYPE_PALETTE && depth == 8)
      for (auto& b : rows[y]) b = static_cast<png_byte>(b % colours);
    // Only types with an alpha channel get these cleared rows, in which colour and opacity are
    // both zero.
    if (y % 3 == 0 && (type & PNG_COLOR_MASK_ALPHA))
      for (size_t i = 0; i < rowBytes; ++i) rows[y][i] = 0;
    pointers.push_back(rows[y].data());
  }
  // libpng needs all the rows at once here, since it goes over them several times for an
  // interlaced picture. The pointers stay valid because rows is not resized.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void writeJpeg(const std::string& path, bool gray, bool progressive) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = 45, c.image_height = 31;
  c.input_components = gray ? 1 : 3;
  c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults are derived from the input colour space, so that is set first; quality and
  // progression come after, or they would be overwritten.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(c.image_width) * c.input_components);
  for (unsigned y = 0; y < c.image_height; ++y) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>((i * 7 + y * 13) % 256);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// `direct`: the file must be decoded straight into its texture, not left to SDL_image.
void expectAsSdlImage(const std::string& path, bool direct = true) {
  int sw = -1, sh = -1;
  const auto want = bySdlImage(path, sw, sh);
  // An unreadable reference must fail here, or two empty results could pass as equal.
  ASSERT_FALSE(want.empty()) << path;
  if (direct) {
    Texture t;
    ASSERT_TRUE(decodeImageFile(path, t)) << path;
    EXPECT_TRUE(t.rgba == want && t.width == sw && t.height == sh) << path << ": pixels differ from SDL_image's";
  }
  // The general loader has to agree whichever way it decodes, and it also records the path as the
  // texture's source.
  auto t = loadTextureFile(path);
  ASSERT_TRUE(t) << path;
  EXPECT_TRUE(t->rgba == want && t->width == sw && t->height == sh && t->source == path) << path;
}

}  // namespace

TEST(ImageDecode, EveryKindOfPngAndColourJpegDecodesStraightToSdlImagesPixels) {
  testing_support::TempDir dir;
  struct Png {
    const char* name;
    int type, depth;
    bool interlaced, trns;
  };
  const Png pngs[] = {
      {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false},     {"rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false},
      {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false},       {"rgb-key", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"gray", PNG_COLOR_TYPE_GRAY, 8, false, false},     {"gray2", PNG_COLOR_TYPE_GRAY, 2, false, false},
      {"gray-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false}, {"palette-alpha", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, true}, {"interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false},
      {"interlaced-palette", PNG_COLOR_TYPE_PALETTE, 8, true, true},
  };
  for (const Png& p : pngs) {
    const std::string path = dir.path() + "/" + p.name + ".png";
    writePng(path, p.type, p.depth, p.interlaced, p.trns);
    expectAsSdlImage(path);
  }
  // SDL_image makes garbage of a grey picture with a transparent grey level (a 16-bit surface,
  // colours made up); it is the grey picture with that level clear.
  {
    const std::string keyed = dir.path() + "/gray-key.png";
    writePng(keyed, PNG_COLOR_TYPE_GRAY, 8, false, true);
    // Both files hold the same noise, so making level 1 clear in the plain picture gives exactly
    // what the keyed one should decode to.
    Texture px, grey;
    ASSERT_TRUE(decodeImageFile(keyed, px));
    ASSERT_TRUE(decodeImageFile(dir.path() + "/gray.png", grey));
    int clear = 0;
    for (size_t i = 0; i < grey.rgba.size(); i += 4)
      if (grey.rgba[i] == 1) grey.rgba[i + 3] = 0, ++clear;
    // If no pixel had level 1, the comparison would say nothing about the key.
    EXPECT_GT(clear, 0);
    EXPECT_TRUE(px.rgba == grey.rgba && px.width == grey.width && px.height == grey.height);
  }
  for (auto [name, gray, progressive] : {std::tuple{"rgb", false, false}, {"gray", true, false}, {"progressive", false, true}}) {
    const std::string path = dir.path() + "/" + name + ".jpg";
    writeJpeg(path, gray, progressive);
    // A grey JPEG need not be decoded directly; it only has to come out right through the loader.
    expectAsSdlImage(path, !gray);
  }
  // The game's own pictures, as its tools make them.
  int seen = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(PELLOMAR_RESOURCE_DIR "/assets/Backgrounds")) {
    if (e.path().extension() != ".png" && e.path().extension() != ".jpg") continue;
    expectAsSdlImage(e.path().string());
    ++seen;
  }
  // Without this, an empty picture folder would let the test pass with nothing compared.
  EXPECT_GT(seen, 0);
}
