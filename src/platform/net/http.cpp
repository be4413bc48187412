/*
 * Runs HTTP transfers side by side on one libcurl multi handle and reports them through callbacks.
 * A request becomes a Transfer in active, or a failed entry in due when it cannot start. Each poll
 * lets libcurl work, queues changed progress, moves finished transfers to due and then runs the
 * callbacks waiting there, so nothing advances unless poll is called regularly. Redirects are
 * followed hop by hop under the same id, and downloads reach their final name only after passing
 * every check. Nothing here locks, so calls on one Http must not overlap between threads.
 */
#include "platform/net/http.hpp"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/net/curl_api.hpp"
#include "platform/net/url.hpp"

namespace fs = std::filesystem;

namespace platform::net {

namespace {

constexpr long kMaxRedirects = 5;

// One request over all its redirect hops. It owns the easy handle, the header list, the open file
// and the temporary file. libcurl keeps raw pointers to it and to its errorBuffer, so it must stay
// at one address; that is why it is held by unique_ptr.
struct Transfer {
  explicit Transfer(const CurlApi& api) : curl(api) {}
  const CurlApi& curl;
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Completion onComplete;
  Progress onProgress;
  std::string text;
  std::FILE* file = nullptr;
  // Not empty exactly while there may be a temporary file to delete.
  std::string tempPath;
  std::string finalPath;
  std::function<std::string(const std::string&)> checkFile;
  std::string address;  // of the current hop
  Method method = Method::Get;
  bool sameHostRedirects = false;
  long redirects = 0;
  std::int64_t maxBytes = Request::kDefaultMaxBytes;
  std::int64_t received = 0;
  std::string redirectError;  // why a redirect was not followed
  bool writeFailed = false;
  bool tooLarge = false;
  std::int64_t now = 0, total = 0;
  // The figures last queued for the caller; -1 never occurs as a count, so the first real pair
  // differs.
  std::int64_t shownNow = -1, shownTotal = -1;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // An easy handle that was added to the multi handle must have been removed from it before this
  // runs. A download that was not renamed into place is deleted here, which covers failure and
  // cancelling alike.
  ~Transfer() {
    if (file) std::fclose(file);
    if (!tempPath.empty()) std::remove(tempPath.c_str());
    if (headers) curl.slistFreeAll(headers);
    if (easy) curl.easyCleanup(easy);
  }
};

// A callback waiting for poll to run it. It carries its own copy of the callback and the data, so
// it does not depend on the Transfer still existing.
struct Due {
  RequestId id = 0;
  bool isProgress = false;
  std::int64_t now = 0, total = 0;
  Progress onProgress;
  Completion onComplete;
  Response response;
};

// Any answer other than n makes libcurl abort the transfer; the flags tell finish which cause to
// report. With maxBytes 100 and 90 bytes received, a block of 10 is taken, while a block of 20 is
// refused whole.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->received + static_cast<std::int64_t>(n) > t->maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  t->received += static_cast<std::int64_t>(n);
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->writeFailed = true;
      return 0;
    }
    return n;
  }
  t->text.append(data, n);
  return n;
}

// Only notes the figures, since it runs inside libcurl; queueProgress passes them on later. An
// answer other than 0 would abort the transfer.
int onTransferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  t->now = dlNow;
  t->total = dlTotal;
  return 0;
}

// A line break would begin another header line, and a zero byte would cut the text short when it
// is passed on as a C string.
bool headerIsClean(const std::string& s) {
  return s.find_first_of("\r\n") == std::string::npos && s.find('\0') == std::string::npos;
}

// The scheme and host of an address as libcurl reads it (the host lower-cased); false when it
// cannot be read.
bool schemeAndHost(const CurlApi& curl, const std::string& url, std::string& scheme, std::string& host) {
  CURLU* u = curl.url();
  if (!u) return false;
  bool ok = curl.urlSet(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  // After a failure the loop still runs on, but the short circuit leaves text null, which
  // curl_free accepts.
  for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &scheme}, std::pair{CURLUPART_HOST, &host}}) {
    char* text = nullptr;
    ok = ok && curl.urlGet(u, part, &text, 0) == CURLUE_OK && text;
    if (text) *out = text;
    curl.free(text);
  }
  curl.urlCleanup(u);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ok;
}

