// WAV reading: what is written reads back the same; damaged files are
// refused with a reason and never over-read.
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace engine;

namespace {

// Shifting puts the low byte first whatever the host's byte order, as RIFF stores its numbers:
// U32(4) gives the bytes 04 00 00 00.
std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}
std::string U16(uint16_t v) {
  return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

// The 16 is the size of the body alone; with its tag and size field the chunk takes 24 bytes. Byte
// rate and frame size follow from the arguments: 1 channel, 8000 Hz and 16 bits give 16000 bytes a
// second and 2 bytes a frame.
std::string Format(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  return "fmt " + U32(16) + U16(format) + U16(channels) + U32(rate) +
         U32(rate * channels * bits / 8) + U16(static_cast<uint16_t>(channels * bits / 8)) +
         U16(bits);
}
// The RIFF size leaves out its own tag and size field but counts the four bytes of WAVE, so
// Riff("") writes 4.
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WavFile, WhatIsWrittenReadsBack) {
  for (int channels : {1, 2}) {
    std::vector<int16_t> samples;
    // The ramp runs from -30000 to 29700, so both signs are covered and no value overflows 16
    // bits. For stereo the same 200 values make 100 frames.
    for (int i = 0; i < 200; ++i) samples.push_back(static_cast<int16_t>(i * 300 - 30000));
    ClipPtr clip = AudioClip::Create("c", samples, 32000, channels);
    ASSERT_NE(clip, nullptr);
    WavResult back = WavFile::Parse(WavFile::Encode(*clip), "round", "memory");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.clip->data(), samples);
    EXPECT_EQ(back.clip->channels(), channels);
    EXPECT_EQ(back.clip->frequency(), 32000);
    EXPECT_EQ(back.clip->name(), "round");
  }
}

TEST(WavFile, SkipsUnknownChunksIncludingOddSizedOnes) {
  const std::string data = "data" + U32(4) + U16(100) + U16(static_cast<uint16_t>(-100));
  // LIST announces 3 bytes, and the zero after abc is the pad byte that its size does not count. A
  // reader that stepped on by 3 alone would look for the next tag one byte early and miss the data
  // chunk.
  WavResult r = WavFile::Parse(
      Riff(Format(1, 1, 8000, 16) + "LIST" + U32(3) + "abc" + std::string(1, '\0') + data), "c",
      "memory");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->data(), (std::vector<int16_t>{100, -100}));
}

TEST(WavFile, DamagedFilesAreRefusedWithAReason) {
  const std::string twoSamples = "data" + U32(4) + U16(1) + U16(2);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The reason is matched as a part of the message, so the wording around it may change. In the
  // last case the two data bytes are less than one stereo frame of four, so no whole frame is
  // left.
  const Case cases[] = {
      {"empty", "", "not a RIFF/WAVE file"},
      {"other format", "RIFF" + U32(4) + "AVI ", "not a RIFF/WAVE file"},
      {"no chunks", Riff(""), "no format chunk"},
      {"no data", Riff(Format(1, 1, 8000, 16)), "no data chunk"},
      {"data first", Riff(twoSamples + Format(1, 1, 8000, 16)), "before the format chunk"},
      {"8-bit", Riff(Format(1, 1, 8000, 8) + twoSamples), "16-bit PCM"},
      {"float", Riff(Format(3, 1, 8000, 16) + twoSamples), "16-bit PCM"},
      {"six channels", Riff(Format(1, 6, 8000, 16) + twoSamples), "mono or stereo"},
      {"zero rate", Riff(Format(1, 1, 0, 16) + twoSamples), "out of range"},
      {"data past the end", Riff(Format(1, 1, 8000, 16) + "data" + U32(0x7fffffff) + U16(1)),
       "past the end"},
      {"format past the end", Riff("fmt " + U32(1000) + "xx"), "past the end"},
      {"short format", Riff("fmt " + U32(4) + "abcd" + twoSamples), "too short"},
      {"no samples", Riff(Format(1, 2, 8000, 16) + "data" + U32(2) + U16(5)), "no samples"},
  };
  for (const Case& c : cases) {
    WavResult r = WavFile::Parse(c.bytes, "c", "sounds/x.wav");
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error.find("sounds/x.wav: "), std::string::npos) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(WavFile, AMissingFileNamesItsPath) {
  WavResult r = WavFile::Load("/nonexistent/dir/x.wav");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("/nonexistent/dir/x.wav"), std::string::npos);
}

}  // namespace
