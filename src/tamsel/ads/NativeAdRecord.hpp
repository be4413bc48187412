#pragma once
// NativeAdRecord: one house ad as the house-ad provider hands it to the places that draw it
// (the picture chooser's tile, the promotion bar and panel, the more-games scene).
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/json.hpp"

namespace tamsel::ads {

struct NativeAdRecord {
  std::string image;     // "creatives/1x1/<ImageName>", relative to baseDir
  std::string title;     // the creative's CreativeTitle
  std::string text;      // the creative's CreativeText
  std::string button;    // "creatives/graphics/<install graphic>", relative to baseDir; empty without one
  std::string link;      // the app's store link
  std::string creative;  // the creative size, "1x1"
  std::string package;   // the app's package name
  platform::Folder baseDir = platform::Folder::ApplicationSupport;
  std::optional<std::string> experiment;  // only when the creative names one
  // Set only for the one-ad request.
  std::optional<bool> isFocused;
  platform::Json direct_link;  // the catalogue's general.direct_link (null when absent)
  // Whatever the caller adds of its own (the chooser's tile position, ...).
  platform::Json extra = platform::Json::object();

  // True while nothing filled the record.
  bool empty() const { return package.empty(); }

  // The record as a JSON object (the field names above; baseDir as a folder name such as
  // "applicationSupport"; unset optional fields left out), for display objects that carry it.
  platform::Json toJson() const;
  // The record from such an object; fields that are missing or of another type stay empty.
  static NativeAdRecord fromJson(const platform::Json& json);
};

}  // namespace tamsel::ads
