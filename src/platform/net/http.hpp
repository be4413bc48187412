#pragma once
// HTTP requests over libcurl's multi interface, driven by the main loop: request() only
// queues, and every progress and completion callback runs from inside poll().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/files.hpp"

namespace platform::net {

using RequestId = std::uint64_t;  // 1, 2, 3, ... per Http instance; 0 is never used

enum class Method { Get, Post, Delete };

const char* methodName(Method m);  // "GET", "POST", "DELETE"

// Where a download's body goes: the file `name` (a relative path, sub-folders allowed and
// created) in `folder`. The Resource folder is read-only and refused.
struct SaveTo {
  std::string name;
  Folder folder = Folder::Documents;
};

// Whether a redirect from one address to another may be followed: the same scheme or http to
// https, and with sameHost also the same host (names compared without regard to case).
bool redirectAllowed(const std::string& from, const std::string& to, bool sameHost);
// The host of an address as the HTTP client reads it, lower-cased; no value when it has none.
std::optional<std::string> hostOf(const std::string& url);

struct Request {
  Method method = Method::Get;
  std::string url;                            // http:// or https:// only
  std::map<std::string, std::string> headers; // name -> value; CR/LF in either is refused
  std::string body;                           // sent with POST and DELETE when not empty
  long connectTimeoutMs = 15000;              // to establish the connection; 0: curl's own
  long totalTimeoutMs = 120000;               // for the whole transfer; 0: no limit
  std::optional<SaveTo> saveTo;               // set: the body goes to a file, not to `text`
  // The most body bytes taken, counted while they arrive: a longer reply (or one whose
  // announced length is longer) ends as an error and stores nothing.
  std::int64_t maxBytes = kDefaultMaxBytes;
  // Run on a complete 2xx download before it takes the place of the target file; a non-empty
  // answer (why the file is refused) ends the request as an error that stores nothing.
  std::function<std::string(const std::string& path)> checkFile;
  // Redirects may not leave the host of `url` (the scheme rule below applies as well).
  bool sameHostRedirects = false;

  static constexpr std::int64_t kDefaultMaxBytes = std::int64_t{16} << 20;
};

struct Response {
  RequestId id = 0;
  int status = 0;          // the HTTP status; 0 when no reply arrived
  bool isError = false;    // no complete reply: network, timeout, TLS, bad request, file error
  std::string errorText;   // why, for isError and for a download refused by its status
  std::string text;        // the reply body of a request without saveTo
  std::string savedPath;   // full path of the stored file; empty unless it was stored
  bool saved() const { return !savedPath.empty(); }
};

using Completion = std::function<void(const Response&)>;
// Bytes received so far and the expected total (0 while the server has not said).
using Progress = std::function<void(RequestId, std::int64_t now, std::int64_t total)>;
// Sees the method and full address of every request as it is made. The address can carry
// keys in its query, so whoever records it must not write it to a log as it stands.
using Observer = std::function<void(const std::string& method, const std::string& url)>;

// One per run; it must outlive its callbacks' use of it (not be destroyed from inside one).
// Redirects are followed at most 5 times, each only to the same scheme or from http to https
// (never from https to http); any other redirect ends the request as an error.
class Http {
 public:
  explicit Http(const Files& files);
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // Starts a request and answers its id. The completion runs exactly once, from a later
  // poll(), unless the request is cancelled first. Invalid requests (a scheme other than
  // http/https, an unsafe file name, a read-only folder, bad headers) also complete from
  // poll(), with isError. A download is written to a temporary file next to its target and
  // renamed into place only after a complete 2xx reply; any other outcome stores nothing and
  // leaves an older file of that name as it was.
  RequestId request(Request req, Completion onComplete, Progress onProgress = {});

  // Shorthands for request(): a GET whose body comes back as text, a GET into a file, and a
  // POST of a body with the given headers.
  RequestId get(const std::string& url, Completion onComplete);
  RequestId download(const std::string& url, const std::string& name, Folder folder,
                     Completion onComplete, Progress onProgress = {});
  RequestId post(const std::string& url, std::map<std::string, std::string> headers,
                 std::string body, Completion onComplete);

  // Stops a request: no callback of it runs afterwards, even one already waiting in this
  // poll(), and nothing is stored. False when the id is unknown or already completed.
  bool cancel(RequestId id);

  // Moves the transfers on without blocking and runs the callbacks that are due: progress
  // first, then completions, in the order the transfers ended. Callbacks may start or cancel
  // requests. An exception from a callback leaves poll(); the callbacks still due run at the
  // next poll().
  void poll();

  // Requests started and not yet delivered or cancelled.
  std::size_t pending() const;

  void setObserver(Observer observer);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net