// Other 3xx statuses, such as 304, count as final replies.
bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Flushes the download to disk and closes it; false when any write failed.
bool closeFile(Transfer& t) {
  // fflush empties the stdio buffer into the system and fsync puts it on disk, so the later rename
  // never exposes a file whose data is still unwritten. fclose stands first in its expression so
  // that it runs even when flushing failed.
  bool ok = std::fflush(t.file) == 0 && ::fsync(fileno(t.file)) == 0;
  ok = std::fclose(t.file) == 0 && ok;
  t.file = nullptr;
  return ok;
}

}  // namespace

// The scheme may stay http or https or rise from http to https: http to https passes, https to
// http does not. With sameHost the host must match too. Answers false when libcurl cannot be
// loaded or either address cannot be read.
bool redirectAllowed(const std::string& from, const std::string& to, bool sameHost) {
  const CurlApi* curl = curlApi();
  std::string fromScheme, fromHost, toScheme, toHost;
  if (!curl || !schemeAndHost(*curl, from, fromScheme, fromHost) || !schemeAndHost(*curl, to, toScheme, toHost))
    return false;
  bool schemeOk = toScheme == fromScheme ? (toScheme == "http" || toScheme == "https")
                                         : (fromScheme == "http" && toScheme == "https");
  return schemeOk && (!sameHost || toHost == fromHost);
}

// Loads libcurl if no request has done so yet; without the library there is no value.
std::optional<std::string> hostOf(const std::string& url) {
  const CurlApi* curl = curlApi();
  std::string scheme, host;
  if (!curl || !schemeAndHost(*curl, url, scheme, host) || host.empty()) return std::nullopt;
  return host;
}

const char* methodName(Method m) {
  switch (m) {
    case Method::Get: return "GET";
    case Method::Post: return "POST";
    case Method::Delete: return "DELETE";
  }
  return "GET";
}

// A request's completion is owed from exactly one place: its Transfer in active, or a final entry
// in due. Progress entries may wait in due while the Transfer is still active.
struct Http::Impl {
  Files files;
  const CurlApi* curl = nullptr;  // loaded with the first request
  std::string curlError;
  CURLM* multi = nullptr;
  RequestId nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> active;
  std::deque<Due> due;
  Observer observer;

  explicit Impl(const Files& f) : files(f) {}

  ~Impl() {
    if (!multi) return;
    // Handles leave the multi handle first, then are freed with their transfers, and the multi
    // handle goes last. Completions still owed are not called.
    for (auto& [id, t] : active) curl->multiRemoveHandle(multi, t->easy);
    active.clear();
    curl->multiCleanup(multi);
  }

  // Loads the library at the first request; false (with curlError set) when it cannot be.
  bool ready() {
    // multi is set only after the library has loaded, so it alone shows that both are there.
    if (multi) return true;
    if (!curl) curl = curlApi(&curlError);
    if (curl) multi = curl->multiInit();
    if (curl && !multi) curlError = "cannot start the HTTP client";
    return multi != nullptr;
  }

  // Queues the failure instead of calling back, so the caller has the id from request before its
  // completion runs.
  void fail(RequestId id, Completion cb, std::string why) {
    Due d;
    d.id = id;
    d.onComplete = std::move(cb);
    d.response.id = id;
    d.response.isError = true;
    d.response.errorText = std::move(why);
    due.push_back(std::move(d));
  }

  // The reason a request cannot start, or empty when it can.
  std::string prepareFile(Transfer& t, const SaveTo& to) {
    // The download is written under a temporary name, so a file already at finalPath stays as it
    // is until the new one is complete.
    if (to.folder == Folder::Resource) return "the resource folder is read-only";
    if (!isSafeRelativePath(to.name) || to.name.back() == '/')
      return "unsafe file name: " + to.name;
    t.finalPath = files.folderPath(to.folder) + "/" + to.name;
    std::error_code ec;
    fs::create_directories(fs::path(t.finalPath).parent_path(), ec);
    if (ec) return "cannot create the folder for " + to.name;
    t.tempPath = temporaryPath(t.finalPath, "part");
    t.file = std::fopen(t.tempPath.c_str(), "wb");
    if (!t.file) {
      // Nothing was opened, so the destructor must have nothing to remove.
      t.tempPath.clear();
      return "cannot write " + to.name;
    }
    return {};
  }

