#include "engines/jigsaw_puzzle_engine/puzzle_pieces.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tamsel/assert.hpp"
#include "tamsel/data_modules.hpp"
#include "tamsel/sprites/sheet_layout.hpp"
#include "tamsel/ui/ui_fixture.hpp"

namespace {

using engines::jigsaw_puzzle_engine::Cut;
using engines::jigsaw_puzzle_engine::PuzzlePieces;
using platform::Folder;
using platform::Json;

constexpr const char* kPicture = "assets/packages/pellomar_base/levels/farm.jpg";

// A piece's box in the picture: sheet-data frames from the module, table frames from the cutter.
struct Box {
  float x, y, w, h;
};
Box boxOf(platform::Run& run, int count, int i) {
  if (!PuzzlePieces::usesSheetData(count)) {
    auto& r = PuzzlePieces::frameTable(count)[static_cast<size_t>(i - 1)];
    return {r[0], r[1], r[2], r[3]};
  }
  const Json& f = run.use<tamsel::DataModules>().require("engines.jigsaw_puzzle_engine.jigsaw." + std::to_string(count) +
                                                         ".tps")["sheet"]["frames"][static_cast<size_t>(i - 1)];
  return {f["sourceX"].get<float>(), f["sourceY"].get<float>(), f["width"].get<float>(), f["height"].get<float>()};
}

struct Cutter {
  ui_testing::UiFixture fx;
  Cut cut(int count, float w, float h, float x = 0, float y = 0) {
    return fx.f.run().use<PuzzlePieces>().createPieces(kPicture, Folder::Resource, count, Json::object(), w, h, x, y);
  }
};

TEST(PuzzlePieces, OnABoardOfThreeToTwoEveryCountPutsEachTargetOnItsBox) {
  Cutter c;
  const float W = 450, H = 300, X = 20, Y = 60;
  for (int count : {6, 9, 12, 16, 20, 30, 56, 72, 100}) {
    Cut cut = c.cut(count, W, H, X, Y);
    ASSERT_EQ(cut.pieces.size(), static_cast<size_t>(count)) << count;
    EXPECT_EQ(cut.pieceGroup->numChildren(), static_cast<size_t>(count));
    EXPECT_EQ(cut.shadowGroup->numChildren(), static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
      const auto& p = cut.pieces[static_cast<size_t>(i - 1)];
      Box b = boxOf(c.fx.f.run(), count, i);
      const Json& f = p.image->fields;
      EXPECT_EQ(f["id"], i) << count << " pieces come back in piece order";
      EXPECT_NEAR(f["targetX"].get<float>(), X + (b.x + b.w / 2) / 1500 * W, 0.01) << count << "/" << i;
      EXPECT_NEAR(f["targetY"].get<float>(), Y + (b.y + b.h / 2) / 1000 * H, 0.01) << count << "/" << i;
      EXPECT_NEAR(p.image->width() * p.image->xScale, b.w / 1500 * W, 0.01);
      // The silhouette waits at the target, unseen.
      EXPECT_FLOAT_EQ(p.shadow->x, f["targetX"].get<float>());
      EXPECT_FLOAT_EQ(p.shadow->y, f["targetY"].get<float>());
      EXPECT_EQ(p.shadow->alpha, 0);
      EXPECT_EQ(p.shadow->fields["isCompleted"], true);
      // A new sheet-data piece stands in its place; a table piece stands shifted back by the
      // board's offset (the board moves every new piece into its bar anyway).
      float offX = PuzzlePieces::usesSheetData(count) ? 0 : X, offY = PuzzlePieces::usesSheetData(count) ? 0 : Y;
      EXPECT_NEAR(p.image->x, f["targetX"].get<float>() - offX, 0.01);
      EXPECT_NEAR(p.image->y, f["targetY"].get<float>() - offY, 0.01);
    }
  }
}

TEST(PuzzlePieces, SheetPiecesKeepThePicturesShapeWhileTablePiecesStretch) {
  Cutter c;
  // A square board: sheet-data pieces fill a centred 400 x 266.7 band, table pieces the square.
  Cut sheet = c.cut(20, 400, 400);
  const float s = 400.0f / 1500;
  for (int i = 1; i <= 20; ++i) {
    Box b = boxOf(c.fx.f.run(), 20, i);
    const auto& img = *sheet.pieces[static_cast<size_t>(i - 1)].image;
    EXPECT_NEAR(img.y, 200 + (b.y + b.h / 2 - 500) * s, 0.01);
    EXPECT_FLOAT_EQ(img.xScale, s);
    EXPECT_FLOAT_EQ(img.yScale, s);
    EXPECT_EQ(img.mask->source, "engines/jigsaw_puzzle_engine/jigsaw/20/" + std::to_string(i) + ".png");
  }
  Cut table = c.cut(12, 400, 400);
  for (int i = 1; i <= 12; ++i) {
    Box b = boxOf(c.fx.f.run(), 12, i);
    const auto& img = *table.pieces[static_cast<size_t>(i - 1)].image;
    EXPECT_NEAR(img.y, (b.y + b.h / 2) / 1000 * 400, 0.01);
    EXPECT_NEAR(img.height(), b.h / 1000 * 400, 0.01);
    EXPECT_EQ(img.yScale, 1);
    EXPECT_EQ(img.mask->source, "engines/jigsaw_puzzle_engine/PuzzlePieces/12/" + std::to_string(i) + ".png");
  }
  // Six pieces take the sheet data although the cutter once had a table for them.
  EXPECT_EQ(c.cut(6, 450, 300).pieces[0].image->mask->source, "engines/jigsaw_puzzle_engine/jigsaw/6/1.png");
  EXPECT_THROW(c.cut(7, 450, 300), tamsel::AssertionError);
}

TEST(PuzzlePieces, TableMasksReachThePieceEdgesOnEveryBoard) {
  struct Case {
    float w, h, maskX, maskY;
  };
  for (Case k : {Case{456, 304, 0.305f, 0.305f}, Case{600, 400, 0.4f, 0.4f}, Case{700, 500, 0.47f, 0.5f},
                 Case{1024, 640, 0.685f, 0.64f}}) {
    EXPECT_NEAR(PuzzlePieces::maskScale(k.w / 1500), k.maskX, 1e-5) << k.w;
    EXPECT_NEAR(PuzzlePieces::maskScale(k.h / 1000), k.maskY, 1e-5) << k.h;
  }
  // On a tablet-sized board the drawn piece shows as much of its box as its mask does: a mask
  // shrunk to a fixed 0.4 would cut the tabs off and leave a ring of the box empty.
  Cutter c;
  Cut cut = c.cut(9, 1020, 680);
  for (int i : {1, 5, 9}) {
    auto& img = *cut.pieces[static_cast<size_t>(i - 1)].image;
    EXPECT_NEAR(img.maskScaleX, 0.68f, 1e-5);
    auto drawn = img.drawnTexture();
    ASSERT_TRUE(drawn);
    auto maskPixels = img.mask->texture;
    auto shown = [](const platform::Texture& t, int channel) {
      long n = 0;
      for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) n += t.pixel(x, y)[channel] > 127;
      return static_cast<double>(n) / (static_cast<double>(t.width) * t.height);
    };
    // Mask textures are grey in every channel; the drawn piece keeps the mask's share in alpha.
    EXPECT_NEAR(shown(*drawn, 3), shown(*maskPixels, 0), 0.03) << i;
  }
}

}  // namespace
