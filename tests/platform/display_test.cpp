/*
 * Checks the display layer from the outside: colour texts, the tree of groups, text measuring, the
 * fit of the content area to the screen, and the pixels that shapes, images, masks and decoded
 * pictures end up with. Tests that need a screen get it through RenderTest and call configure()
 * before they ask for a scale or a frame, because the unit-to-pixel mapping comes from there. The
 * decoding tests write small pictures to a temporary folder and hold the loaded texture, row by
 * row, against what SDL makes of the same file.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/display/container.hpp"
#include "platform/display/image.hpp"
#include "platform/display/image_decode.hpp"
#include "platform/display/pixel_bridge.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/render/renderer.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

TEST(Color, HexTexts) {
  EXPECT_EQ(parseColor("#ff0000"), (Color{1, 0, 0, 1}));
  // Eight digits carry the opacity in the last pair: 0x80 is 128, so alpha becomes 128 / 255,
  // about 0.502. Six digits, as above, mean fully opaque.
  auto c = parseColor("#00FF0080");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->a, 128 / 255.0f, 1e-6);
  // The refused texts are nothing at all, a missing hash sign, four digits, a letter that is no
  // hex digit, and ten digits.
  for (std::string bad : {"", "ff0000", "#ff00", "#gg0000", "#ff0000ff00"}) EXPECT_FALSE(parseColor(bad)) << bad;
}

TEST(Group, InsertReparentsRemoveIsIdempotentAndOrderChanges) {
  auto a = newGroup(), b = newGroup();
  auto r1 = newRect(a.get(), 0, 0, 1, 1), r2 = newRect(a.get(), 0, 0, 1, 1), r3 = newRect(a.get(), 0, 0, 1, 1);
  // Inserting into b also takes r1 out of a, so a drops from three children to two; an object has
  // one parent at a time.
  b->insert(r1);
  EXPECT_EQ(a->numChildren(), 2u);
  EXPECT_EQ(r1->parent(), b.get());
  // Indexes start at zero. The order is now r1, r2, r3; toFront() moves r1 to the last index, 2,
  // and toBack() returns it to index 0.
  a->insertAt(0, r1);
  EXPECT_EQ(a->childAt(0), r1);
  r1->toFront();
  EXPECT_EQ(a->childAt(2), r1);
  r1->toBack();
  EXPECT_EQ(a->childAt(0), r1);
  r2->removeSelf();
  // The second call must change nothing: a keeps r1 and r3, so the count below stays 2.
  r2->removeSelf();
  EXPECT_TRUE(r2->isRemoved());
  EXPECT_EQ(r2->parent(), nullptr);
  EXPECT_EQ(a->numChildren(), 2u);
  a->removeSelf();
  EXPECT_TRUE(r3->isRemoved());  // descendants count as removed too
  EXPECT_FLOAT_EQ(r3->width(), 1);  // and stay safe to use
}

TEST(Group, BoundsSizesAndConversions) {
  auto g = newGroup();
  g->x = 10;
  g->y = 20;
  // A rectangle is placed by its centre. The two span -10 to 10 and 30 to 50 inside the group, so
  // the width is 60 with the gap counted, and the group's x of 10 moves the content bounds to 0 to
  // 60.
  newRect(g.get(), 0, 0, 20, 10);
  newRect(g.get(), 40, 0, 20, 10);
  EXPECT_FLOAT_EQ(g->width(), 60);
  EXPECT_FLOAT_EQ(g->height(), 10);
  auto b = g->contentBounds();
  EXPECT_FLOAT_EQ(b.xMin, 0);
  EXPECT_FLOAT_EQ(b.xMax, 60);
  g->setWidth(120);  // kept apart from the scale
  EXPECT_FLOAT_EQ(g->xScale, 1);
  EXPECT_FLOAT_EQ(g->width(), 120);
  // The set width stretches the 60 units to 120, a factor of 2, so local 5 lands at 10 + 5 * 2 =
  // 20. The way back has to undo the same factor, although xScale still reads 1.
  auto p = g->localToContent(5, 5);
  EXPECT_FLOAT_EQ(p.x, 20);
  auto q = g->contentToLocal(p.x, p.y);
  EXPECT_NEAR(q.x, 5, 1e-4);
  EXPECT_NEAR(q.y, 5, 1e-4);
}

TEST(Text, MeasuresWrapsAndToleratesSizeZero) {
  auto one = measureText("", 20, "Hello");
  auto big = measureText("", 40, "Hello");
  EXPECT_GT(one.width, 0);
  // Twice the size gives about twice the width; the tolerance leaves room for glyph widths that do
  // not grow in exact proportion.
  EXPECT_NEAR(big.width / one.width, 2.0, 0.15);
  auto wrapped = measureText("", 20, "one two three four five six", 60);
  EXPECT_LE(wrapped.width, 60.5);
  // More than twice the height of a single line shows that the text was broken, not merely cut at
  // 60 units.
  EXPECT_GT(wrapped.height, one.height * 2);
  auto none = measureText("", 0, "Hello");
  EXPECT_EQ(none.width, 0);
  Text t("x", "/no/such/font.ttf", 12);
  EXPECT_GT(t.width(), 0);  // falls back to the system font
}

TEST(Text, EachFontFileIsReadOnceAndFewSizesStayOpen) {
  // Descriptors the process holds open on font files.
  auto openFontFiles = [] {
    // Entries of /proc/self/fd are links to whatever each descriptor has open. One that can't be
    // read sets ec and adds nothing, and the length test keeps size() - 4 from wrapping round on a
    // short target.
    int n = 0;
    for (auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      auto target = std::filesystem::read_symlink(fd.path(), ec).string();
      n += !ec && target.size() > 4 && target.compare(target.size() - 4, 4, ".ttf") == 0;
    }
    return n;
  };
  const std::string font = std::string(PELLOMAR_RESOURCE_DIR) + "/tamsel/fonts/Kreon-Regular.ttf";
  // widths[size - 1] belongs to size, so index 0 holds size 1 and index 79 holds size 80.
  std::vector<float> widths;
  for (int size = 1; size <= 80; ++size) widths.push_back(measureText(font, static_cast<float>(size), "Pellomar").width);
  // No descriptor may stay open on the font even while faces are still held, so a face must not
  // depend on its file remaining open.
  EXPECT_EQ(openFontFiles(), 0);
  EXPECT_LE(openFontFaces(), kMaxFontFaces);
  // The sizes that were let go measure the same when they come back.
  for (int size = 1; size <= 80; ++size)
    EXPECT_EQ(measureText(font, static_cast<float>(size), "Pellomar").width, widths[size - 1]) << size;
  // Size 80 is eight times size 10. Asking for more than five times allows for rounding at small
  // sizes, yet fails if one size were answered with the widths of another.
  EXPECT_GT(widths[79], 5 * widths[9]);
}

// GoogleTest builds a new fixture object for each TEST_F, so f is constructed afresh for every
// test below.
struct RenderTest : ::testing::Test {
  RunFixture f;
};

TEST_F(RenderTest, ContentAreaIsLetterboxedAndCentred) {
  auto& d = f.rt().display();
  d.configure(320, 570);  // a 750 x 1334 screen
  EXPECT_NEAR(d.scale(), 1334 / 570.0, 1e-4);  // the height is the tighter fit
  // The two fits are 750 / 320 = 2.344 and 1334 / 570 = 2.340, and the smaller wins. The visible
  // width is then about 320.5 units, so the left edge of the screen lies slightly below zero.
  EXPECT_NEAR(d.actualContentWidth(), 750 / d.scale(), 1e-3);
  EXPECT_NEAR(d.screenOriginY(), 0, 1e-3);
  EXPECT_LT(d.screenOriginX(), 0);
  // Now the width is tighter: 750 / 360 = 2.083 against 1334 / 480 = 2.779. About 640 units are
  // visible in height, 160 more than the content has, and centring puts part of that surplus above
  // y = 0.
  d.configure(360, 480);
  EXPECT_LT(d.screenOriginY(), 0);  // the visible area is taller than the content area
  EXPECT_NEAR(d.screenOriginX(), 0, 1e-3);
}

TEST_F(RenderTest, ShapesAndImagesReachTheFramePixels) {
  auto& rt = f.rt();
  rt.display().configure(320, 570);
  auto& st = rt.display().stage();
  auto red = newRect(&st, 80, 100, 100, 100);
  red->fill = Paint::solid({1, 0, 0, 1});
  auto clip = newContainer(&st, 50, 50);
  clip->x = 240;
  clip->y = 100;
  // Centred on the container, this covers 100 units each way and would reach y = 200 without
  // clipping. The container spans y 75 to 125, which is why the probe at y = 140 must find no
  // blue.
  auto blue = newRect(clip.get(), 0, 0, 200, 200);  // clipped to 50 x 50
  blue->fill = Paint::solid({0, 0, 1, 1});
  auto px = rt.capture();
  ASSERT_TRUE(px);
  // Probes are given in content units and mapped to frame pixels by the same display that drew
  // them. The lambda reads px by reference, so it may be called only after the check that the
  // capture succeeded.
  auto at = [&](float x, float y) {
    auto p = rt.display().toPixels(x, y);
    return px->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_GT(at(80, 100)[0], 250);
  EXPECT_LT(at(80, 100)[2], 5);
  EXPECT_GT(at(240, 100)[2], 250);
  EXPECT_LT(at(240, 140)[2], 5);  // outside the container
  EXPECT_LT(at(10, 300)[0], 5);
  // An image written to disk comes back at its natural size; a missing one gives no object.
  Texture t(4, 2);
  for (auto& b : t.rgba) b = 255;
  std::string dir = rt.files().folderPath(Folder::Documents);
  ASSERT_TRUE(saveTexturePng(t, dir + "/white.png"));
  auto img = rt.display().newImage(&st, "white.png", Folder::Documents);
  ASSERT_TRUE(img);
  // Four texels give four content units, although the display is at about 2.34 pixels per unit.
  EXPECT_FLOAT_EQ(img->width(), 4);
  EXPECT_EQ(rt.display().newImage(&st, "nothing.png", Folder::Documents), nullptr);
}

TEST_F(RenderTest, HighResolutionVariantIsChosenOnDenseScreens) {
  auto& rt = f.rt();
  std::string dir = rt.files().folderPath(Folder::Documents);
  // The textures differ only in size, so the width of the loaded texture tells which file was
  // taken.
  Texture lo(10, 10), hi(20, 20);
  ASSERT_TRUE(saveTexturePng(lo, dir + "/pic.png"));
  ASSERT_TRUE(saveTexturePng(hi, dir + "/pic@2x.png"));
  rt.display().configure(320, 570);  // 2.34 pixels per unit
  auto img = rt.display().newImage(nullptr, "pic.png", Folder::Documents);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->texture()->width, 20);
  // The denser file adds detail, not size: the object keeps the 10 units of the plain picture
  // while its texture is 20 pixels wide.
  EXPECT_FLOAT_EQ(img->width(), 10);
  rt.display().configure(750, 1334);  // 1 pixel per unit
  img = rt.display().newImage(nullptr, "pic.png", Folder::Documents);
  EXPECT_EQ(img->texture()->width, 10);
}

// A masked frame of a larger picture is read straight from the picture: the same pixels as the
// frame cut out and then masked, transparent where the frame reaches past the picture, and with
// a fill effect the effect comes first.
TEST(Image, MaskedFrameShowsThePictureUnderItsMask) {
  installPixelProcessors();
  // Red grows by 30 per column and green by 40 per row, at most 210 and 200, so each pixel names
  // its own position and a frame read from the wrong offset shows up as a wrong colour.
  auto picture = std::make_shared<Texture>(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      auto* p = picture->pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 30), p[1] = static_cast<uint8_t>(y * 40), p[2] = 9, p[3] = 255;
    }
  auto maskPicture = std::make_shared<Texture>(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      auto* p = maskPicture->pixel(x, y);
      // The grey runs from 0 at (0, 2) to 220 at (3, 0) and never wraps. The mask is fully opaque,
      // so the masking level has to come from its brightness and not from its alpha.
      p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 60 - y * 20 + 40), p[3] = 255;
    }
  const auto level = [&](int x, int y) { return maskPicture->pixel(x, y)[0]; };
  // The frame and the mask are both 4 x 3, which gives one mask pixel for each frame pixel and
  // lets the expected values be exact.
  auto masked = [&](PixelRect frame, std::optional<FillEffect> effect = std::nullopt) {
    Image img(picture, 4, 3, frame);
    img.mask = std::make_shared<Mask>(Mask{maskPicture, "mask.png"});
    img.fillEffect = std::move(effect);
    return img.drawnTexture();
  };
  // Columns 2 to 5 and rows 1 to 3 lie wholly on the picture. The result must be another texture,
  // since the picture itself has to stay unmasked.
  auto inside = masked({2, 1, 4, 3});
  ASSERT_TRUE(inside && inside != picture);
  ASSERT_EQ(inside->width, 4);
  ASSERT_EQ(inside->height, 3);
  // This frame covers columns 6 to 9 and rows 4 to 6 of an 8 x 6 picture, so just the four pixels
  // with x and y below 2 have anything under them.
  auto past = masked({6, 4, 4, 3});
  auto inverted = masked({2, 1, 4, 3}, FillEffect{"filter.invert"});
  ASSERT_TRUE(past && inverted);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = inside->pixel(x, y);
      const uint8_t* s = picture->pixel(2 + x, 1 + y);
      // Colour is not multiplied by the mask: at (0, 2) the level is 0, yet red must still be the
      // picture's 60.
      EXPECT_EQ(p[0], s[0]);
      EXPECT_EQ(p[1], s[1]);
      EXPECT_EQ(p[3], level(x, y)) << x << "," << y;
      const bool onPicture = 6 + x < 8 && 4 + y < 6;
      EXPECT_EQ(past->pixel(x, y)[3], onPicture ? level(x, y) : 0) << x << "," << y;
      if (onPicture) EXPECT_EQ(past->pixel(x, y)[0], picture->pixel(6 + x, 4 + y)[0]);
      // At (0, 0) red 60 becomes 195 while alpha stays at the mask's 40. Were the effect applied
      // after the mask, it would have a masked picture to work on instead of the plain one.
      EXPECT_EQ(inverted->pixel(x, y)[0], 255 - s[0]);
      EXPECT_EQ(inverted->pixel(x, y)[3], level(x, y));
    }
}

// Pictures with a palette (grey masks, palettes with opacity) load to the colours SDL's own
// conversion gives them.
TEST(Texture, PalettePicturesLoadAsSdlConvertsThem) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("pellomar_palette_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
  ASSERT_TRUE(indexed);
  // The entries cover opaque, half clear and fully clear colours, and (x + y) % 4 below uses every
  // one of them.
  SDL_Color colours[4] = {{10, 20, 30, 255}, {200, 100, 0, 128}, {0, 0, 0, 0}, {255, 255, 255, 255}};
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 4);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) static_cast<Uint8*>(indexed->pixels)[y * indexed->pitch + x] = static_cast<Uint8>((x + y) % 4);
  const std::string palettePng = (dir / "palette.png").string();
  ASSERT_EQ(IMG_SavePNG(indexed, palettePng.c_str()), 0);
  SDL_FreeSurface(indexed);
  for (const std::string& file :
       {palettePng, std::string(PELLOMAR_RESOURCE_DIR) + "/engines/jigsaw_puzzle_engine/jigsaw/100/1.png"}) {
    SDL_Surface* decoded = IMG_Load(file.c_str());
    ASSERT_TRUE(decoded) << file;
    // On a little-endian machine this format lies in memory as red, green, blue, alpha, the byte
    // order of the texture, so rows can be compared with memcmp.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    ASSERT_TRUE(converted);
    TexturePtr t = loadTextureFile(file);
    ASSERT_TRUE(t) << file;
    ASSERT_EQ(t->width, converted->w);
    ASSERT_EQ(t->height, converted->h);
    // Rows are compared one at a time because an SDL surface may pad them: its pitch can be larger
    // than width * 4.
    for (int y = 0; y < t->height; ++y)
      ASSERT_EQ(std::memcmp(t->pixel(0, y), static_cast<const Uint8*>(converted->pixels) + y * converted->pitch,
                            static_cast<size_t>(t->width) * 4),
                0)
          << file << " row " << y;
    SDL_FreeSurface(converted);
  }
  fs::remove_all(dir);
}

// The pictures decoded straight into textures (eight-bit grey, grey with opacity, colour, colour
// with opacity, colour JPEG) have the very pixels SDL_image and its conversion give them; a
// damaged file is left to SDL_image, which refuses it.
TEST(Texture, CommonPicturesDecodeToSdlImagesPixels) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pellomar_decode_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto written = [&](const char* name, png_uint_32 format, int channels) {
    std::vector<png_byte> pixels(static_cast<size_t>(37) * 23 * channels);
    // The i / 91 term keeps the bytes from repeating every 256: index 0 gives 0 and index 256
    // gives 2, as 256 * 37 is a multiple of 256.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<png_byte>(i * 37 + i / 91);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 37;
    image.height = 23;
    image.format = format;
    const std::string path = (dir / name).string();
    // A row stride of 0 lets libpng work it out from width and format. EXPECT is used because
    // ASSERT returns without a value, which a lambda returning a path can't do.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << name;
    return path;
  };
  SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 61, 45, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_TRUE(photo);
  // The inner loop counts bytes, three to a pixel, while the pitch finds the start of each row.
  for (int y = 0; y < photo->h; ++y)
    for (int x = 0; x < photo->w * 3; ++x)
      static_cast<Uint8*>(photo->pixels)[y * photo->pitch + x] = static_cast<Uint8>(x * 5 + y * 3 + (x * y) % 17);
  const std::string jpeg = (dir / "photo.jpg").string();
  ASSERT_EQ(IMG_SaveJPG(photo, jpeg.c_str(), 85), 0);
  SDL_FreeSurface(photo);
  const std::string resources = PELLOMAR_RESOURCE_DIR;
  // The order matters: files[3], the colour picture with opacity, is picked by index for the
  // damaged copies below.
  const std::vector<std::string> files{written("grey.png", PNG_FORMAT_GRAY, 1),
                                       written("grey-alpha.png", PNG_FORMAT_GA, 2),
                                       written("colour.png", PNG_FORMAT_RGB, 3),
                                       written("colour-alpha.png", PNG_FORMAT_RGBA, 4),
                                       jpeg,
                                       resources + "/assets/packages/pellomar_base/levels/farm.jpg",
                                       resources + "/engines/jigsaw_puzzle_engine/PuzzlePieces/100/outline.png",
                                       resources + "/engines/jigsaw_puzzle_engine/jigsaw/100/7.png"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Texture direct;
    // Called directly, so a quiet fall back to SDL_image, which loadTextureFile may use, can't
    // hide a picture that was not decoded here.
    ASSERT_TRUE(decodeImageFile(file, direct));
    SDL_Surface* decoded = IMG_Load(file.c_str());
    ASSERT_TRUE(decoded);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    ASSERT_TRUE(converted);
    ASSERT_EQ(direct.width, converted->w);
    ASSERT_EQ(direct.height, converted->h);
    // Texture rows are packed with no padding, so the buffer holds exactly four bytes for each
    // pixel.
    ASSERT_EQ(direct.rgba.size(), static_cast<size_t>(direct.width) * direct.height * 4);
    for (int y = 0; y < direct.height; ++y)
      ASSERT_EQ(std::memcmp(direct.pixel(0, y), static_cast<const Uint8*>(converted->pixels) + y * converted->pitch,
                            static_cast<size_t>(direct.width) * 4),
                0)
          << "row " << y;
    SDL_FreeSurface(converted);
  }
  // Cut short in the middle of its pixels: refused whole, with SDL_image's reason.
  for (const std::string& file : {files[3], jpeg}) {
    const auto bytes = fs::file_size(file);
    const std::string cut = (dir / ("cut-" + fs::path(file).filename().string())).string();
    fs::copy_file(file, cut);
    // The copy keeps its header and loses its second half, so the failure comes after the size is
    // known and memory may already be in use. The texture must still be left empty.
    fs::resize_file(cut, bytes / 2);
    Texture direct;
    EXPECT_FALSE(decodeImageFile(cut, direct)) << cut;
    EXPECT_TRUE(direct.rgba.empty());
  }
  std::string reason;
  // Reads the damaged copy the loop left behind, so it has to run before the folder is removed.
  EXPECT_FALSE(loadTextureFile((dir / "cut-colour-alpha.png").string(), &reason));
  EXPECT_FALSE(reason.empty());
  fs::remove_all(dir);
}
