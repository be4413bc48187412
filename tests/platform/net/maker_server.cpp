/*
 * Runs a Python server script as a child process for tests and reads back the JSON lines found in
 * its record directory. The constructor returns only once the child has printed a port, so a
 * finished object can hand out addresses at once; the destructor stops and reaps the child. Both
 * processes share the record directory, whose path the child gets on its command line.
 */
#include "platform/net/maker_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace nettest {

void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A linear congruential generator in wrapping unsigned arithmetic, so equal arguments give equal
// bytes. Bits 16 to 23 are taken because the low bits repeat quickly: seed 0 starts at x = 1,
// steps to 1103527590 and yields 0xC6.
std::string patternBytes(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>((x >> 16) & 0xFF);
  }
  return s;
}

MakerServer::MakerServer(const std::string& root, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(PELLOMAR_SOURCE_DIR) + "/tools/server/maker_server.py",
                                   "--port", "0", "--root", root, "--record", recordDir_.path()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  // The server's own messages go to a log beside its records, not into the test output.
  int log = ::open((recordDir_.path() + "/server.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  int fds[2];
  // Both ends close on exec, but the dup2 copy on descriptor 1 does not inherit that flag and
  // stays open in the server.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The server must not outlive a test process that dies.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died before prctl took effect would send no signal, so the changed parent id
    // is checked.
    if (::getppid() != parent) ::_exit(1);
    ::dup2(fds[1], 1);
    if (log >= 0) ::dup2(log, 2);
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  if (log >= 0) ::close(log);
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[64];
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    // End of file means the child has gone, so the wait ends before the deadline.
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  port_ = std::atoi(line.c_str());
  // atoi gives 0 for an empty or non-numeric line, so a timeout and an early exit both land here.
  // The child is reaped here because a throwing constructor runs no destructor.
  if (port_ <= 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("the maker's server did not start");
  }
}

MakerServer::~MakerServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string MakerServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

// Lines that do not parse are skipped, and a missing file gives an empty list.
std::vector<platform::Json> MakerServer::records(const std::string& file) const {
  std::vector<platform::Json> out;
  std::ifstream in(recordDir_.path() + "/" + file);
  std::string line;
  while (std::getline(in, line))
    if (auto j = platform::parseJson(line)) out.push_back(*j);
  return out;
}

}  // namespace nettest
