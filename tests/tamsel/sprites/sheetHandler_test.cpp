/*
 * Checks how a packed sheet description becomes display objects, from loading and normalising the
 * JSON to placing, masking and drawing its layers. The fixture writes a small sheet and two sizes
 * of its image into a temporary resource directory, then starts a run on it. Most tests take a
 * Sheet from createSheet() and pass its imageSheet and info together to createImageRect() or
 * createAllFrames(), comparing positions, frame cuts and captured pixels with values worked out by
 * hand. Others put the page variant and UIManager through the same sheet, and the last checks
 * frame numbers without a run.
 */
#include "tamsel/sprites/sheetHandler.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/data_modules.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/scripts/ui/UIManager.hpp"
#include "tamsel/scripts/ui/sheetHandler.hpp"
#include "tamsel/sprites/sheet_layout.hpp"

using namespace tamsel::sprites;
using platform::Json;
namespace fs = std::filesystem;

namespace {

// One canvas of 1000 x 1000 with layers packed into a 400 x 300 sheet: a 400 x 200 layer whose
// corner lies at (100, 700) on the canvas, an untrimmed 100 x 100 layer, and two layers that
// share one packed rectangle.
const char* kExample = R"({
  "sheet": {
    "frames": [
      {"x": 0, "y": 0, "width": 400, "height": 200, "sourceX": 100, "sourceY": 700, "sourceWidth": 1000, "sourceHeight": 1000},
      {"x": 0, "y": 200, "width": 100, "height": 100},
      {"x": 100, "y": 200, "width": 100, "height": 100, "sourceX": 0, "sourceY": 0, "sourceWidth": 1000, "sourceHeight": 1000},
      {"x": 100, "y": 200, "width": 100, "height": 100, "sourceX": 900, "sourceY": 0, "sourceWidth": 1000, "sourceHeight": 1000},
      {"x": 100, "y": 200, "width": 100, "height": 100, "sourceX": 450, "sourceY": 450, "sourceWidth": 1000, "sourceHeight": 1000},
      {"x": 100, "y": 200, "width": 100, "height": 100, "sourceX": 0, "sourceY": 900, "sourceWidth": 1000, "sourceHeight": 1000}
    ],
    "sheetContentWidth": 400, "sheetContentHeight": 300
  },
  "frameIndex": {"Wide": 1, "Plain": 2, "KeyA": 3, "KeyB": 5, "KeyC": 6}
})";

// resources is declared first, so the directory outlives the run that reads from it. f is a
// pointer because the run is built only after the files have been written.
struct SheetTest : ::testing::Test {
  testing_support::TempDir resources;
  std::unique_ptr<testing_support::RunFixture> f;

  SheetTest() {
    fs::path root(resources.path());
    // Links the real resources entry by entry, not as one directory, so that root stays a real
    // directory in which the sheets folder can be made.
    for (auto& entry : fs::directory_iterator(PELLOMAR_RESOURCE_DIR)) fs::create_symlink(entry.path(), root / entry.path().filename());
    fs::create_directories(root / "sheets");
    std::ofstream(root / "sheets" / "example.json") << kExample;
    // The packed image: the wide layer red, the shared key plate blue, the rest green; and
    // the same at twice the size.
    for (int density : {1, 2}) {
      platform::Texture t(400 * density, 300 * density);
      for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
          auto* p = t.pixel(x, y);
          // At density 2 the pixel (250, 450) lies below row 400, so it is not wide, and between
          // columns 200 and 400, so it belongs to the key plate and turns blue.
          bool wide = y < 200 * density, key = !wide && x >= 100 * density && x < 200 * density;
          p[0] = wide ? 255 : 0;
          p[1] = !wide && !key ? 255 : 0;
          p[2] = key ? 255 : 0;
          // The part of the sheet that no frame covers, right of the key plate, is left
          // transparent.
          p[3] = (!wide && x >= 200 * density) ? 0 : 255;
        }
      EXPECT_TRUE(platform::saveTexturePng(t, (root / "sheets" / (density == 1 ? "example.png" : "example@2x.png")).string()));
    }
    testing_support::RunOptions o;
    o.resourceDir = resources.path();
    f = std::make_unique<testing_support::RunFixture>(o);
    // A screen of 320 x 570 units has its centre at (160, 285), the point the drawing and touch
    // tests use for their box.
    f->rt().display().configure(320, 570);
  }
  SheetHandler& handler() { return f->run().use<SheetHandler>(); }
  // The description is named as a module, with dots and no extension, and the image as a file
  // path. forPuzzle selects frames cut at their place on the canvas, not in the packed sheet.
  Sheet example(bool forPuzzle = false) { return handler().createSheet("sheets.example", "sheets/example.png", platform::Folder::Resource, forPuzzle); }
  std::vector<std::string> warnings() {
    std::vector<std::string> out;
    // rfind with position 0 is a prefix test, so a line that mentions the tag further on is not
    // counted.
    for (auto& line : f->run().use<tamsel::Logger>().getHistory())
      if (line.rfind("[warning]", 0) == 0) out.push_back(line);
    return out;
  }
};

}  // namespace

