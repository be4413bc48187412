/*
 * Checks how image names become paths through the tables of a JSON configuration, and how image
 * files are looked for on disk. A found entry is returned with baseDir put in front. getImage
 * takes its table from a dotted name, may fall back to the default table and answers nothing on a
 * miss, whereas the getters for icons, buttons and objects log the miss and throw. The lookup
 * tests call init first; the file check does not need it.
 */
#include "tamsel/imageresources/image_resources.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"

using platform::Json;
using tamsel::imageresources::ImageResources;
using testing_support::printed;
using testing_support::RunFixture;

namespace {

struct ImagesTest : ::testing::Test {
  RunFixture fx;
  // The object is fetched from the run at each call, and it is the same one, so tables loaded by
  // init are there for the later lookups.
  ImageResources& images() { return fx.run().use<ImageResources>(); }
  void init(const char* text) { images().init(Json::parse(text)); }
};

}  // namespace

TEST_F(ImagesTest, SceneImagesFallBackToTheDefaultTable) {
  init(R"({"baseDir": "assets/", "default": {"background": "bg/default.png"},
           "menu": {"background": "bg/menu.png"}, "levels": {"logo": "l.png"}})");
  // The piece after the last dot names the table. There is no more_games table, so the default one
  // answers: "assets/" + "bg/default.png".
  EXPECT_EQ(images().getImage("background", "scenes.more_games"), "assets/bg/default.png");
  EXPECT_EQ(images().getImage("background", "scenes.more_games", 1), "assets/bg/default.png") << "only true skips";
  EXPECT_EQ(images().getImage("background", "scenes.more_games", true), std::nullopt);
  EXPECT_TRUE(printed(fx.rt(), "Image background not found. Bailing out."));
  EXPECT_EQ(images().getImage("background", "menu"), "assets/bg/menu.png");
  EXPECT_EQ(images().getImage("background", "scenes.menu"), "assets/bg/menu.png");
  EXPECT_EQ(images().getImage("logo", "engines.levels."), "assets/l.png") << "a trailing dot uses the piece before it";
  // The name is in neither the menu table nor the default one.
  EXPECT_EQ(images().getImage("nothing", "menu"), std::nullopt);
}

TEST_F(ImagesTest, WithoutBaseDirTablesAnswerButNoPathIsGiven) {
  init(R"({"default": {"background": "bg.png"}, "objects": {"glitter": "g.png"}})");
  EXPECT_TRUE(images().isImageExisting("background", "scenes.menu"));
  EXPECT_FALSE(images().isImageExisting("logo", "scenes.menu"));
  // isImageExisting only looks in the tables, so it finds the background, but a path needs baseDir
  // as well.
  EXPECT_EQ(images().getImage("background", "scenes.menu"), std::nullopt);
  // hasObject is false although the table lists glitter, which agrees with getObject throwing.
  EXPECT_FALSE(images().hasObject("glitter"));
  EXPECT_THROW(images().getObject("glitter"), tamsel::AssertionError);
}

TEST_F(ImagesTest, NamedTablesStopOnAMissingName) {
  init(R"({"baseDir": "a/", "icons": {"star": "i/star.png"}, "icon_bg": {"yellow": "bg/y.png"},
           "icon_fg": {"star": "fg/s.png"}, "button_bg": {"blue": "b.png"}, "objects": {"glitter": "o/g.png"}})");
  EXPECT_EQ(images().getIcon("star"), "a/i/star.png");
  EXPECT_EQ(images().getIconBg("yellow"), "a/bg/y.png");
  EXPECT_EQ(images().getIconFg("star"), "a/fg/s.png");
  EXPECT_EQ(images().getButtonBg("blue"), "a/b.png");
  EXPECT_EQ(images().getObject("glitter"), "a/o/g.png");
  EXPECT_TRUE(images().hasObject("glitter"));
  // The text of the error matters here, which EXPECT_THROW does not check. FAIL covers the case
  // where nothing is thrown.
  try {
    images().getObject("spark");
    FAIL();
  } catch (const tamsel::AssertionError& e) {
    EXPECT_STREQ(e.what(), "Image spark not found. Bailing out.");
  }
  EXPECT_TRUE(printed(fx.rt(), "/ERROR:   [image_resources] Image spark not found. Bailing out."));
  EXPECT_THROW(images().getIcon("glitter"), tamsel::AssertionError) << "no table borrows from another";
}

TEST_F(ImagesTest, InitWithoutConfigurationStops) {
  EXPECT_THROW(images().init(Json()), tamsel::AssertionError);
  EXPECT_TRUE(printed(fx.rt(), "general image config file is missing. Bailing out."));
}

TEST_F(ImagesTest, FileExistence) {
  auto& g = fx.run().use<tamsel::Globals>();
  // The flag is read at each call, so changing it on the same run switches the rule. Off Android
  // the presence of the file is enough, even for x.png, which holds plain text.
  g.onAndroid = false;
  testing_support::writeText(fx.rt().files().folderPath(platform::Folder::Documents) + "/x.png", "not an image");
  EXPECT_TRUE(images().isImageExistingOnFileSystem("x.png", platform::Folder::Documents));
  EXPECT_FALSE(images().isImageExistingOnFileSystem("y.png", platform::Folder::Documents));
  // Without a folder the resources are searched.
  EXPECT_TRUE(images().isImageExistingOnFileSystem("configuration/app.json"));

  // On Android a resource counts only when it loads as an image.
  g.onAndroid = true;
  EXPECT_FALSE(images().isImageExistingOnFileSystem("configuration/app.json"));
  // The loading rule covers resources only: in the documents folder presence still counts.
  EXPECT_TRUE(images().isImageExistingOnFileSystem("x.png", platform::Folder::Documents));
}
