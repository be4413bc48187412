/*
 * Maps a folder and a name to a path on disk and does the reading, writing, listing and removing
 * there. Reads and writes go through pathForFile, then through readFileBytes or writeFileAtomic,
 * and tables are JSON text on top of those two. Failures come back as an empty optional, false or
 * an empty list. Writers and the cleaner share one naming scheme: temporaryPath builds the names
 * that temporaryOwner takes apart, so the two must change together.
 */
#include "platform/files.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace platform {

namespace {
std::atomic<bool> interruptBeforeRename{false};
// Keeps the names apart when one process makes several temporaries for the same path.
std::atomic<unsigned> tempCounter{0};
}  // namespace

void setInterruptWritesBeforeRename(bool on) { interruptBeforeRename = on; }

std::optional<Folder> folderFromName(const std::string& n) {
  if (n == "resource" || n == "ResourceDirectory") return Folder::Resource;
  if (n == "documents" || n == "DocumentsDirectory") return Folder::Documents;
  if (n == "applicationSupport" || n == "ApplicationSupportDirectory") return Folder::ApplicationSupport;
  if (n == "temporary" || n == "TemporaryDirectory") return Folder::Temporary;
  if (n == "caches" || n == "CachesDirectory") return Folder::Caches;
  return std::nullopt;
}

Files::Files(std::string resourceDir, std::string dataDir)
    : resourceDir_(std::move(resourceDir)), dataDir_(std::move(dataDir)) {
  std::error_code ec;
  // Errors are ignored here; a folder that could not be made shows up later as a failing write.
  // The resource folder is not created.
  for (auto f : {Folder::Documents, Folder::ApplicationSupport, Folder::Temporary, Folder::Caches})
    fs::create_directories(folderPath(f), ec);
}

std::string Files::folderPath(Folder f) const {
  switch (f) {
    case Folder::Resource: return resourceDir_;
    case Folder::Documents: return dataDir_ + "/Documents";
    case Folder::ApplicationSupport: return dataDir_ + "/ApplicationSupport";
    case Folder::Temporary: return dataDir_ + "/tmp";
    case Folder::Caches: return dataDir_ + "/Caches";
  }
  return dataDir_;
}

// An empty name means the folder itself. Only resources are checked for existence; elsewhere a
// path is given for a missing file too, since write needs one for a new file.
std::optional<std::string> Files::pathForFile(const std::string& name, Folder f) const {
  std::string p = name.empty() ? folderPath(f) : folderPath(f) + "/" + name;
  if (f == Folder::Resource) {
    std::error_code ec;
    if (!fs::exists(p, ec)) return std::nullopt;
  }
  return p;
}

bool Files::exists(const std::string& name, Folder f) const {
  auto p = pathForFile(name, f);
  std::error_code ec;
  return p && fs::exists(*p, ec);
}

std::optional<std::string> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file gives an empty string rather than no value: copying nothing sets the fail bit of
  // ss, not of in.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> Files::read(const std::string& name, Folder f) const {
  auto p = pathForFile(name, f);
  if (!p) return std::nullopt;
  std::error_code ec;
  // On Linux a directory can be opened as a stream and fails only when read, so it is turned away
  // first.
  if (fs::is_directory(*p, ec)) return std::nullopt;
  return readFileBytes(*p);
}

std::string temporaryPath(const std::string& path, const std::string& kind) {
  return path + "." + kind + std::to_string(::getpid()) + "_" + std::to_string(tempCounter++);
}

namespace {

// The process id in a name of the temporary scheme ("x.json.tmp123_4" -> 123), or none.
std::optional<pid_t> temporaryOwner(const std::string& name) {
  for (const char* kind : {".tmp", ".part"}) {
    // The last match counts, as the file's own name may contain ".tmp" too; something must stand
    // before it.
    auto at = name.rfind(kind);
    if (at == std::string::npos || at == 0) continue;
    std::size_t i = at + std::strlen(kind), digits = i;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    // At most nine digits, so the number fits a 32-bit pid_t and std::stol cannot overflow.
    if (digits == i || digits - i > 9 || digits >= name.size() || name[digits] != '_') continue;
    std::size_t counter = digits + 1, end = counter;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
    // The counter must end the name: "x.json.tmp123_4.bak" is not a temporary.
    if (end == counter || end != name.size()) continue;
    return static_cast<pid_t>(std::stol(name.substr(i, digits - i)));
  }
  return std::nullopt;
}

// Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but belongs
// to another user. Zero and negative ids would address process groups, so they are excluded.
bool processRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

// Call this before the process writes anything: files carrying its own id are removed as well, so
// a later call could take a temporary still in use. A missing folder sets ec and gives 0.
std::size_t removeStaleTemporaries(const std::string& dir) {
  std::size_t removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // is_regular_file looks through a link to its target, hence the separate test for links.
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    auto owner = temporaryOwner(it->path().filename().string());
    // This process makes its temporaries after the start; the ones with its id are a dead
    // process's whose id came round again.
    if (!owner || (*owner != ::getpid() && processRuns(*owner))) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

bool writeFileAtomic(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Beside the target, so both are on one file system and the rename can replace the old file in a
  // single step.
  std::string tmp = temporaryPath(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  // write may take fewer bytes than asked, so the rest is offered again.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) { ok = false; break; }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The bytes must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete data.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok || interruptBeforeRename) {
    // The simulated crash keeps its temporary, as a real one would; only a failed write cleans up.
    if (!ok) ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool Files::write(const std::string& name, Folder f, const std::string& bytes) const {
  if (f == Folder::Resource) return false;
  auto p = pathForFile(name, f);
  return p && writeFileAtomic(*p, bytes);
}

bool Files::remove(const std::string& name, Folder f) const {
  if (f == Folder::Resource) return false;
  auto p = pathForFile(name, f);
  std::error_code ec;
  // On an error remove_all returns the largest count, which is above zero, so ec is tested too.
  // Removing something that does not exist answers false.
  return p && fs::remove_all(*p, ec) > 0 && !ec;
}

bool Files::makeDirectory(const std::string& name, Folder f) const {
  if (f == Folder::Resource) return false;
  auto p = pathForFile(name, f);
  std::error_code ec;
  if (!p) return false;
  fs::create_directories(*p, ec);
  // create_directories answers false for a folder that already exists, so success is judged by
  // what is there afterwards.
  return fs::is_directory(*p, ec);
}

std::vector<std::string> Files::list(const std::string& name, Folder f) const {
  std::vector<std::string> out;
  auto p = pathForFile(name, f);
  std::error_code ec;
  if (!p || !fs::is_directory(*p, ec)) return out;
  for (auto& e : fs::directory_iterator(*p, ec)) out.push_back(e.path().filename().string());
  // Directory iteration has no defined order.
  std::sort(out.begin(), out.end());
  return out;
}

std::size_t Files::removeStaleTemporaries() const {
  std::size_t removed = 0;
  for (auto f : {Folder::Documents, Folder::ApplicationSupport, Folder::Temporary, Folder::Caches})
    removed += platform::removeStaleTemporaries(folderPath(f));
  return removed;
}

std::optional<Json> Files::loadTable(const std::string& name, Folder f) const {
  auto text = read(name, f);
  if (!text) return std::nullopt;
  return parseJson(*text);
}

bool Files::saveTable(const Json& value, const std::string& name, Folder f) const {
  return write(name, f, value.dump());
}

// Checks the name segment by segment, without touching the disk. A "." segment and one trailing
// slash pass: "a/" ends in an empty segment at the very end, while in "a//b" the empty one lies
// before it.
bool isSafeRelativePath(const std::string& name) {
  if (name.empty() || name.front() == '/' ) return false;
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string seg = name.substr(start, end - start);
    if (seg == ".." ) return false;
    if (seg.empty() && end != name.size()) return false;  // "a//b"
    start = end + 1;
  }
  return true;
}

bool isPlainName(const std::string& name) {
  // "." passes the path check but names the folder itself.
  return isSafeRelativePath(name) && name.find('/') == std::string::npos && name != ".";
}

}  // namespace platform
