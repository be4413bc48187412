#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/display/texture.hpp"
#include "support/test_run.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

void cutInHalf(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to);
  fs::resize_file(to, fs::file_size(to) / 2);
}

}  // namespace

// Pictures loaded in one batch, among them the game's own, kinds the direct decoder leaves to the
// general loader and files damaged after their header, end up with the pixels (and opacity) a
// load one by one gives them; the one picture nothing can decode is reported once, shows
// transparent at its header's size and is not kept for a later load.
TEST(DecodeBatch, PicturesDecodedSideBySideEqualThoseLoadedOneByOne) {
  testing_support::TempDir res, data;
  const fs::path dir = res.path();
  const fs::path game = PELLOMAR_RESOURCE_DIR;
  const std::vector<std::string> real{"assets/Backgrounds/floor@2x.jpg", "assets/game/levels/dog/level@2x.png",
                                      "assets/game/levels/cat/thumb@2x.png", "tamsel/ui/assets/icon_bg/yellow@2x.png",
                                      "tamsel/ui/assets/icon_fg/settings@2x.png"};
  std::vector<std::string> names;
  for (size_t i = 0; i < real.size(); ++i) {
    names.push_back("real" + std::to_string(i) + fs::path(real[i]).extension().string());
    fs::copy_file(game / real[i], dir / names.back());
  }
  // A grey JPEG goes to the general loader; a JPEG cut short decodes there too (grey below the cut).
  SDL_Surface* grey = IMG_Load((game / real[0]).string().c_str());
  ASSERT_TRUE(grey);
  SDL_Surface* g8 = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 24, SDL_PIXELFORMAT_RGB24);
  SDL_BlitScaled(grey, nullptr, g8, nullptr);
  ASSERT_EQ(IMG_SaveJPG(g8, (dir / "grey-source.jpg").string().c_str(), 80), 0);
  SDL_FreeSurface(g8);
  SDL_FreeSurface(grey);
  cutInHalf(game / real[0], dir / "cut.jpg");
  names.push_back("cut.jpg");
  cutInHalf(game / real[1], dir / "cut.png");
  names.push_back("cut.png");
  std::ofstream(dir / "words.png") << "not a picture";

  Files files(dir.string(), data.path());
  Display display(files, 750, 1334);
  std::vector<std::string> reports;
  display.setProblemReporter([&](const std::string& line) { reports.push_back(line); });
  std::vector<TexturePtr> loaded;
  {
    Display::DecodeBatch batch(display);
    {
      Display::DecodeBatch inner(display);  // nested: only the outermost end waits
      for (const auto& n : names) loaded.push_back(display.loadTexture(n, Folder::Resource));
    }
    EXPECT_FALSE(display.loadTexture("words.png", Folder::Resource));
    EXPECT_FALSE(display.loadTexture("missing.png", Folder::Resource));
    // Sizes are known at once; a read of the pixels inside the batch waits for them.
    ASSERT_TRUE(loaded[1]);
    EXPECT_EQ(loaded[1]->width, 640);
    EXPECT_EQ(loaded[1]->height, 960);
    auto whole = loadTextureFile((dir / names[1]).string());
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::memcmp(loaded[1]->pixel(0, 480), whole->pixel(0, 480), 640 * 4), 0);
    EXPECT_TRUE(reports.empty());
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("cut.png"), std::string::npos) << reports[0];
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_TRUE(loaded[i]);
    const auto& t = *loaded[i];
    if (names[i] == "cut.png") {
      EXPECT_FALSE(t.decodeProblem().empty());
      EXPECT_EQ(t.width, 640);
      EXPECT_EQ(t.rgba, std::vector<std::uint8_t>(static_cast<size_t>(640) * 960 * 4, 0));
      continue;
    }
    auto want = loadTextureFile((dir / names[i]).string());
    ASSERT_TRUE(want);
    EXPECT_TRUE(t.decodeProblem().empty());
    EXPECT_EQ(t.width, want->width);
    EXPECT_EQ(t.height, want->height);
    EXPECT_TRUE(t.rgba == want->rgba);
    EXPECT_EQ(t.opaque(), want->opaque());
  }
  // Loaded again, outside a batch: the same textures, but the undecodable file is refused now.
  EXPECT_EQ(display.loadTexture(names[0], Folder::Resource), loaded[0]);
  EXPECT_FALSE(display.loadTexture("cut.png", Folder::Resource));
}

// A scene builds its pictures inside a batch: the texture it gets has no pixels yet while its
// create runs, and all of them once the scene is entered.
TEST(DecodeBatch, SceneCreationDecodesItsPicturesBesideEachOther) {
  testing_support::RunFixture f;
  struct Pictures : Scene {
    explicit Pictures(Runtime& rt) : rt_(rt) {}
    void create(SceneEvent&) override {
      for (const char* n : {"assets/Backgrounds/floor.jpg", "assets/game/levels/dog/level.png"}) {
        images.push_back(rt_.display().newImage(view.get(), n));
        emptyWhileCreating = emptyWhileCreating && images.back() && images.back()->texture()->rgba.empty();
      }
    }
    Runtime& rt_;
    std::vector<std::shared_ptr<Image>> images;
    bool emptyWhileCreating = true;
  };
  Pictures* scene = nullptr;
  f.rt().scenes().registerScene("pictures", [&] {
    auto s = std::make_unique<Pictures>(f.rt());
    scene = s.get();
    return s;
  });
  f.rt().scenes().gotoScene("pictures");
  f.rt().step();
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->images.size(), 2u);
  EXPECT_TRUE(scene->emptyWhileCreating);
  for (const auto& img : scene->images) {
    ASSERT_TRUE(img);
    const auto& t = *img->texture();
    EXPECT_EQ(t.rgba.size(), static_cast<size_t>(t.width) * t.height * 4);
    auto want = loadTextureFile(t.source);
    ASSERT_TRUE(want);
    EXPECT_TRUE(t.rgba == want->rgba) << t.source;
  }
}