// The square canvas fits a 500 x 300 box as 300 x 300, a scale of 0.3, with its corner at (-150,
// -150). The layer's centre on the canvas is (100 + 200, 700 + 100), so it lands at x = -150 + 90
// = -60 and y = -150 + 240 = 90.
TEST_F(SheetTest, LayerIsPlacedOnTheFittedCanvas) {
  Sheet s = example();
  // A layer may be given by name or by its frame number, which counts from 1; both forms must give
  // the same object.
  for (Json layer : {Json("Wide"), Json(1)}) {
    auto img = handler().createImageRect(*s.imageSheet, s.info, layer, 500, 300, 0, 0);
    ASSERT_TRUE(img) << layer;
    EXPECT_FLOAT_EQ(img->x, -60);
    EXPECT_FLOAT_EQ(img->y, 90);
    EXPECT_FLOAT_EQ(img->xScale, 0.3f);
    EXPECT_FLOAT_EQ(img->yScale, 0.3f);
    EXPECT_FLOAT_EQ(img->width(), 400);  // the frame at its own size, scaled
    Json& fl = img->fields;
    EXPECT_FLOAT_EQ(fl["targetX"].get<float>(), -60);
    EXPECT_FLOAT_EQ(fl["targetY"].get<float>(), 90);
    EXPECT_FLOAT_EQ(fl["targetScale"].get<float>(), 0.3f);
    // The target size is the one seen on screen, 400 x 0.3 = 120 by 200 x 0.3 = 60, unlike
    // width(), which ignores the scale.
    EXPECT_FLOAT_EQ(fl["targetWidth"].get<float>(), 120);
    EXPECT_FLOAT_EQ(fl["targetHeight"].get<float>(), 60);
    EXPECT_EQ(fl["isTouched"], false);
    EXPECT_EQ(fl["isDragEnabled"], true);
    EXPECT_EQ(fl["isActive"], false);
    EXPECT_EQ(fl["isCompleted"], false);
    EXPECT_EQ(fl["index"], 1);
    EXPECT_EQ(fl["id"], 1);
    // The image comes back without a parent, so placing it in a group is up to the caller.
    EXPECT_EQ(img->parent(), nullptr);
  }
  // The box's centre moves every layer with it.
  auto moved = handler().createImageRect(*s.imageSheet, s.info, "Wide", 500, 300, 160, 285);
  // The centre is simply added: -60 + 160 = 100 and 90 + 285 = 375.
  EXPECT_FLOAT_EQ(moved->x, 100);
  EXPECT_FLOAT_EQ(moved->y, 375);
  // getScale() reports the size of the fitted canvas, 300 x 300, and not that of the box it was
  // given.
  auto scale = handler().getScale(s.info, 500, 300);
  ASSERT_TRUE(scale);
  EXPECT_FLOAT_EQ(scale->xScale, 0.3f);
  EXPECT_FLOAT_EQ(scale->yScale, 0.3f);
  EXPECT_FLOAT_EQ(scale->width, 300);
  EXPECT_FLOAT_EQ(scale->height, 300);
}

TEST_F(SheetTest, CanvasFitsTheBoxWithItsProportions) {
  // ratio is width over height, and the tighter side of the box decides. For 288 x 432 at 513/512
  // the width is the limit, so it stays 288 and the height becomes 288 x 512 / 513, about 287.4.
  struct Case {
    float w, h, ratio, fitW, fitH;
  } cases[] = {
      {500, 300, 1, 300, 300},         // box wider than the canvas
      {300, 500, 1, 300, 300},         // box narrower
      {400, 400, 1, 400, 400},         // same shape
      {288, 432, 513.f / 512, 288, 288 * 512.f / 513},
      {769, 432, 1, 432, 432},
  };
  for (auto& c : cases) {
    auto fit = getWidthAndHeight(c.w, c.h, c.ratio);
    EXPECT_FLOAT_EQ(fit.width, c.fitW) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(fit.height, c.fitH) << c.w << "x" << c.h;
  }
}

TEST_F(SheetTest, NormalisingWorksOnAFreshCopyEachTime) {
  Sheet first = example();
  // A reference into first.info, so the checks below see the normalised copy itself: the source
  // fields have become src fields and the old names are gone.
  Json& f1 = first.info["sheet"]["frames"][0];
  EXPECT_EQ(f1["srcX"], 100);
  EXPECT_EQ(f1["srcY"], 700);
  EXPECT_EQ(f1["srcWidth"], 1000);
  EXPECT_EQ(f1["x"], 0);
  EXPECT_FALSE(f1.contains("sourceX"));
  EXPECT_FALSE(f1.contains("sourceHeight"));
  // A frame without source fields falls back on its own packed rectangle, so srcX and srcY are its
  // x and y in the sheet, 0 and 200.
  Json& untrimmed = first.info["sheet"]["frames"][1];
  EXPECT_EQ(untrimmed["srcX"], 0);
  EXPECT_EQ(untrimmed["srcY"], 200);
  EXPECT_EQ(untrimmed["srcWidth"], 100);
  // Spoils the first copy on purpose; the second sheet must still read 100 here.
  first.info["sheet"]["frames"][0]["srcX"] = 5;

  Sheet second = example(true);
  EXPECT_EQ(second.info["sheet"]["frames"][0]["srcX"], 100);
  EXPECT_EQ(second.info["sheet"]["frames"][0]["x"], 100);  // cut at the layer's place on the canvas
  EXPECT_EQ(second.info["sheet"]["frames"][0]["y"], 700);
  // For a puzzle the content size becomes the canvas, 1000, in place of the packed sheet's 400.
  EXPECT_EQ(second.info["sheet"]["sheetContentWidth"], 1000);
  // The loaded module is shared by later createSheet() calls, so it must keep its source fields
  // and sizes however many copies were normalised.
  const Json& shared = f->run().use<tamsel::DataModules>().require("sheets.example");
  EXPECT_EQ(shared["sheet"]["frames"][0]["sourceX"], 100);
  EXPECT_FALSE(shared["sheet"]["frames"][0].contains("srcX"));
  EXPECT_EQ(shared["sheet"]["sheetContentWidth"], 400);
}

