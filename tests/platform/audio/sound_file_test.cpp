/*
 * Checks how the length of a sound is worked out from its bytes alone, for WAV, MP3 and Ogg. Small
 * builders put WAV files together chunk by chunk, so that one header field at a time can be
 * missing or wrong. MP3 cases wrap or extend a recorded fixture, and the last test cuts and
 * corrupts the fixtures. A length comes back as an optional, and the WAV failures must also
 * explain themselves in an error text.
 */
#include "platform/audio/sound_file.hpp"

#include <gtest/gtest.h>

#include <random>

#include "audio_fixtures.hpp"

using namespace platform::audio;

namespace {

// Lowest byte first, as RIFF stores numbers: 1000 is 0x3E8 and becomes E8 03 00 00.
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The size field leaves out the padding byte. "abc" gets size 3 and one zero after it, so the next
// chunk starts at an even offset.
std::string chunk(const std::string& id, const std::string& body) {
  return id + le32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// The size counts the four bytes of WAVE and the chunks, but not RIFF or the size field itself.
std::string riff(const std::string& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

// fmt body: tag, channels, rate, byte rate, block align, bits.
std::string fmt(int tag, int channels, int rate, int byteRate, int align, int bits) {
  std::string b;
  auto put16 = [&](int v) { b += static_cast<char>(v & 0xFF); b += static_cast<char>((v >> 8) & 0xFF); };
  put16(tag);
  put16(channels);
  b += le32(rate);
  b += le32(byteRate);
  put16(align);
  put16(bits);
  return b;
}

TEST(SoundFile, WavLengthComesFromItsHeaders) {
  std::string pcm8k(16000, '\0');  // one second of 8 kHz mono 16-bit
  // In the truncated case the header claims 64000 bytes but 16000 are there, so the length is 1000
  // ms. With a fact chunk, 4000 samples at 8000 Hz give 500 ms; the byte rate would give 2048 /
  // 4055, about 505 ms, so the case shows that the sample count wins. Without one, 2000 / 4000
  // gives 500 ms.
  struct Case {
    const char* what;
    std::string bytes;
    double ms;  // < 0: must fail
  } cases[] = {
      {"written by us", audio_test::sineWav(1234), 1234},
      {"stereo 44.1 kHz", audio_test::sineWav(250, 44100, 2), 250},
      {"extra chunk before fmt, odd size padded", riff(chunk("LIST", "abc") + chunk("fmt ", fmt(1, 1, 8000, 16000, 2, 16)) + chunk("data", pcm8k)), 1000},
      {"truncated data plays what it holds", riff(chunk("fmt ", fmt(1, 1, 8000, 16000, 2, 16)) + "data" + le32(64000) + pcm8k), 1000},
      {"compressed with a fact chunk", riff(chunk("fmt ", fmt(0x11, 1, 8000, 4055, 256, 4)) + chunk("fact", le32(4000)) + chunk("data", std::string(2048, '\0'))), 500},
      {"compressed timed by byte rate", riff(chunk("fmt ", fmt(0x11, 1, 8000, 4000, 256, 4)) + chunk("data", std::string(2000, '\0'))), 500},
      {"no data chunk", riff(chunk("fmt ", fmt(1, 1, 8000, 16000, 2, 16))), -1},
      {"no fmt chunk", riff(chunk("data", pcm8k)), -1},
      {"fmt too short", riff(chunk("fmt ", "abc") + chunk("data", pcm8k)), -1},
      {"rate zero", riff(chunk("fmt ", fmt(1, 1, 0, 0, 2, 16)) + chunk("data", pcm8k)), -1},
      {"no samples", audio_test::sineWav(0), -1},
      {"header only", "RIFF", -1},
      {"empty", "", -1},
  };
  for (const auto& c : cases) {
    std::string error;
    auto ms = soundDurationMs(c.bytes, &error);
    if (c.ms < 0) {
      EXPECT_FALSE(ms) << c.what;
      // No length without a reason: the error text must be filled as well.
      EXPECT_FALSE(error.empty()) << c.what;
    } else {
      ASSERT_TRUE(ms) << c.what << ": " << error;
      EXPECT_NEAR(*ms, c.ms, 0.05) << c.what;
    }
  }
}

TEST(SoundFile, CompressedFixturesHaveTheLengthTheyWereMadeWith) {
  // The MP3 encoder adds its delay and padding as whole frames (about 50 ms here), which
  // decoders play as well.
  struct Case {
    const char* file;
    double ms;
    double tolerance;
  } cases[] = {
      {"tone-600ms-22k.mp3", 600, 60},
      {"tone-1000ms-44k.mp3", 1000, 60},
      {"tone-600ms.ogg", 600, 1},
  };
  for (const auto& c : cases) {
    std::string error;
    auto ms = soundDurationMs(audio_test::readAll(audio_test::fixture(c.file)), &error);
    ASSERT_TRUE(ms) << c.file << ": " << error;
    EXPECT_NEAR(*ms, c.ms, c.tolerance) << c.file;
  }
}

TEST(SoundFile, Mp3TagsAndVbrHeadersAreHonoured) {
  std::string mp3 = audio_test::readAll(audio_test::fixture("tone-600ms-22k.mp3"));
  double plain = *mp3DurationMs(mp3);

  // An ID3v2 tag in front whose body holds bytes that look like a frame header.
  std::string body(200, '\0');
  body[50] = '\xFF';
  body[51] = '\xF3';
  // The last four bytes hold the tag size with 7 bits in each: 1 * 128 + 72 = 200, the length of
  // body. Read as ordinary bytes it would be 328 and skip into the sound.
  std::string id3 = std::string("ID3\x03\0\0\0\0\x01\x48", 10) + body;
  // The 128 bytes at the end form an old-style tag, which must add no time either.
  EXPECT_DOUBLE_EQ(*mp3DurationMs(id3 + mp3 + "TAG" + std::string(125, 'x')), plain);

  // An Info frame in front, as VBR encoders write it: 100 frames of 576 samples, less a
  // recorded delay of 576 and padding of 1152 samples.
  std::string info(mp3.substr(0, 4));
  std::size_t frameLength = 0;
  // The next place where the first two header bytes recur is taken as the start of the second
  // frame.
  for (std::size_t i = 1; i < mp3.size(); ++i)
    if (mp3.compare(i, 2, mp3, 0, 2) == 0) { frameLength = i; break; }
  // The tag ends at byte 49, so it fits in the frame. This also catches a search that found
  // nothing and left 0.
  ASSERT_GT(frameLength, 60u);
  info.resize(frameLength, '\0');
  std::string tag = std::string("Info\0\0\0\x01\0\0\0\x64", 12) + std::string("LAME3.100") + std::string(12, '\0');
  // Two 12-bit numbers share three bytes: 0x240 and 0x480 are packed as 24 04 80.
  tag += "\x24\x04\x80";  // delay 576 (0x240), padding 1152 (0x480)
  info.replace(4 + 9, tag.size(), tag);
  // 57600 - 1728 = 55872 samples, about 2533.9 ms. The real frames that follow hold only about 600
  // ms, so the length must come from the header.
  EXPECT_NEAR(*mp3DurationMs(info + mp3), (100 * 576 - 576 - 1152) * 1000.0 / 22050, 1e-6);
}

TEST(SoundFile, DamagedFilesNeverCrashAndCutFilesGetShorter) {
  for (const char* name : {"tone-600ms-22k.mp3", "tone-1000ms-44k.mp3", "tone-600ms.ogg"}) {
    std::string bytes = audio_test::readAll(audio_test::fixture(name));
    double whole = *soundDurationMs(bytes);
    // A cut file may have no length at all, but one it does report must not exceed that of the
    // whole. The first cut leaves nothing.
    for (std::size_t n = 0; n < bytes.size(); n += 37) {
      auto ms = soundDurationMs(std::string_view(bytes).substr(0, n));
      if (ms) {
        EXPECT_LE(*ms, whole + 1e-9) << name << " cut at " << n;
      }
    }
    // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
      std::string hurt = bytes;
      for (int k = 0; k < 8; ++k) hurt[random() % hurt.size()] = static_cast<char>(random());
      auto ms = soundDurationMs(hurt);
      if (ms) {
        EXPECT_GT(*ms, 0) << name;
      }
    }
  }
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    // From 0 to 599 bytes, so a bare file mark with nothing behind it can occur too.
    std::string noise(random() % 600, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // The result is dropped: any answer will do as long as the call returns.
    for (const char* magic : {"RIFF\x10\0\0\0WAVE", "OggS", "ID3", "\xFF\xFB"}) soundDurationMs(std::string(magic) + noise);
  }
}

}  // namespace
