#pragma once
// tamsel.downloader: fetches one address into a file, with progress, one retry, and optional
// unpacking of a zip archive. Log tag "DOWNLOADER".
//
// Every download keeps its own request, retry and callbacks. A transfer that fails (a network
// error or any status other than 2xx) stores nothing, and a file of that name that was there
// before stays as it was. A failed http address is retried once over https; a failed https
// address is not retried, since that would send it in the clear. After the last failure the
// first failing download of the run sends one error report (tamsel.analytics.submit_error).
//
// Each kind of download has its own byte limit, counted while the reply arrives; a reply over
// it fails like any other. A picture is stored only when its header shows a PNG or JPEG within
// the platform's image limits. Redirects from the maker's server stay on its own host.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/files.hpp"
#include "platform/run.hpp"

namespace tamsel {

enum class DownloadKind { Catalogue, DailyList, Picture, Package };

// The most bytes a download of that kind may bring: 2 MiB for the house-ad catalogue, 1 MiB
// for the daily list, 8 MiB for a picture and 256 MiB for a package archive.
std::int64_t downloadLimit(DownloadKind kind);

class Downloader {
 public:
  using OnComplete = std::function<void(bool success)>;
  using OnProgress = std::function<void(double fraction)>;  // 0..1

  explicit Downloader(platform::Run& run);
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  // Downloads `url` to `fileName` (a relative path, sub-folders allowed) in `folder`.
  // With unpack, the body goes to "<fileName>.zip" in the temporary folder, is moved to the
  // same name in `folder` and unpacked into `folder` (every entry must stay inside it); the
  // archive is deleted after a good unpack. onComplete runs exactly once, from the main loop:
  // true when the file (or the unpacked archive) is in place. A file name that would leave the
  // folder, or the read-only resource folder, answers false without any request. The request
  // becomes the current one (see cancel()). `kind` sets the byte limit and the check of a
  // picture.
  void download(const std::string& url, platform::Folder folder, const std::string& fileName, OnComplete onComplete,
                OnProgress onProgress = {}, bool unpack = false, DownloadKind kind = DownloadKind::Package);

  // Cancels the current request (the one started last, while it runs): nothing is stored and
  // its onComplete(false) follows from the main loop. Other downloads go on. Without a
  // current request nothing happens.
  void cancel();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tamsel
