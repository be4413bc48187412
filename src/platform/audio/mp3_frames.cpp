/*
 * Works out how long an MP3 plays without decoding its audio. mp3DurationMs() skips leading ID3
 * tags and searches for a first frame that its successor confirms. If that frame holds a VBR
 * header with a frame count, the length follows from the count; otherwise the frames are walked
 * one by one and their samples added up. Encoder delay and padding are subtracted either way when
 * the header gives them.
 */
#include <cstdint>

#include "platform/audio/sound_file.hpp"

namespace platform::audio {

namespace {

struct Frame {
  int version = 0;  // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
  int layer = 0;
  int rate = 0;
  int samples = 0;
  std::size_t length = 0;
  bool mono = false;
};

// Kilobits per second, indexed by MPEG-1 or later, then layer - 1, then the header's bit-rate
// index. Index 15 has no column, so frameAt() must reject it before the lookup.
constexpr int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};

constexpr int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

// The cast keeps bytes from 0x80 up positive where char is signed. The index is not checked here;
// callers test the range first.
unsigned char at(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

std::uint32_t be32(std::string_view b, std::size_t i) {
  return (static_cast<std::uint32_t>(at(b, i)) << 24) | (at(b, i + 1) << 16) | (at(b, i + 2) << 8) | at(b, i + 3);
}

// The frame whose header starts at i; free-format frames (bit-rate index 0) are not accepted.
std::optional<Frame> frameAt(std::string_view b, std::size_t i) {
  if (i + 4 > b.size()) return std::nullopt;
  if (at(b, i) != 0xFF || (at(b, i + 1) & 0xE0) != 0xE0) return std::nullopt;
  int versionBits = (at(b, i + 1) >> 3) & 3;
  int layerBits = (at(b, i + 1) >> 1) & 3;
  int bitrateIndex = at(b, i + 2) >> 4;
  int rateIndex = (at(b, i + 2) >> 2) & 3;
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return std::nullopt;
  // For the header FF FB 90 00 the version bits are 3 (MPEG-1), the layer bits 1 (layer 3), the
  // bit-rate index 9 (128 kbit/s) and the rate index 0 (44100 Hz). That gives 1152 samples and 144
  // * 128000 / 44100 = 417 bytes.
  Frame f;
  f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  f.layer = 4 - layerBits;
  f.rate = kRates[f.version == 1 ? 0 : f.version == 2 ? 1 : 2][rateIndex];
  long bitrate = kBitrates[f.version == 1 ? 0 : 1][f.layer - 1][bitrateIndex] * 1000L;
  int padding = (at(b, i + 2) >> 1) & 1;
  f.mono = (at(b, i + 3) >> 6) == 3;
  if (f.layer == 1) {
    f.samples = 384;
    // Layer 1 counts its length in slots of 4 bytes, so the padding is added before the
    // multiplication.
    f.length = static_cast<std::size_t>((12 * bitrate / f.rate + padding) * 4);
  } else if (f.layer == 2 || f.version == 1) {
    f.samples = 1152;
    f.length = static_cast<std::size_t>(144 * bitrate / f.rate + padding);
  } else {
    f.samples = 576;
    f.length = static_cast<std::size_t>(72 * bitrate / f.rate + padding);
  }
  return f;
}

// A header counts only when the next frame follows it, or it ends exactly at the end of the
// data or at a trailing tag, so that stray 0xFF bytes inside tags are not taken for audio.
std::optional<Frame> confirmedFrameAt(std::string_view b, std::size_t i) {
  auto f = frameAt(b, i);
  if (!f) return std::nullopt;
  std::size_t next = i + f->length;
  if (next == b.size()) return f;
  if (next > b.size()) return std::nullopt;
  if (b.substr(next, 3) == "TAG" || b.substr(next, 8) == "APETAGEX") return f;
  auto g = frameAt(b, next);
  // Version, layer and rate must agree, but the bit rate may differ, as it does from frame to
  // frame in VBR files.
  if (!g || g->version != f->version || g->layer != f->layer || g->rate != f->rate) return std::nullopt;
  return f;
}

std::size_t skipId3(std::string_view b) {
  std::size_t pos = 0;
  while (pos + 10 <= b.size() && b.substr(pos, 3) == "ID3") {
    std::size_t size = 0;
    // The size has 7 bits per byte: 00 00 02 01 is 2 * 128 + 1 = 257. With the 10-byte header the
    // tag spans 267 bytes, or 277 with a footer. A size beyond the data puts pos past the end, and
    // the caller then finds no frame.
    for (int k = 0; k < 4; ++k) size = (size << 7) | (at(b, pos + 6 + k) & 0x7F);
    bool footer = at(b, pos + 5) & 0x10;
    pos += 10 + size + (footer ? 10 : 0);
  }
  return pos;
}

struct VbrInfo {
  bool isTagFrame = false;
  std::optional<std::uint32_t> frames;
  std::uint32_t gaplessSamples = 0;
};

// Looks inside the first frame for the header that VBR encoders write in place of audio.
VbrInfo vbrInfo(std::string_view b, std::size_t i, const Frame& f) {
  VbrInfo info;
  // The side information between frame header and tag varies in size; for MPEG-1 stereo the tag
  // starts 4 + 32 = 36 bytes into the frame.
  std::size_t side = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
  std::size_t x = i + 4 + side;
  std::size_t end = i + f.length;
  if (x + 8 <= end && (b.substr(x, 4) == "Xing" || b.substr(x, 4) == "Info")) {
    info.isTagFrame = true;
    std::uint32_t flags = be32(b, x + 4);
    std::size_t p = x + 8;
    if ((flags & 1) && p + 4 <= end) info.frames = be32(b, p);
    // A field takes up space just when its flag is set, so the offset of the encoder's extension
    // has to be summed up. With all four flags it lies 8 + 112 = 120 bytes after the tag's start.
    p += (flags & 1) ? 4 : 0;
    p += (flags & 2) ? 4 : 0;
    p += (flags & 4) ? 100 : 0;
    p += (flags & 8) ? 4 : 0;
    // The LAME extension: 9 bytes of encoder name, then 12 bits of delay and 12 of padding.
    if (p + 24 <= end && (b.substr(p, 4) == "LAME" || b.substr(p, 4) == "Lavc" || b.substr(p, 4) == "Lavf")) {
      // The bytes 24 04 B0 split into 0x240 = 576 samples of delay and 0x4B0 = 1200 of padding,
      // 1776 together.
      std::uint32_t d = (at(b, p + 21) << 16) | (at(b, p + 22) << 8) | at(b, p + 23);
      info.gaplessSamples = (d >> 12) + (d & 0xFFF);
    }
  } else if (i + 4 + 32 + 18 <= end && b.substr(i + 4 + 32, 4) == "VBRI") {
    info.isTagFrame = true;
    info.frames = be32(b, i + 4 + 32 + 14);
  }
  return info;
}

}  // namespace

std::optional<double> mp3DurationMs(std::string_view b, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<double> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::size_t pos = skipId3(b);
  std::optional<Frame> first;
  while (pos + 4 <= b.size() && !(first = confirmedFrameAt(b, pos))) ++pos;
  if (!first) return fail("no MPEG audio frames found");

  VbrInfo vbr = vbrInfo(b, pos, *first);
  if (vbr.frames) {
    // With 1000 frames of 1152 samples and 1776 to remove, 1150224 samples remain, about 26082 ms
    // at 44100 Hz. If nothing remains, the frames are counted below instead.
    double samples = static_cast<double>(*vbr.frames) * first->samples - vbr.gaplessSamples;
    if (samples > 0) return samples * 1000.0 / first->rate;
  }
  double samples = 0;
  // The tag frame holds no audio, so it is left out of the count.
  if (vbr.isTagFrame) pos += first->length;
  while (pos + 4 <= b.size()) {
    auto f = frameAt(b, pos);
    // Once in step, a plain header check is enough. A last frame cut short by the end of the data
    // is not counted.
    if (f && f->rate == first->rate && pos + f->length <= b.size()) {
      samples += f->samples;
      pos += f->length;
      continue;
    }
    if (b.substr(pos, 3) == "TAG" || b.substr(pos, 8) == "APETAGEX") break;
    // Damaged data: look for the next frame that another one confirms.
    ++pos;
    while (pos + 4 <= b.size() && !confirmedFrameAt(b, pos)) ++pos;
  }
  samples -= vbr.gaplessSamples;
  if (samples <= 0) return fail("MPEG audio holds no samples");
  return samples * 1000.0 / first->rate;
}

}  // namespace platform::audio