TEST_F(SheetTest, FramesAreCutAtTheSheetsDensity) {
  // The phone's screen is dense enough for the @2x file: frames are cut at 2 pixels per unit.
  Sheet s = example();
  auto wide = s.imageSheet->newImage(1);
  // The frame is 400 x 200 units, so at 2 pixels per unit it is 800 x 400 pixels; the key plate at
  // (100, 200) likewise starts at pixel (200, 400).
  EXPECT_EQ(wide->frame().w, 800);
  EXPECT_EQ(wide->frame().h, 400);
  auto key = s.imageSheet->newImage(3);
  EXPECT_EQ(key->frame().x, 200);
  EXPECT_EQ(key->frame().y, 400);
  // For a puzzle the picture stands for its canvas whatever its pixel size (here 800 x 600 px
  // for a 1000-unit canvas): frame 1 is cut at (100, 700) canvas units.
  Sheet puzzle = example(true);
  auto piece = puzzle.imageSheet->newImage(1);
  // Across there are 800 / 1000 = 0.8 pixels per unit and down 600 / 1000 = 0.6, which gives x =
  // 100 x 0.8 = 80, y = 700 x 0.6 = 420 and a width of 400 x 0.8 = 320. In units the piece is
  // still 400 wide.
  EXPECT_EQ(piece->frame().x, 80);
  EXPECT_EQ(piece->frame().y, 420);
  EXPECT_EQ(piece->frame().w, 320);
  EXPECT_FLOAT_EQ(piece->width(), 400);
  // The sheet has six frames counted from 1, so 7 is the first number past the end and gives null.
  EXPECT_EQ(s.imageSheet->newImage(7), nullptr);

  // On the screen: the wide layer red and the three key plates blue, at their places.
  auto group = handler().createAllFrames(*s.imageSheet, s.info, 300, 300, 160, 285);
  auto px = f->rt().capture();
  // Takes a point in screen units and converts it to pixels first, because the capture is denser
  // than the 320 x 570 units used for layout.
  auto colour = [&](float x, float y) {
    auto p = f->rt().display().toPixels(x, y);
    auto* c = px->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return std::array<int, 3>{c[0], c[1], c[2]};
  };
  // The canvas corner is at (160 - 150, 285 - 150). The layer starts 100 x 0.3 = 30 and 700 x 0.3
  // = 210 further on, and 60 and 30 are half its drawn size, so this samples its centre.
  EXPECT_EQ(colour(160 - 150 + 30 + 60, 285 - 150 + 210 + 30), (std::array<int, 3>{255, 0, 0}));  // wide layer
  EXPECT_EQ(colour(160 - 150 + 15, 285 - 150 + 15), (std::array<int, 3>{0, 0, 255}));            // KeyA, top left
  EXPECT_EQ(colour(160 - 150 + 15, 285 + 150 - 15), (std::array<int, 3>{0, 0, 255}));            // KeyC, bottom left
  EXPECT_EQ(colour(160 + 150 - 15, 285 - 150 + 15)[2], 0);  // frame 4 has no name: never drawn
}

TEST_F(SheetTest, AllFramesComeInFrameOrderThroughTheHandler) {
  Sheet s = example();
  auto holder = platform::newGroup();
  std::vector<std::string> handled;
  auto group = handler().createAllFrames(*s.imageSheet, s.info, 500, 300, 0, 0, false, "",
                                         [&](const platform::ObjectPtr& o, const std::string& name) {
                                           EXPECT_EQ(o->parent(), nullptr);  // before it joins the group
                                           holder->insert(o);
                                           handled.push_back(name);
                                         });
  // The order is that of the frame numbers, not of the names. Frame 4 has no name and is skipped,
  // hence the step from 3 to 5 in the indexes below.
  EXPECT_EQ(handled, (std::vector<std::string>{"Wide", "Plain", "KeyA", "KeyB", "KeyC"}));
  ASSERT_EQ(group->numChildren(), 5u);
  std::vector<int> order;
  for (auto& c : group->children()) order.push_back(c->fields["index"].get<int>());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5, 6}));
  EXPECT_EQ(holder->numChildren(), 0u);  // the group took them from where the handler put them
  EXPECT_EQ(group->parent(), &f->rt().display().stage());
}

// Two kinds of refusal: a value that cannot be a frame number or name at all warns of an invalid
// index, while a well-formed name or number that matches no layer gives another warning. Both
// return null.
TEST_F(SheetTest, LayersThatAreNotThereAnswerNothing) {
  Sheet s = example();
  struct Case {
    Json layer;
    bool invalidIndex;
  } cases[] = {{Json(true), true}, {Json(2.5), true}, {Json::object(), true}, {Json("Missing"), false}, {Json(99), false}};
  for (auto& c : cases) {
    size_t before = warnings().size();
    EXPECT_EQ(handler().createImageRect(*s.imageSheet, s.info, c.layer, 500, 300, 0, 0), nullptr) << c.layer;
    auto w = warnings();
    // The history keeps the warnings of earlier cases, so back() belongs to this case only if the
    // count has grown.
    ASSERT_GT(w.size(), before) << c.layer;
    EXPECT_EQ(w.back().find("Invalid index number") != std::string::npos, c.invalidIndex) << w.back();
  }
}

