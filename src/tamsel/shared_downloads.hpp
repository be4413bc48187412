#pragma once
// tamsel.shared_downloads: downloads into cache files where two requests for the same file may
// overlap (a catalogue's set-up running while the previous one's images are still coming in).
// A download into a file that is already under way is joined instead of started again, so one
// path never has two writers at once.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.hpp"
#include "platform/run.hpp"
#include "tamsel/downloader.hpp"

namespace tamsel {

class SharedDownloads {
 public:
  explicit SharedDownloads(platform::Run& run);
  ~SharedDownloads();
  SharedDownloads(const SharedDownloads&) = delete;
  SharedDownloads& operator=(const SharedDownloads&) = delete;

  // Downloads `url` into `name` of `folder` through the downloader, or, while a download into
  // that file is under way, waits for it: every waiting onComplete runs once with its result.
  // `kind` is the download's (see Downloader).
  void download(const std::string& url, platform::Folder folder, const std::string& name, DownloadKind kind,
                Downloader::OnComplete onComplete);
  // True while a download into that file is under way.
  bool pending(platform::Folder folder, const std::string& name) const;
  // How many files are being downloaded.
  std::size_t pendingCount() const { return waiting_.size(); }

 private:
  using Key = std::pair<platform::Folder, std::string>;
  platform::Run& run_;
  std::map<Key, std::vector<Downloader::OnComplete>> waiting_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamsel
