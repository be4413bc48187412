#pragma once
// Test support: runs tools/server/maker_server.py as a child process on a free loopback port,
// over a fresh fixtures root, and reads back what it recorded.
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "support/test_run.hpp"

namespace nettest {

using testing_support::TempDir;

class MakerServer {
 public:
  // Starts the server over `root` with extra command-line arguments (test knobs). Throws when
  // it does not report its port within a few seconds.
  MakerServer(const std::string& root, const std::vector<std::string>& args = {});
  ~MakerServer();
  MakerServer(const MakerServer&) = delete;
  MakerServer& operator=(const MakerServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/" followed by path.
  std::string url(const std::string& path) const;
  // The records of one .jsonl file ("errors.jsonl", "stats.jsonl", "requests.jsonl").
  std::vector<platform::Json> records(const std::string& file) const;

 private:
  TempDir recordDir_;
  int pid_ = -1;
  int port_ = 0;
};

// Writes bytes to a file, creating its folders; throws on failure.
void writeFile(const std::string& path, const std::string& bytes);
// Deterministic test bytes of a given length (all 256 byte values occur).
std::string patternBytes(std::size_t n, unsigned seed = 1);

}  // namespace nettest
