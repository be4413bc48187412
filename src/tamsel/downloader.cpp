/*
 * Runs downloads as jobs that each hold their address, target and callbacks while the HTTP service
 * does the transfer. A job goes from download to start and its reply to finished, which reports
 * success, passes an archive to unpack, or passes a failure to failed, where an http address may
 * go back to start once. Running jobs sit in a map keyed by request number, and the request
 * started last is the one cancel acts on. Refused and cancelled jobs are answered through a
 * zero-delay timer, so the caller's callback does not run inside its own call.
 */
#include "tamsel/downloader.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/net/http_service.hpp"
#include "platform/net/url.hpp"
#include "platform/net/zip.hpp"
#include "tamsel/analytics/submit_error.hpp"
#include "platform/pixels/image_header.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/maker_server.hpp"

namespace fs = std::filesystem;

namespace tamsel {

using platform::Folder;
using platform::net::RequestId;
using platform::net::Response;

namespace {

constexpr const char* kTag = "DOWNLOADER";

// One download through all its attempts. The map and the request's callbacks share it, so it
// outlives its removal from the map.
struct Job {
  std::string url;      // as the caller gave it: the address in every log line and report
  std::string address;  // the address of the current attempt
  Folder target = Folder::Documents;
  std::string name;
  bool unpack = false;
  DownloadKind kind = DownloadKind::Package;
  Downloader::OnComplete onComplete;
  Downloader::OnProgress onProgress;
  bool retried = false;
  RequestId request = 0;

  // An archive lands in the temporary folder first, so a failed transfer does not touch the
  // target; "pack" becomes "pack.zip" there.
  Folder destFolder() const { return unpack ? Folder::Temporary : target; }
  std::string destName() const { return unpack ? name + ".zip" : name; }
};

// The address with its http scheme replaced by https; the rest (a path or query that holds
// "http") stays as it is.
std::string upgradedAddress(const std::string& url) { return "https" + url.substr(url.find(':')); }

// Moves a file between folders; false (with the source deleted all the same) when it could not.
bool moveFile(const std::string& from, const std::string& to, std::string& why) {
  std::error_code ec;
  fs::create_directories(fs::path(to).parent_path(), ec);
  // This call overwrites ec, so a failure to create the folder shows up only through the rename.
  fs::rename(from, to, ec);
  if (!ec) return true;
  // Another file system: copy beside the target, then rename into place.
  std::string part = platform::temporaryPath(to, "part");
  bool copied = fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
  if (copied) fs::rename(part, to, ec);
  if (!copied || ec) {
    why = ec.message();
    fs::remove(part, ec);
  }
  // ec is reused here, so the result rests on why, which the caller must pass in empty.
  fs::remove(from, ec);
  return why.empty();
}

}  // namespace

std::int64_t downloadLimit(DownloadKind kind) {
  switch (kind) {
    case DownloadKind::Catalogue: return std::int64_t{2} << 20;
    case DownloadKind::DailyList: return std::int64_t{1} << 20;
    case DownloadKind::Picture: return std::int64_t{8} << 20;
    case DownloadKind::Package: return std::int64_t{256} << 20;
  }
  // Reached only by a value outside the enum, which gets the 1 MiB limit.
  return std::int64_t{1} << 20;
}

struct Downloader::Impl {
  platform::Run& run;
  std::map<RequestId, std::shared_ptr<Job>> active;
  RequestId current = 0;
  bool reportSent = false;
  std::set<std::uint64_t> timers;

  explicit Impl(platform::Run& r) : run(r) {}

  platform::net::Http& http() { return run.runtime().service<platform::net::HttpService>().http(); }
  Logger& logger() { return run.use<Logger>(); }

  // Runs a job's onComplete from the main loop's next frame.
  void answerLater(std::shared_ptr<Job> job, bool success) {
    // The timer's number is known only once performWithDelay returns, so the callback reads it
    // through a shared cell filled in afterwards.
    std::shared_ptr<std::uint64_t> self = std::make_shared<std::uint64_t>(0);
    *self = run.runtime().timers().performWithDelay(0, [this, job, success, self](platform::TimerEvent&) {
      timers.erase(*self);
      job->onComplete(success);
    });
    timers.insert(*self);
  }

  void start(const std::shared_ptr<Job>& job) {
    platform::net::Request req;
    req.url = job->address;
    req.saveTo = platform::net::SaveTo{job->destName(), job->destFolder()};
    req.maxBytes = downloadLimit(job->kind);
    if (job->kind == DownloadKind::Picture) req.checkFile = platform::pixels::imageFileProblem;
    req.sameHostRedirects = run.use<MakerServer>().isOwnAddress(job->address);
    // finished finds the map entry through job->request, so a retry must store its new number here
    // as well.
    job->request = http().request(
        std::move(req), [this, job](const Response& r) { finished(job, r); },
        [this, job](RequestId, std::int64_t now, std::int64_t total) { progress(*job, now, total); });
    active[job->request] = job;
    current = job->request;
  }

