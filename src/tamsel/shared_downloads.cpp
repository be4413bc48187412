/*
 * Keeps a list of waiting callbacks per target file: the first request starts the transfer, later
 * ones only join the list, and its end answers them all.
 */
#include "tamsel/shared_downloads.hpp"

namespace tamsel {

SharedDownloads::SharedDownloads(platform::Run& run) : run_(run) { run_.use<Downloader>(); }

SharedDownloads::~SharedDownloads() { *alive_ = false; }

void SharedDownloads::download(const std::string& url, platform::Folder folder, const std::string& name,
                               DownloadKind kind, Downloader::OnComplete onComplete) {
  Key key{folder, name};
  auto it = waiting_.find(key);
  // Joining goes by folder and name alone; the url and kind of a joining request are not used.
  if (it != waiting_.end()) {
    it->second.push_back(std::move(onComplete));
    return;
  }
  // Listed before the transfer starts, so even a completion that arrives during the call finds its
  // entry.
  waiting_[key].push_back(std::move(onComplete));
  std::weak_ptr<bool> alive = alive_;
  run_.use<Downloader>().download(
      url, folder, name,
      [this, alive, key](bool success) {
        if (alive.expired()) return;
        // The entry leaves the map before the callbacks run. One of them may therefore request the
        // same file again as a new download, or destroy this object, since the loop reads only the
        // local node.
        auto node = waiting_.extract(key);
        if (node.empty()) return;
        for (auto& done : node.mapped())
          if (done) done(success);
      },
      {}, false, kind);
}

bool SharedDownloads::pending(platform::Folder folder, const std::string& name) const {
  return waiting_.count({folder, name}) != 0;
}

}  // namespace tamsel
