// The data files that go beside the executable: the menu's help texts and the sounds.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kData = TARVELIN_DATA_DIR;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Strict code page 949 to UTF-8; nullopt on any byte sequence that is not code page 949.
std::optional<std::string> FromCp949(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(bytes.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* o = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// The file's lines without their CR LF; fails the test on a line end that is not CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_TRUE(end > start && bytes[end - 1] == '\r')
        << "line " << lines.size() + 1 << " does not end in CR LF";
    lines.push_back(bytes.substr(start, end - start - (end > start && bytes[end - 1] == '\r')));
  }
  EXPECT_EQ(start, bytes.size()) << "the last line has no line end";
  return lines;
}

TEST(MenuInfo, NineCodePage949HelpTextsThatFitTheBox) {
  const std::string bytes = ReadAll(kData / "menuinfo.dat");
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::string> lines = CrLfLines(bytes);
  ASSERT_EQ(lines.size(), 18u) << "a title line and a help text for each of the nine buttons";
  const char* titles[] = {"[스펙입력]", "[스펙수정]", "[영어단어]", "[토익문제]", "[회사검색]",
                          "[스펙비교]", "[업데이트]", "[설정]",     "[종료]"};
  for (size_t slot = 0; slot < 9; ++slot) {
    SCOPED_TRACE(titles[slot]);
    EXPECT_EQ(FromCp949(lines[2 * slot]), titles[slot]) << "the buttons come in slot order";
    const std::string& help = lines[2 * slot + 1];
    const auto text = FromCp949(help);
    ASSERT_TRUE(text.has_value()) << "not code page 949";
    // Read in text mode the line break is one byte of the text; five rows of 42 fill the box.
    EXPECT_LE(help.size() + 1, 210u);
    EXPECT_GE(help.size(), 42u) << "covers the hint under the first row";
    // Rows are cut every 42 bytes; the texts are laid out so that no cut splits a character.
    for (size_t i = 0; i < help.size();) {
      const bool twoBytes = static_cast<uint8_t>(help[i]) >= 0x81;
      EXPECT_FALSE(twoBytes && (i + 1) % 42 == 0)
          << "a character straddles the cut at byte " << i + 1;
      i += twoBytes ? 2 : 1;
    }
  }
}

// The length of a PCM WAV file in seconds, from its header; -1 when it is not one.
double WavSeconds(const std::string& b) {
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
  uint32_t byteRate = 0, dataSize = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size;
    std::memcpy(&size, &b[at + 4], 4);
    if (b.compare(at, 4, "fmt ") == 0 && at + 20 <= b.size())
      std::memcpy(&byteRate, &b[at + 16], 4);
    if (b.compare(at, 4, "data") == 0) dataSize = size;
    at += 8 + size + (size & 1);
  }
  return byteRate && dataSize ? static_cast<double>(dataSize) / byteRate : -1;
}

TEST(SoundFiles, ShortEffectsAndACompactTune) {
  const double hover = WavSeconds(ReadAll(kData / "keymove.wav"));
  EXPECT_GT(hover, 0.02);
  EXPECT_LT(hover, 0.2);
  const double key = WavSeconds(ReadAll(kData / "keydown.wav"));
  EXPECT_GT(key, 0.01);
  EXPECT_LT(key, 0.2);
  const std::string music = ReadAll(kData / "BGM.mp3");
  ASSERT_GT(music.size(), 1000u);
  EXPECT_LT(music.size(), 500u * 1024);
  const bool tagged = music.compare(0, 3, "ID3") == 0;
  const bool frameSync =
      static_cast<uint8_t>(music[0]) == 0xFF && (static_cast<uint8_t>(music[1]) & 0xE0) == 0xE0;
  EXPECT_TRUE(tagged || frameSync) << "an MP3 stream";
}

}  // namespace
