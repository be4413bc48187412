#pragma once
// Reading the length of a sound file from its own headers, without decoding it, and writing
// 16-bit PCM as a WAV file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::audio {

// Duration in ms of one pass of a WAV, MP3 or Ogg (Vorbis or Opus) file. No value, with *error
// set (when given), for bytes that are none of these, are damaged or hold no audio.
std::optional<double> soundDurationMs(std::string_view bytes, std::string* error = nullptr);

std::optional<double> wavDurationMs(std::string_view bytes, std::string* error = nullptr);
// Counts the frames, or trusts a Xing/Info or VBRI header; encoder delay and padding recorded
// in a LAME header are left out, as decoders leave them out.
std::optional<double> mp3DurationMs(std::string_view bytes, std::string* error = nullptr);
std::optional<double> oggDurationMs(std::string_view bytes, std::string* error = nullptr);

// A WAV file of interleaved 16-bit samples: count is the number of samples over all channels.
std::string wavFromPcm16(const std::int16_t* samples, std::size_t count, int rate, int channels);

}  // namespace platform::audio
