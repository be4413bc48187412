/*
 * Converts an ad record to a JSON object and back, reading each field on its own so that one bad
 * field never spoils the others. Both directions must use the same keys, or a field would be lost
 * on the way.
 */
#include "tamsel/ads/NativeAdRecord.hpp"

namespace tamsel::ads {

using platform::Folder;
using platform::Json;

namespace {

const char* folderName(Folder f) {
  switch (f) {
    case Folder::Resource: return "resource";
    case Folder::Documents: return "documents";
    case Folder::ApplicationSupport: return "applicationSupport";
    case Folder::Temporary: return "temporary";
    case Folder::Caches: return "caches";
  }
  // Reached only when the value is none of the listed folders; it names the record's own default.
  return "applicationSupport";
}

std::string textAt(const Json& j, const char* key) {
  const Json* v = platform::member(j, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

Json NativeAdRecord::toJson() const {
  Json j = {{"image", image},     {"title", title},     {"text", text},       {"button", button},
            {"link", link},       {"creative", creative}, {"package", package}, {"baseDir", folderName(baseDir)}};
  if (experiment) j["experiment"] = *experiment;
  if (isFocused) j["isFocused"] = *isFocused;
  if (!direct_link.is_null()) j["direct_link"] = direct_link;
  // An empty extra can be left out because reading starts from an empty object anyway.
  if (!extra.empty()) j["extra"] = extra;
  return j;
}

NativeAdRecord NativeAdRecord::fromJson(const Json& j) {
  NativeAdRecord r;
  r.image = textAt(j, "image");
  r.title = textAt(j, "title");
  r.text = textAt(j, "text");
  r.button = textAt(j, "button");
  r.link = textAt(j, "link");
  r.creative = textAt(j, "creative");
  r.package = textAt(j, "package");
  // A name that gives no folder leaves the default, ApplicationSupport, in place.
  if (auto f = platform::folderFromName(textAt(j, "baseDir"))) r.baseDir = *f;
  if (const Json* e = platform::member(j, "experiment"); e && e->is_string()) r.experiment = e->get<std::string>();
  if (const Json* f = platform::member(j, "isFocused"); f && f->is_boolean()) r.isFocused = f->get<bool>();
  // Kept as raw JSON, so a value of whatever type passes through unchanged.
  if (const Json* d = platform::member(j, "direct_link")) r.direct_link = *d;
  if (const Json* x = platform::member(j, "extra"); x && x->is_object()) r.extra = *x;
  return r;
}

}  // namespace tamsel::ads
