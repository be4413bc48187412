/*
 * Turns a length in milliseconds into WAV bytes, moves bytes to and from disk, and gives a test
 * its own folders. Tests pass sineWav output to writeAll under TempFolders::res(), and the audio
 * service then loads it by relative name. The folders live as long as the TempFolders object.
 */
#pragma once
// Sounds written at test time: sine tones of an exact length, in a fresh folder per test.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/audio/sound_file.hpp"

namespace audio_test {

inline std::string sineWav(double ms, int rate = 22050, int channels = 1) {
  // 500 ms at 22050 Hz gives 11025 frames; with two channels that makes 22050 samples.
  std::size_t frames = static_cast<std::size_t>(std::llround(ms * rate / 1000.0));
  std::vector<std::int16_t> pcm(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * channels + c] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
  return platform::audio::wavFromPcm16(pcm.data(), pcm.size(), rate, channels);
}

inline std::string fixture(const std::string& name) {
  return std::string(PELLOMAR_TEST_DIR) + "/fixtures/audio/" + name;
}

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes when this statement ends, so a load that follows sees the full
  // file.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A resource folder and a data folder under a fresh temporary folder, removed afterwards.
struct TempFolders {
  std::filesystem::path root;
  TempFolders() {
    static int counter = 0;
    root = std::filesystem::temp_directory_path() /
           ("pellomar-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a killed run may have left this name behind.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "res");
  }
  ~TempFolders() {
    // With an error code, a failed removal cannot throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string res() const { return (root / "res").string(); }
  std::string data() const { return (root / "data").string(); }
};

}  // namespace audio_test
