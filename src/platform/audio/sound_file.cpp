/*
 * Works out how long a sound plays from its container's headers, and wraps raw 16-bit samples in a
 * WAV header. The leading bytes choose the parser, which walks chunks or pages and divides a count
 * of frames or bytes by a rate. The little-endian readers do no bounds checks, so a parser must
 * compare offsets with the buffer's size before it calls them. A failure returns no value and puts
 * its reason in *error when the caller gave one.
 */
#include "platform/audio/sound_file.hpp"

namespace platform::audio {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at) {
  // Going through unsigned char stops bytes from 0x80 up being sign-extended into the higher bits.
  // The bytes 44 AC 00 00 give 0xAC44, which is 44100.
  auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

std::uint16_t le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::int64_t le64(std::string_view b, std::size_t at) {
  return static_cast<std::int64_t>(le32(b, at) | (static_cast<std::uint64_t>(le32(b, at + 4)) << 32));
}

std::optional<double> fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

struct WavFormat {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
};

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::optional<double> soundDurationMs(std::string_view b, std::string* error) {
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE") return wavDurationMs(b, error);
  if (b.size() >= 4 && b.substr(0, 4) == "OggS") return oggDurationMs(b, error);
  if (b.size() >= 3 && b.substr(0, 3) == "ID3") return mp3DurationMs(b, error);
  // An MP3 without a tag starts at a frame header, whose first 11 bits are all set: 0xFF and the
  // top three bits of the next byte.
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0)
    return mp3DurationMs(b, error);
  return fail(error, "not a WAV, MP3 or Ogg file");
}

std::optional<double> wavDurationMs(std::string_view b, std::string* error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return fail(error, "not a WAV file");
  std::optional<WavFormat> fmt;
  std::optional<std::uint32_t> factFrames;
  std::optional<std::size_t> dataBytes;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    std::size_t size = le32(b, at + 4);
    std::size_t body = at + 8;
    std::size_t avail = b.size() - body;
    if (id == "fmt ") {
      if (size < 16 || avail < 16) return fail(error, "WAV format chunk is too short");
      fmt = WavFormat{le16(b, body), le16(b, body + 2), le32(b, body + 4), le32(b, body + 8), le16(b, body + 12)};
    } else if (id == "fact" && size >= 4 && avail >= 4) {
      factFrames = le32(b, body);
    } else if (id == "data") {
      // A truncated file (or a streamed one, whose size field is left at its maximum) plays
      // what it holds.
      dataBytes = size < avail ? size : avail;
      // The walk ends at the sound data, so a format or fact chunk counts only when it comes
      // before it.
      break;
    }
    if (size > avail) break;
    // Chunks are padded to an even length that the size field leaves out: a body of 5 bytes is
    // followed by one pad byte, so the next header is 6 bytes on.
    at = body + size + (size & 1);
  }
  if (!fmt) return fail(error, "WAV file has no format chunk");
  if (!dataBytes) return fail(error, "WAV file has no data chunk");
  if (fmt->rate == 0 || fmt->channels == 0) return fail(error, "WAV format names no rate or channels");
  bool pcm = fmt->tag == 1 || fmt->tag == 3 || fmt->tag == 0xFFFE;
  double ms;
  if (pcm && fmt->blockAlign > 0) {
    // In these formats one block is one frame, and the integer division drops a partial block at
    // the end. With 176403 bytes, blocks of 4 and a rate of 44100, that is 44100 frames, or 1000
    // ms.
    ms = static_cast<double>(*dataBytes / fmt->blockAlign) * 1000.0 / fmt->rate;
  } else if (factFrames) {
    // In a compressed format a block holds many frames, so the count in the fact chunk is used
    // first and the average byte rate is the fallback.
    ms = static_cast<double>(*factFrames) * 1000.0 / fmt->rate;
  } else if (fmt->byteRate > 0) {
    ms = static_cast<double>(*dataBytes) * 1000.0 / fmt->byteRate;
  } else {
    return fail(error, "WAV format gives no way to time its data");
  }
  if (ms <= 0) return fail(error, "WAV file holds no audio");
  return ms;
}

std::optional<double> oggDurationMs(std::string_view b, std::string* error) {
  std::size_t at = 0;
  bool haveStream = false;
  std::uint32_t serial = 0;
  double rate = 0;
  std::int64_t preSkip = 0;
  std::int64_t lastGranule = -1;
  while (at + 27 <= b.size() && b.substr(at, 4) == "OggS") {
    std::size_t segments = static_cast<unsigned char>(b[at + 26]);
    if (at + 27 + segments > b.size()) break;
    std::size_t bodySize = 0;
    // The page header holds no body size; it is the sum of the segment table, one byte per
    // segment.
    for (std::size_t i = 0; i < segments; ++i) bodySize += static_cast<unsigned char>(b[at + 27 + i]);
    std::size_t body = at + 27 + segments;
    // A page cut off by the end of the file is ignored, and the length then comes from the last
    // whole page.
    if (body + bodySize > b.size()) break;
    std::uint32_t pageSerial = le32(b, at + 14);
    std::int64_t granule = le64(b, at + 6);
    if (!haveStream) {
      std::string_view packet = b.substr(body, bodySize);
      if (packet.size() >= 16 && packet.substr(0, 7) == "\x01vorbis") {
        rate = le32(packet, 12);
      } else if (packet.size() >= 12 && packet.substr(0, 8) == "OpusHead") {
        rate = 48000;  // Opus granule positions always count 48 kHz samples.
        preSkip = le16(packet, 10);
      } else {
        return fail(error, "Ogg file holds neither Vorbis nor Opus");
      }
      if (rate <= 0) return fail(error, "Ogg stream names no sample rate");
      haveStream = true;
      serial = pageSerial;
    } else if (pageSerial == serial && granule >= 0) {
      // A granule position counts samples from the start of the stream, so the last one gives the
      // length. A page on which no packet ends carries -1 and is passed over, as are pages of
      // other streams.
      lastGranule = granule;
    }
    at = body + bodySize;
  }
  if (!haveStream) return fail(error, "not an Ogg file");
  // lastGranule is still -1 when no page followed the header page. For Opus, a last position of
  // 48312 with a pre-skip of 312 leaves 48000 samples, or 1000 ms.
  if (lastGranule - preSkip <= 0) return fail(error, "Ogg stream holds no audio");
  return static_cast<double>(lastGranule - preSkip) * 1000.0 / rate;
}

std::string wavFromPcm16(const std::int16_t* samples, std::size_t count, int rate, int channels) {
  std::uint32_t dataBytes = static_cast<std::uint32_t>(count * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make the 36.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);
  put16(out, static_cast<std::uint16_t>(channels));
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  put16(out, static_cast<std::uint16_t>(channels * 2));
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (std::size_t i = 0; i < count; ++i) put16(out, static_cast<std::uint16_t>(samples[i]));
  return out;
}

}  // namespace platform::audio