  // Builds the header list and the easy handle; answers the reason for a refusal, or an empty
  // string. Whatever was allocated before an early return is freed by the Transfer's destructor.
  std::string configure(Transfer& t, const Request& req) {
    std::string scheme = schemeOf(req.url);
    if (scheme != "http" && scheme != "https") return "unsupported address: " + req.url;
    bool hasExpect = false;
    for (const auto& [name, value] : req.headers) {
      if (name.empty() || name.find(':') != std::string::npos || !headerIsClean(name) ||
          !headerIsClean(value))
        return "invalid header";
      // Compares without regard to case, so a caller's "expect" counts as well.
      if (curl->strequal(name.c_str(), "Expect")) hasExpect = true;
      // libcurl reads "Name:" as an order to drop that header; "Name;" sends it with an empty
      // value.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headers = curl->slistAppend(t.headers, line.c_str());
    }
    // Without this curl waits for a "100 Continue" that many small servers never send.
    if (!hasExpect) t.headers = curl->slistAppend(t.headers, "Expect:");

    CURL* e = t.easy = curl->easyInit();
    if (!e) return "cannot create a transfer";
    t.address = req.url;
    t.method = req.method;
    t.maxBytes = req.maxBytes;
    t.checkFile = req.checkFile;
    t.sameHostRedirects = req.sameHostRedirects;
    curl->easySetopt(e, CURLOPT_URL, req.url.c_str());
    // This pointer is how collectFinished gets from a finished handle back to its Transfer.
    curl->easySetopt(e, CURLOPT_PRIVATE, &t);
    curl->easySetopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, so that each hop can be checked first.
    curl->easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // A reply that announces more than the limit is refused before its body comes.
    curl->easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxBytes));
    curl->easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Both limits start afresh on each redirect hop, because every hop is a separate transfer to
    // libcurl.
    curl->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, req.connectTimeoutMs);
    curl->easySetopt(e, CURLOPT_TIMEOUT_MS, req.totalTimeoutMs);
    curl->easySetopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl->easySetopt(e, CURLOPT_WRITEDATA, &t);
    // libcurl does not copy the list, so it has to live as long as the transfer uses it.
    curl->easySetopt(e, CURLOPT_HTTPHEADER, t.headers);
    // request sets onProgress before calling this; libcurl calls the function only once NOPROGRESS
    // is turned off.
    if (t.onProgress) {
      curl->easySetopt(e, CURLOPT_NOPROGRESS, 0L);
      curl->easySetopt(e, CURLOPT_XFERINFOFUNCTION, onTransferInfo);
      curl->easySetopt(e, CURLOPT_XFERINFODATA, &t);
    }
    // A POST sends a body even when it is empty, a DELETE only when it has one, and a GET ignores
    // it. For a DELETE with a body the post options supply the body, while CUSTOMREQUEST supplies
    // the method word.
    bool sendsBody = req.method == Method::Post || !req.body.empty();
    if (req.method == Method::Delete) curl->easySetopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
    if (sendsBody && req.method != Method::Get) {
      // The size must be set before the body: libcurl then copies that many bytes, including any
      // zero bytes, instead of stopping at the first one. The copy is needed because req is gone
      // once request returns.
      curl->easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
      curl->easySetopt(e, CURLOPT_COPYPOSTFIELDS, req.body.c_str());
    } else if (req.method == Method::Get) {
      curl->easySetopt(e, CURLOPT_HTTPGET, 1L);
    }
    return {};
  }

  // Turns an ended transfer into its Response and settles the download. A status such as 404 is
  // not an error by itself: isError stays false, but a download then has no savedPath and
  // errorText names the status.
  Response finish(Transfer& t, CURLcode code) {
    Response r;
    r.id = t.id;
    long status = 0;
    curl->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    // Here libcurl stopped by the announced size before onBody saw a byte, so the flag is set now
    // to give the same message.
    if (code == CURLE_FILESIZE_EXCEEDED) t.tooLarge = true;
    if (!t.redirectError.empty()) {
      r.isError = true;
      r.errorText = t.redirectError;
    }
    if (code != CURLE_OK) {
      r.isError = true;
      if (t.tooLarge) r.errorText = "reply larger than " + std::to_string(t.maxBytes) + " bytes";
      else if (t.writeFailed) r.errorText = "cannot write the downloaded file";
      else r.errorText = t.errorBuffer[0] ? t.errorBuffer : curl->easyStrerror(code);
    }
    if (t.file) {
      bool written = closeFile(t);
      if (!written && !r.isError) {
        r.isError = true;
        r.errorText = "cannot write the downloaded file";
      }
      bool good = !r.isError && r.status >= 200 && r.status < 300;
      if (good && t.checkFile) {
        // The check reads the closed temporary file, before anything appears under the final name.
        if (std::string why = t.checkFile(t.tempPath); !why.empty()) {
          good = false;
          r.isError = true;
          r.errorText = "download refused: " + why;
        }
      }
      // rename replaces an existing file in one step. If it fails, tempPath stays set and the
      // destructor deletes the download.
      if (good && std::rename(t.tempPath.c_str(), t.finalPath.c_str()) != 0) {
        r.isError = true;
        r.errorText = "cannot move the download into place";
      } else if (good) {
        t.tempPath.clear();
        r.savedPath = t.finalPath;
      } else if (!r.isError) {
        r.errorText = "HTTP status " + std::to_string(r.status) + ": nothing stored";
      }
    } else {
      r.text = std::move(t.text);
    }
    return r;
  }

  // Queues at most one entry per transfer and poll, and none while the figures are unchanged or
  // both still zero. It runs before collectFinished, so the last progress precedes the completion
  // in due.
  void queueProgress() {
    for (auto& [id, t] : active) {
      if (!t->onProgress || (t->now == t->shownNow && t->total == t->shownTotal)) continue;
      if (t->now == 0 && t->total == 0) continue;
      t->shownNow = t->now;
      t->shownTotal = t->total;
      Due d;
      d.id = id;
      d.isProgress = true;
      d.now = t->now;
      d.total = t->total;
      d.onProgress = t->onProgress;
      due.push_back(std::move(d));
    }
  }

  // For a finished hop that answered with a redirect: starts the next hop and answers true,
  // or, when the redirect may not be followed, records why (the transfer then ends as an
  // error). False for every reply that is not a redirect.
  bool followRedirect(Transfer& t) {
    long status = 0;
    char* location = nullptr;
    curl->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // libcurl gives the full address here, already resolved against the current one, even though
    // it does not follow it. The text belongs to the handle, hence the copy below.
    curl->easyGetinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (!isRedirect(status) || !location) return false;
    std::string next = location;
    // Five redirects are followed, with the counter at 0 to 4; the sixth finds it at 5 and is
    // refused.
    if (t.redirects >= kMaxRedirects) return refuseRedirect(t, "too many redirects");
    if (!redirectAllowed(t.address, next, t.sameHostRedirects)) {
      // Named by scheme and host only: the rest of the address may carry keys.
      std::string scheme, host;
      schemeAndHost(*curl, next, scheme, host);
      return refuseRedirect(t, "redirect refused: to " + scheme + "://" + host);
    }
    // The redirect's own body is dropped: the next hop starts the reply again.
    t.text.clear();
    t.received = 0;
    t.now = t.total = 0;
    // Flushing first keeps buffered bytes from landing after the cut, and seeking to 0 keeps the
    // next hop from leaving a gap at the start of the file.
    if (t.file && (std::fflush(t.file) != 0 || ::ftruncate(fileno(t.file), 0) != 0 || std::fseek(t.file, 0, SEEK_SET) != 0))
      return refuseRedirect(t, "cannot write the downloaded file");
    // As browsers do: a 303, and a 301 or 302 answering a POST, continue as a GET.
    if (status == 303 || ((status == 301 || status == 302) && t.method == Method::Post)) {
      // Clears the "DELETE" set in configure, which would otherwise still be sent as the method. A
      // 307 or 308 skips this block and repeats the method and body.
      curl->easySetopt(t.easy, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
      curl->easySetopt(t.easy, CURLOPT_HTTPGET, 1L);
      t.method = Method::Get;
    }
    ++t.redirects;
    // The next redirect is judged against this hop, not against the address first requested.
    t.address = next;
    curl->easySetopt(t.easy, CURLOPT_URL, next.c_str());
    // Adding the handle again starts the next hop; collectFinished has already removed it, as
    // libcurl requires.
    if (curl->multiAddHandle(multi, t.easy) != CURLM_OK) return refuseRedirect(t, "cannot start the transfer");
    return true;
  }

  // Always answers false, so that collectFinished goes on to finish, which reports the stored
  // reason.
  bool refuseRedirect(Transfer& t, std::string why) {
    t.redirectError = std::move(why);
    return false;
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl->multiInfoRead(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
      // Read before the handle is removed, since msg is not valid after that.
      CURLcode code = msg->data.result;
      curl->multiRemoveHandle(multi, msg->easy_handle);
      auto it = raw ? active.find(raw->id) : active.end();
      if (it == active.end()) continue;
      // A followed redirect leaves the Transfer in active under the same id, so the caller sees a
      // single request.
      if (code == CURLE_OK && followRedirect(*it->second)) continue;
      // Taken out of the map but kept alive to the end of this pass: finish still needs the handle
      // and the file, and the destructor then cleans up.
      std::unique_ptr<Transfer> t = std::move(it->second);
      active.erase(it);
      Due d;
      d.id = t->id;
      d.response = finish(*t, code);
      d.onComplete = std::move(t->onComplete);
      due.push_back(std::move(d));
    }
  }
};

