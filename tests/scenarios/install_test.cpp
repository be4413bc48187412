// The program as a user gets it: installed to a prefix and started from there, and laid over
// with a folder of changed resources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game_flow.hpp"

namespace fs = std::filesystem;
using namespace scenario;

namespace {

std::string readText(const std::string& path) { return platform::readFileBytes(path).value_or(""); }

// Runs `binary` headless in `folder` (its working folder) over a script; the output goes to
// folder/out and the user's data to folder/data. Answers the exit code.
int runProgram(const std::string& binary, const std::string& folder, const std::string& script,
               const std::string& options = "") {
  fs::create_directories(folder);
  std::ofstream(folder + "/script.jsonl") << script;
  std::string cmd = "cd '" + folder + "' && '" + binary + "' --headless --seed 7 --script script.jsonl --out out --data data " +
                    options + " > log.txt 2>&1";
  return std::system(cmd.c_str());
}

std::vector<Json> eventsOf(const std::string& folder, const std::string& kind) {
  std::vector<Json> out;
  std::ifstream in(folder + "/out/events.jsonl");
  std::string line;
  while (std::getline(in, line))
    if (auto j = platform::parseJson(line); j && (*j)["kind"] == kind) out.push_back(*j);
  return out;
}

Json dumpIn(const std::string& folder, const std::string& file) {
  auto j = platform::parseJson(readText(folder + "/out/" + file));
  return j ? *j : Json();
}

}  // namespace

TEST(Install, AnInstalledProgramMovedAsAWholePlaysTheMainRoadFromItsPrefix) {
  testing_support::TempDir dir;
  const std::string prefix = dir.path() + "/prefix";
  std::string install = std::string(PELLOMAR_CMAKE) + " --install '" + PELLOMAR_BUILD_DIR + "' --prefix '" + prefix +
                        "' > '" + dir.path() + "/install.txt' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << readText(dir.path() + "/install.txt");
  for (const char* file : {"bin/pellomar", "share/pellomar/configuration/app.json",
                           "share/pellomar/tamsel/fonts/LilitaOne-Regular.ttf", "share/pellomar/tamsel/fonts/Kreon-Regular.ttf"})
    EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
  const std::string moved = dir.path() + "/moved";
  fs::rename(prefix, moved);

  // Choose the first picture, rub it until it is won, and watch the show begin.
  Scenario probe;
  PictureBox box = firstPictureBox(probe);
  ASSERT_GT(box.right - box.left, 100);
  Script script;
  enterGame(script).dump(kInGame + 300, "covered.json");
  double last = rub(script, box, 4500, 85);
  script.touch(last + 17, "ended", box.right + 20, box.bottom + 20);
  script.dump(last + 300, "won.json").shot(last + 300, "won.png").quit(last + 4600);

  const std::string installed = dir.path() + "/installed", built = dir.path() + "/built";
  ASSERT_EQ(runProgram(moved + "/bin/pellomar", installed, script.text), 0) << readText(installed + "/log.txt");
  ASSERT_EQ(runProgram(PELLOMAR_BINARY, built, script.text), 0) << readText(built + "/log.txt");

  std::vector<std::string> scenes;
  for (auto& e : eventsOf(installed, "scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"scenes.menu", "engines.scratch.scenes.level", "engines.scratch.scenes.game"}));
  bool voice = false;
  for (auto& e : eventsOf(installed, "sound"))
    voice = voice || (e["file"] == "assets/game/levels/cat/voice_cat.mp3" && e["what"] == "start");
  EXPECT_TRUE(voice) << "the won picture's name is spoken";
  const Json won = dumpIn(installed, "won.json");
  std::vector<const Json*> covers;
  collect(won, [](const Json& n) { return n.value("type", "") == "snapshot"; }, covers);
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ((*covers[0])["alpha"], 0);

  // It plays as the program of the build tree does, and shows the same pixels (fonts included).
  for (const char* kind : {"scene", "sound", "music"})
    EXPECT_EQ(eventsOf(installed, kind), eventsOf(built, kind)) << kind;
  EXPECT_EQ(won, dumpIn(built, "won.json"));
  std::string shot = readText(installed + "/out/won.png");
  EXPECT_GT(shot.size(), 1000u);
  EXPECT_TRUE(shot == readText(built + "/out/won.png")) << "the screenshots differ";

  // Its console lines name no file by the build machine's path.
  for (auto& e : eventsOf(installed, "console"))
    EXPECT_EQ(e["line"].get<std::string>().find(PELLOMAR_SOURCE_DIR), std::string::npos) << e["line"];
}

TEST(Install, AChangedAppJsonLaidOverTheResourcesChangesWhatTheMenuShows) {
  testing_support::TempDir dir;
  const std::string overlay = dir.path() + "/changes";
  auto config = *platform::parseJson(readText(std::string(PELLOMAR_RESOURCE_DIR) + "/configuration/app.json"));
  scratchOnly(config);
  fs::create_directories(overlay + "/configuration");
  std::ofstream(overlay + "/configuration/app.json") << config.dump(2);

  Script script;
  script.dump(2500, "menu.json").quit(2600);
  const std::string plain = dir.path() + "/plain", changed = dir.path() + "/changed";
  ASSERT_EQ(runProgram(PELLOMAR_BINARY, plain, script.text), 0) << readText(plain + "/log.txt");
  ASSERT_EQ(runProgram(PELLOMAR_BINARY, changed, script.text, "--resources '" + overlay + "'"), 0)
      << readText(changed + "/log.txt");

  // The game's own configuration has two modes: the mode row. The changed one has one: the play button.
  Json before = dumpIn(plain, "menu.json"), after = dumpIn(changed, "menu.json");
  EXPECT_TRUE(find(before, "engine_scratch"));
  EXPECT_FALSE(find(before, "playButton"));
  EXPECT_TRUE(find(after, "playButton"));
  // Every other resource still comes from the game's folder: the menu's pictures are there.
  std::vector<const Json*> images;
  collect(after, [](const Json& n) { return n.value("type", "") == "image"; }, images);
  EXPECT_FALSE(images.empty());

  // A folder that is not there is refused before the program starts.
  const std::string bad = dir.path() + "/bad";
  EXPECT_NE(runProgram(PELLOMAR_BINARY, bad, script.text, "--resources '" + dir.path() + "/none'"), 0);
  EXPECT_NE(readText(bad + "/log.txt").find("--resources needs a folder"), std::string::npos) << readText(bad + "/log.txt");
}
