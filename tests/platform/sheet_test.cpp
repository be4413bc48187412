/*
 * Cuts frames out of a striped picture through image sheets and reads captured pixels back to see
 * that each has the right colour, size and place. The fixture writes the picture into the run's
 * Documents folder, and the tests open sheets on it with a frame record, then put images or
 * sprites on the stage. Frame numbers start at 1. A record that cannot be used must give no sheet
 * and a message with the reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/sheet.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

namespace {

// Four upright stripes, red, green, blue and white, on a sheet of 64 x 32 units; the "@2x" file
// has the same picture at twice the pixels.
void writeStripes(const std::string& path, int scale) {
  const std::uint8_t colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  Texture t(64 * scale, 32 * scale);
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      auto* p = t.pixel(x, y);
      // A stripe is 16 units wide: at scale 2, column 40 gives 40 / 32 = 1, green, as column 20
      // does at scale 1.
      const auto* c = colors[x / (16 * scale)];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = 255;
    }
  ASSERT_TRUE(saveTexturePng(t, path));
}

Json stripeFrames(bool contentSize) {
  Json r = {{"frames", Json::array()}};
  for (int i = 0; i < 4; ++i) r["frames"].push_back({{"x", 16 * i}, {"y", 0}, {"width", 16}, {"height", 32}});
  // The fifth frame is the blue stripe again, but trimmed: its 16 x 32 units sit 8 from the left
  // and 4 from the top of a 40 x 40 source.
  r["frames"].push_back({{"x", 32}, {"y", 0}, {"width", 16}, {"height", 32},
                         {"sourceX", 8}, {"sourceY", 4}, {"sourceWidth", 40}, {"sourceHeight", 40}});
  // Without these fields the sheet has to work out for itself that a texture of 128 x 64 pixels
  // still stands for 64 x 32 units.
  if (contentSize) {
    r["sheetContentWidth"] = 64;
    r["sheetContentHeight"] = 32;
  }
  return r;
}

struct ImageSheetTest : ::testing::Test {
  RunFixture f;
  Display& d() { return f.rt().display(); }
  std::string docs() { return f.rt().files().folderPath(Folder::Documents); }
  void SetUp() override {
    d().configure(320, 570);  // 2.34 pixels per unit: "@2x" files are taken when present
    writeStripes(docs() + "/stripes.png", 1);
  }
  // Takes stage units, so that tests need not know the scale. The result points into the captured
  // texture, which has to outlive it.
  const std::uint8_t* at(const TexturePtr& px, float x, float y) {
    auto p = d().toPixels(x, y);
    return px->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static bool isColor(const std::uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 20 && std::abs(p[1] - g) < 20 && std::abs(p[2] - b) < 20;
  }
};

}  // namespace

TEST_F(ImageSheetTest, FramesAreCutFromTheRealTextureWithOrWithoutTheHiResFile) {
  struct Case {
    bool hiResFile, contentSize;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "@2x " << c.hiResFile << ", content size " << c.contentSize);
    // The folder is shared by all cases, so an earlier "@2x" file has to go. The cache is emptied
    // below as well, or the same name could bring back the texture loaded before.
    std::filesystem::remove(docs() + "/stripes@2x.png");
    if (c.hiResFile) writeStripes(docs() + "/stripes@2x.png", 2);
    d().clearTextureCache();
    std::string err;
    auto sheet = newImageSheet(d(), "stripes.png", Folder::Documents, stripeFrames(c.contentSize), &err);
    ASSERT_TRUE(sheet) << err;
    EXPECT_EQ(sheet->texture()->width, c.hiResFile ? 128 : 64);
    EXPECT_FLOAT_EQ(sheet->contentWidth(), 64);
    PixelRect r = sheet->texturePixels(2);
    int k = c.hiResFile ? 2 : 1;
    EXPECT_EQ(r.x, 16 * k);
    EXPECT_EQ(r.w, 16 * k);
    EXPECT_EQ(r.h, 32 * k);

    auto green = newSheetImage(&d().stage(), sheet, 2);
    ASSERT_TRUE(green);
    EXPECT_FLOAT_EQ(green->width(), 16);
    EXPECT_FLOAT_EQ(green->height(), 32);
    green->x = 100;
    green->y = 200;
    auto px = f.rt().capture();
    // The image is centred on its position and covers x 92 to 108: these points lie inside the
    // stripe, while 112 is 4 units beyond it.
    for (float dx : {-6.0f, 0.0f, 6.0f}) EXPECT_TRUE(isColor(at(px, 100 + dx, 200), 0, 255, 0)) << dx;
    EXPECT_TRUE(isColor(at(px, 112, 200), 0, 0, 0));  // nothing of the neighbouring stripes
    green->removeSelf();
  }
}

TEST_F(ImageSheetTest, ATrimmedFrameKeepsItsUntrimmedSizeWithThePictureAtItsPlace) {
  auto sheet = newImageSheet(d(), "stripes.png", Folder::Documents, stripeFrames(true));
  ASSERT_TRUE(sheet);
  auto img = newSheetImage(&d().stage(), sheet, 5);
  ASSERT_TRUE(img);
  EXPECT_FLOAT_EQ(img->width(), 40);
  EXPECT_FLOAT_EQ(img->height(), 40);
  img->x = 160;  // box 140..180 x 220..260; picture at x 148..164, y 224..256
  img->y = 240;
  auto px = f.rt().capture();
  EXPECT_TRUE(isColor(at(px, 150, 226), 0, 0, 255));
  EXPECT_TRUE(isColor(at(px, 162, 254), 0, 0, 255));
  EXPECT_TRUE(isColor(at(px, 145, 240), 0, 0, 0));
  EXPECT_TRUE(isColor(at(px, 167, 240), 0, 0, 0));
  EXPECT_TRUE(isColor(at(px, 156, 222), 0, 0, 0));
  img->setWidth(80);  // resized: the picture stretches with its place
  px = f.rt().capture();
  // Before the resize this point was on the left edge of the box, outside the picture; now the
  // picture covers x 136 to 168.
  EXPECT_TRUE(isColor(at(px, 140, 240), 0, 0, 255));  // x 120 + 16..48
  EXPECT_TRUE(isColor(at(px, 125, 240), 0, 0, 0));
}

TEST_F(ImageSheetTest, FramesOfOneSizeAreNumberedRowByRowAndSpritesChangeFrame) {
  auto sheet = newImageSheet(d(), "stripes.png", Folder::Documents, {{"width", 16}, {"height", 16}, {"numFrames", 7}});
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->frameCount(), 7);
  // Four frames fit in a row, so frame 6 is the second of row two.
  const SheetFrame* f6 = sheet->frame(6);
  ASSERT_TRUE(f6);
  EXPECT_FLOAT_EQ(f6->x, 16);
  EXPECT_FLOAT_EQ(f6->y, 16);
  EXPECT_EQ(sheet->frame(0), nullptr);
  // An eighth frame would fit on the 64 x 32 sheet, but numFrames ends the numbering at 7.
  EXPECT_EQ(sheet->frame(8), nullptr);
  EXPECT_EQ(newSheetImage(nullptr, sheet, 8), nullptr);

  auto sprite = newSprite(&d().stage(), sheet, 1);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->type(), "sprite");
  sprite->x = 100;
  sprite->y = 100;
  EXPECT_TRUE(isColor(at(f.rt().capture(), 100, 100), 255, 0, 0));
  EXPECT_TRUE(sprite->setFrame(7));  // row 2, third column: blue
  EXPECT_TRUE(isColor(at(f.rt().capture(), 100, 100), 0, 0, 255));
  EXPECT_FALSE(sprite->setFrame(9));
  EXPECT_EQ(sprite->frameNumber(), 7);
}

TEST_F(ImageSheetTest, BadRecordsAndMissingImagesAreRefusedWithAReason) {
  Json good = stripeFrames(true);
  // Changes a copy and leaves the good record as it is, so each refusal comes from its own change
  // alone.
  auto with = [&](const std::function<void(Json&)>& change) {
    Json r = good;
    change(r);
    return r;
  };
  // Some cases lie just past a limit: x 50 plus width 16 ends at 66 on a sheet 64 wide, and only 8
  // frames of 16 x 16 fit, not 9. Frames of 1e-30 would fit 70000 times, so there the count itself
  // must be refused; 1e300 is a valid double that no float can hold.
  struct Case {
    std::string name, file;
    Json record;
    std::string reason;
  } cases[] = {
      {"missing image", "none.png", good, "cannot be loaded"},
      {"not a record", "stripes.png", Json::array(), "not a record"},
      {"empty list", "stripes.png", with([](Json& r) { r["frames"] = Json::array(); }), "frames"},
      {"text number", "stripes.png", with([](Json& r) { r["frames"][0]["x"] = "3"; }), "bad \"x\""},
      {"negative", "stripes.png", with([](Json& r) { r["frames"][1]["width"] = -4; }), "bad \"width\""},
      {"missing field", "stripes.png", with([](Json& r) { r["frames"][2].erase("height"); }), "no \"height\""},
      {"outside", "stripes.png", with([](Json& r) { r["frames"][3]["x"] = 50; }), "outside the sheet"},
      {"half source", "stripes.png", with([](Json& r) { r["frames"][4].erase("sourceY"); }), "part of its source"},
      {"one side", "stripes.png", with([](Json& r) { r.erase("sheetContentHeight"); }), "one side"},
      {"too many", "stripes.png", Json{{"width", 16}, {"height", 16}, {"numFrames", 9}}, "fewer than 9"},
      {"uniform count", "stripes.png", Json{{"width", 16}, {"height", 16}, {"numFrames", 2.5}}, "count"},
      {"huge count", "stripes.png", Json{{"width", 16}, {"height", 16}, {"numFrames", 3e9}}, "count is over"},
      {"tiny frames", "stripes.png", Json{{"width", 1e-30}, {"height", 1e-30}, {"numFrames", 70000}}, "count is over"},
      {"beyond floats", "stripes.png", with([](Json& r) { r["frames"][0]["width"] = 1e300; }), "bad \"width\""},
  };
  for (auto& c : cases) {
    std::string err;
    EXPECT_EQ(newImageSheet(d(), c.file, Folder::Documents, c.record, &err), nullptr) << c.name;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
  }
}