Http::Http(const Files& files) : impl_(std::make_unique<Impl>(files)) {}

Http::~Http() = default;

// Every request gets an id, even one that fails at once. The observer is called here directly,
// before any check, and is not told of later redirect hops.
RequestId Http::request(Request req, Completion onComplete, Progress onProgress) {
  Impl& s = *impl_;
  RequestId id = s.nextId++;
  if (s.observer) s.observer(methodName(req.method), req.url);
  if (!s.ready()) {
    s.fail(id, std::move(onComplete), s.curlError);
    return id;
  }
  auto t = std::make_unique<Transfer>(*s.curl);
  t->id = id;
  t->onComplete = std::move(onComplete);
  t->onProgress = std::move(onProgress);
  std::string why = s.configure(*t, req);
  // The file comes after configure, so a bad address or header creates neither folder nor file.
  if (why.empty() && req.saveTo) why = s.prepareFile(*t, *req.saveTo);
  if (why.empty() && s.curl->multiAddHandle(s.multi, t->easy) != CURLM_OK)
    why = "cannot start the transfer";
  if (!why.empty()) {
    s.fail(id, std::move(t->onComplete), std::move(why));
    return id;
  }
  s.active.emplace(id, std::move(t));
  return id;
}

RequestId Http::get(const std::string& url, Completion onComplete) {
  Request req;
  req.url = url;
  return request(std::move(req), std::move(onComplete));
}

