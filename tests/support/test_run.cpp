/*
 * Makes the temporary data folders and the runs the tests work on; the folder is passed in, so
 * successive runs can share one.
 */
#include "support/test_run.hpp"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running side by side, the counter the folders within
  // one.
  auto base = std::filesystem::temp_directory_path() /
              ("pellomar-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<platform::Run> makeRun(const std::string& dataDir, const RunOptions& o) {
  platform::RuntimeOptions ro;
  ro.device = o.device;
  ro.environment = o.environment;
  ro.resourceDir = o.resourceDir;
  ro.dataDir = dataDir;
  ro.settings = o.settings;
  ro.seed = o.seed;
  ro.epochStart = o.epochStart;
  ro.startScene = o.startScene;
  ro.renderDirtyFrames = o.renderDirtyFrames;
  return std::make_unique<platform::Run>(ro);
}

}  // namespace testing_support
