// A line of tens of megabytes converts as a user runs it: every word arrives whole, and the
// memory the conversion holds does not grow with the line. kvlcons_counting is kvlcons with
// an allocator that counts the bytes held, so the bound is checked on counted bytes, in every
// build type, not on the clock or on the resident size that the sanitizers inflate.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/CountingRun.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

namespace {

const std::vector<std::string> kWords = {"iota", "kappa", "lambda", "omicron"};

// A document whose second line holds the words, in turn, over about bytes bytes.
std::string HugeLineDocument(std::size_t bytes) {
  std::string unit;
  for (const std::string& word : kWords) unit += word + " ";
  std::string line;
  line.reserve(bytes + unit.size());
  while (line.size() < bytes) line += unit;
  return "The first line.\n" + line + "\nThe last line.\n";
}

std::size_t Occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    ++count;
  return count;
}

}  // namespace

TEST(HugeLine, WordsArriveWholeAndMemoryDoesNotGrowWithTheLine) {
  TempFolder dir("hugeline");
  // A line of 4 MB, and ten times that line, which must not need more memory.
  constexpr std::size_t kOnce = std::size_t{4} << 20;
  long long peaks[2] = {};
  for (const int times : {1, 10}) {
    SCOPED_TRACE(times);
    const std::string input = dir.File("line" + std::to_string(times) + ".txt");
    const std::string rtf = dir.File("line" + std::to_string(times) + ".rtf");
    const std::string document = HugeLineDocument(times * kOnce);
    WriteBytes(input, document);
    const long long peak = PeakBytesConverting(KELVANE_KVLCONS_COUNTING, input, rtf);
    ASSERT_GT(peak, 0) << "kvlcons_counting failed";
    peaks[times == 1 ? 0 : 1] = peak;
    // Every word whole: a part cut inside a word would leave fewer of them.
    const std::string text = ReadBytes(rtf);
    for (const std::string& word : kWords)
      EXPECT_EQ(Occurrences(text, word), Occurrences(document, word)) << word;
  }
  EXPECT_LE(peaks[0], 32LL << 20) << "bytes held converting a line of " << kOnce << " bytes";
  EXPECT_LE(peaks[1] * 10, peaks[0] * 13) << "at 1x: " << peaks[0] << ", at 10x: " << peaks[1];
}