RequestId Http::download(const std::string& url, const std::string& name, Folder folder,
                         Completion onComplete, Progress onProgress) {
  Request req;
  req.url = url;
  req.saveTo = SaveTo{name, folder};
  return request(std::move(req), std::move(onComplete), std::move(onProgress));
}

RequestId Http::post(const std::string& url, std::map<std::string, std::string> headers,
                     std::string body, Completion onComplete) {
  Request req;
  req.method = Method::Post;
  req.url = url;
  req.headers = std::move(headers);
  req.body = std::move(body);
  return request(std::move(req), std::move(onComplete));
}

// Drops the transfer, with its partial file, and all its queued callbacks. Answers true only if
// the completion was still owed; called from inside that completion it answers false, as poll has
// already taken the entry out.
bool Http::cancel(RequestId id) {
  Impl& s = *impl_;
  bool found = false;
  if (auto it = s.active.find(id); it != s.active.end()) {
    s.curl->multiRemoveHandle(s.multi, it->second->easy);
    s.active.erase(it);
    found = true;
  }
  for (auto it = s.due.begin(); it != s.due.end();) {
    if (it->id != id) {
      ++it;
      continue;
    }
    found = found || !it->isProgress;
    it = s.due.erase(it);
  }
  return found;
}

void Http::poll() {
  Impl& s = *impl_;
  // A transfer in active implies that the library and multi are set; with none, both may still be
  // null.
  if (!s.active.empty()) {
    int running = 0;
    s.curl->multiPerform(s.multi, &running);
    s.queueProgress();
    s.collectFinished();
  }
  while (!s.due.empty()) {
    // Moved out and removed before the call, because the callback may itself call request or
    // cancel and so change due. A request that fails at once inside a callback is reported in this
    // same loop.
    Due d = std::move(s.due.front());
    s.due.pop_front();
    if (d.isProgress) {
      if (d.onProgress) d.onProgress(d.id, d.now, d.total);
    } else if (d.onComplete) {
      d.onComplete(d.response);
    }
  }
}

// Counts completions still owed: two active transfers, one queued failure and one queued progress
// entry make 3.
std::size_t Http::pending() const {
  std::size_t n = impl_->active.size();
  for (const auto& d : impl_->due)
    if (!d.isProgress) ++n;
  return n;
}

void Http::setObserver(Observer observer) { impl_->observer = std::move(observer); }

}  // namespace platform::net