  void progress(Job& job, std::int64_t now, std::int64_t total) {
    // Without a known total there is no fraction to report. With 512 of 2048 bytes the callback
    // gets 0.25.
    if (total <= 0) return;
    double fraction = std::clamp(static_cast<double>(now) / static_cast<double>(total), 0.0, 1.0);
    logger().dump(kTag, "DOWNLOAD PROGRESS: " + platform::textOf(fraction));
    if (job.onProgress) job.onProgress(fraction);
  }

  void finished(const std::shared_ptr<Job>& job, const Response& r) {
    // The entry goes before any callback runs, so an onComplete that calls cancel cannot reach its
    // own finished job.
    active.erase(job->request);
    if (current == job->request) current = 0;
    if (!r.saved()) return failed(job, r);
    if (job->unpack) return unpack(*job);
    logger().debug(kTag, "DOWNLOAD COMPLETE", job->url);
    job->onComplete(true);
  }

  void failed(const std::shared_ptr<Job>& job, const Response& r) {
    std::string reply = r.errorText.empty() ? r.text : r.errorText;
    logger().error(kTag, "Network error - download failed: ", reply);
    if (!job->retried && platform::net::schemeOf(job->address) == "http") {
      job->retried = true;
      job->address = upgradedAddress(job->address);
      return start(job);
    }
    if (!job->retried) logger().debug(kTag, "not retried: an https address is never tried over http", job->url);
    logger().debug(kTag, "DOWNLOAD FAILED", job->url);
    // The flag belongs to the Impl, not to the job, so later failing downloads are logged but not
    // reported.
    if (!reportSent) {
      reportSent = true;
      run.use<analytics::SubmitError>().post_error("download failed: " + job->url, reply);
    }
    job->onComplete(false);
  }

  void unpack(Job& job) {
    auto& files = run.runtime().files();
    std::string archive = files.folderPath(job.target) + "/" + job.destName();
    std::string why;
    if (!moveFile(files.folderPath(Folder::Temporary) + "/" + job.destName(), archive, why)) {
      logger().error(kTag, "File error: " + why);
      logger().debug(kTag, "MOVE FAILED", job.url);
      return job.onComplete(false);
    }
    // The archive keeps its sub-folder but the contents do not follow it: "packs/a" is moved to
    // "packs/a.zip" and unpacked into the target folder itself.
    platform::net::UnzipResult result = platform::net::unzip(archive, files.folderPath(job.target));
    logger().dump(kTag, platform::Json{{"ok", result.ok}, {"error", result.error}, {"files", result.files}});
    if (!result.ok) {
      logger().error(kTag, "Failed to unzip pack", result.error);
      return job.onComplete(false);
    }
    std::error_code ec;
    fs::remove(archive, ec);
    job.onComplete(true);
  }
};

Downloader::Downloader(platform::Run& run) : impl_(std::make_unique<Impl>(run)) {}

Downloader::~Downloader() {
  // Modules go before the runtime: no callback of ours may run once we are gone.
  auto* service = impl_->run.runtime().findService<platform::net::HttpService>();
  for (auto& [id, job] : impl_->active)
    if (service) service->http().cancel(id);
  for (auto id : impl_->timers) impl_->run.runtime().timers().cancel(id);
}

void Downloader::download(const std::string& url, Folder folder, const std::string& fileName, OnComplete onComplete,
                          OnProgress onProgress, bool unpack, DownloadKind kind) {
  auto job = std::make_shared<Job>();
  job->url = job->address = url;
  job->target = folder;
  job->name = fileName;
  job->unpack = unpack;
  job->kind = kind;
  // Calling an empty std::function throws, so a missing onComplete becomes one that does nothing;
  // onProgress is tested before its call instead.
  job->onComplete = onComplete ? std::move(onComplete) : [](bool) {};
  job->onProgress = std::move(onProgress);
  if (folder == Folder::Resource || !platform::isSafeRelativePath(fileName) || fileName.back() == '/') {
    impl_->logger().error(kTag, "Refusing to download into", fileName);
    return impl_->answerLater(job, false);
  }
  impl_->start(job);
}

void Downloader::cancel() {
  auto it = impl_->active.find(impl_->current);
  if (it == impl_->active.end()) return;
  // This copy keeps the job at hand after its map entry is erased, for the request number and the
  // answer below.
  std::shared_ptr<Job> job = it->second;
  impl_->active.erase(it);
  impl_->current = 0;
  impl_->http().cancel(job->request);
  impl_->logger().debug(kTag, "DOWNLOAD ALREADY CANCELLED", job->url);
  impl_->answerLater(job, false);
}

}  // namespace tamsel
