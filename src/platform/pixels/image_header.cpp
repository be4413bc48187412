#include "platform/pixels/image_header.hpp"

#include <array>
#include <cstring>
#include <fstream>

namespace platform::pixels {

namespace {

void setReason(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
}

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// The PNG signature is followed by the IHDR chunk: length 13, "IHDR", width, height.
std::optional<ImageHeader> pngHeader(std::ifstream& in, std::string* reason) {
  std::array<unsigned char, 16> b{};
  if (!in.read(reinterpret_cast<char*>(b.data()), b.size()) || bigEndian(b.data(), 4) != 13 ||
      std::memcmp(b.data() + 4, "IHDR", 4) != 0) {
    setReason(reason, "damaged PNG header");
    return std::nullopt;
  }
  std::uint32_t w = bigEndian(b.data() + 8, 4), h = bigEndian(b.data() + 12, 4);
  // PNG limits each side to 2^31 - 1.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
    setReason(reason, "PNG header declares a bad size");
    return std::nullopt;
  }
  return ImageHeader{"png", static_cast<int>(w), static_cast<int>(h)};
}

bool isFrameMarker(int m) {
  // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the marker segments after SOI up to the first frame header.
std::optional<ImageHeader> jpegHeader(std::ifstream& in, std::string* reason) {
  auto damaged = [&]() -> std::optional<ImageHeader> {
    setReason(reason, "damaged JPEG header");
    return std::nullopt;
  };
  for (;;) {
    int c = in.get();
    if (c != 0xFF) return damaged();
    int m = in.get();
    while (m == 0xFF) m = in.get();  // fill bytes
    if (m == std::char_traits<char>::eof()) return damaged();
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // markers without a length
    if (m == 0xD9 || m == 0xDA) return damaged();      // end of image or scan before any frame
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2)) return damaged();
    std::uint32_t length = bigEndian(len, 2);
    if (length < 2) return damaged();
    if (!isFrameMarker(m)) {
      in.seekg(length - 2, std::ios::cur);
      if (!in) return damaged();
      continue;
    }
    unsigned char f[5];
    if (length < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return damaged();
    int h = static_cast<int>(bigEndian(f + 1, 2)), w = static_cast<int>(bigEndian(f + 3, 2));
    // A height of 0 is given later in the stream (DNL), which no decoder here reads ahead for.
    if (w == 0 || h == 0) {
      setReason(reason, "JPEG header declares an empty size");
      return std::nullopt;
    }
    return ImageHeader{"jpeg", w, h};
  }
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const std::string& path, std::string* reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    setReason(reason, "cannot open");
    return std::nullopt;
  }
  static constexpr unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char magic[8] = {};
  in.read(reinterpret_cast<char*>(magic), 2);
  if (in && magic[0] == 0xFF && magic[1] == 0xD8) return jpegHeader(in, reason);
  if (in && in.read(reinterpret_cast<char*>(magic) + 2, 6) && std::memcmp(magic, png, 8) == 0)
    return pngHeader(in, reason);
  setReason(reason, "not a PNG or JPEG picture");
  return std::nullopt;
}

std::string imageFileProblem(const std::string& path) {
  std::string why;
  auto header = readImageHeader(path, &why);
  if (!header) return why;
  if (!withinImageLimits(header->width, header->height))
    return "too large (" + std::to_string(header->width) + " x " + std::to_string(header->height) + ")";
  return {};
}

}  // namespace platform::pixels