TEST_F(SheetTest, MissingModuleOrImageStopsWithItsName) {
  auto& stage = f->rt().display().stage();
  // Counted before the failing calls, so that the last check shows none of them left an object on
  // the stage.
  size_t before = stage.numChildren();
  try {
    handler().createSheet("sheets.nothing", "sheets/example.png");
    FAIL() << "no error";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("sheets.nothing"), std::string::npos);
  }
  try {
    handler().createSheet("sheets.example", "sheets/nothing.png");
    FAIL() << "no error";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("sheets/nothing.png"), std::string::npos);
  }
  // An empty part in a module name and a path that climbs out of the resource directory are
  // refused with the same error as a missing file.
  EXPECT_THROW(handler().createSheet("sheets..example", "sheets/example.png"), tamsel::AssertionError);
  EXPECT_THROW(handler().createSheet("sheets.example", "../example.png"), tamsel::AssertionError);
  EXPECT_EQ(stage.numChildren(), before);
}

TEST_F(SheetTest, PageVariantSharesTheFramesAndAnswersTheRatio) {
  auto& variant = f->run().use<tamsel::scripts::ui::SheetHandler>();
  auto s = variant.createSheet("sheets.example", "sheets/example.png");
  ASSERT_TRUE(s.module);
  // The page variant also hands over the module, with the frame list reachable at its top level as
  // well as under sheet.
  EXPECT_EQ((*s.module)["frames"], (*s.module)["sheet"]["frames"]);
  EXPECT_EQ((*s.module)["frames"][0]["sourceX"], 100);  // the module's own, unnormalised
  EXPECT_EQ(s.info["sheet"]["frames"][0]["srcX"], 100);
  auto img = variant.createImageRect(*s.imageSheet, s.info, "Wide", 500, 300, 0, 0);
  ASSERT_TRUE(img);
  EXPECT_FLOAT_EQ(img->x, -60);
  EXPECT_FLOAT_EQ(img->y, 90);
  EXPECT_EQ(variant.createImageRect(*s.imageSheet, s.info, Json(false), 500, 300, 0, 0), nullptr);
  EXPECT_FLOAT_EQ(*variant.getWidthToHeightRatio("tamsel.popups.AppSettingsPopup.settings_test"), 513.f / 512);
  // The ratio comes from the canvas, 1000 / 1000 = 1, and not from the packed sheet, which would
  // give 400 / 300.
  EXPECT_FLOAT_EQ(*variant.getWidthToHeightRatio("sheets.example"), 1.f);
}

TEST_F(SheetTest, PageBuilderBlocksTouchesAndHandsOverEveryLayer) {
  auto& stage = f->rt().display().stage();
  int sceneTouches = 0;
  // Covers the whole screen beneath the page and counts touches and taps that get through to it.
  auto below = platform::newRect(&stage, 160, 285, 320, 570);
  below->addEventListener(platform::EventType::Touch, [&](platform::Event&) { return ++sceneTouches, true; });
  below->addEventListener(platform::EventType::Tap, [&](platform::Event&) { return ++sceneTouches, true; });

  std::vector<std::string> handled;
  platform::ObjectPtr blocker;
  auto options = tamsel::scripts::ui::UIManager::Options::fromRecord(
      Json{{"luaName", "sheets.example"}, {"imageSheetName", "sheets/example.png"}, {"targetWidth", 200},
           {"targetHeight", 200}, {"centerPosX", 160}, {"centerPosY", 285}, {"blockTouch", true}});
  options.callbacks.handleLayer = [&](const platform::ObjectPtr& o, const std::string& name) {
    handled.push_back(name);
    if (name == "uiBackground") blocker = o;
  };
  tamsel::scripts::ui::UIManager::createSheet(f->run(), options);
  EXPECT_EQ(handled, (std::vector<std::string>{"uiBackground", "Wide", "Plain", "KeyA", "KeyB", "KeyC"}));
  ASSERT_TRUE(blocker);
  // The blocker is as large as the target box and fully transparent, yet it must still catch
  // touches.
  EXPECT_FLOAT_EQ(blocker->width(), 200);
  EXPECT_FLOAT_EQ(blocker->alpha, 0);

  // The box runs from 60 to 260 across and from 185 to 385 down, so (200, 300) is inside it and
  // (20, 20) is outside.
  auto& input = f->rt().input();
  input.touch(platform::TouchPhase::Began, 1, 200, 300, f->rt().now());  // inside the box, on no layer's listener
  input.touch(platform::TouchPhase::Ended, 1, 200, 300, f->rt().now());
  EXPECT_EQ(sceneTouches, 0);
  input.touch(platform::TouchPhase::Began, 1, 20, 20, f->rt().now());  // outside the box
  EXPECT_EQ(sceneTouches, 1);
  // Ends the open touch, so it does not stay active for the rest of the test.
  input.touch(platform::TouchPhase::Cancelled, 1, 20, 20, f->rt().now());

  // A missing description leaves no blocker behind.
  size_t before = stage.numChildren();
  options.descriptionName = "sheets.nothing";
  EXPECT_THROW(tamsel::scripts::ui::UIManager::createSheet(f->run(), options), tamsel::AssertionError);
  EXPECT_EQ(stage.numChildren(), before);
}

TEST_F(SheetTest, AMaskKeepsItsFilesPixelsOnADenseScreen) {
  // The phone's screen takes "@2x" images; a mask file with a twin must still be its own file.
  fs::path root(resources.path());
  // The two files differ in size, so the width of a loaded texture tells which of them was taken.
  platform::Texture small(30, 20), big(60, 40);
  ASSERT_TRUE(platform::saveTexturePng(small, (root / "sheets" / "mask.png").string()));
  ASSERT_TRUE(platform::saveTexturePng(big, (root / "sheets" / "mask@2x.png").string()));
  // Without a screen that takes twins the test would pass trivially, so this is checked first.
  ASSERT_TRUE(f->rt().display().usesHiRes());
  Sheet s = example();
  auto img = handler().createImageRect(*s.imageSheet, s.info, "Plain", 500, 300, 0, 0, true, "sheets/mask.png");
  ASSERT_TRUE(img && img->mask);
  EXPECT_EQ(img->mask->texture->width, 30);
  EXPECT_EQ(img->mask->texture->height, 20);
  // An ordinary image of the same name still takes its twin.
  EXPECT_EQ(f->rt().display().loadTexture("sheets/mask.png", platform::Folder::Resource)->width, 60);
  // The page variant has its own createImageRect(), so the mask rule is checked there too.
  auto& ui = f->run().use<tamsel::scripts::ui::SheetHandler>();
  auto page = ui.createImageRect(*s.imageSheet, s.info, "Plain", 500, 300, 0, 0, true, "sheets/mask.png");
  ASSERT_TRUE(page && page->mask);
  EXPECT_EQ(page->mask->texture->width, 30);
}

TEST(SheetLayout, FrameNumbersBeyondTheRangeOfWholeNumbersNameNoFrame) {
  // Cutting these values down to an int would name false frames: 2.5 would become 2, the frame of
  // a, and 10000000000 would wrap in 32 bits to 1410065408. A number held as text is not accepted
  // either.
  Json info = {{"frameIndex", {{"a", 2}, {"b", 1e10}, {"c", 10000000000LL}, {"d", 2.5}, {"e", -1e300}, {"f", "2"}}}};
  EXPECT_EQ(getFrameIndex(info, "a"), 2);
  for (const char* name : {"b", "c", "d", "e", "f", "missing"}) EXPECT_EQ(getFrameIndex(info, name), std::nullopt) << name;
  // A number given directly follows the same limit as one looked up by name: 3000000000 is above
  // 2147483647.
  EXPECT_EQ(layerNumber(info, Json(3e9)), std::nullopt);
}
