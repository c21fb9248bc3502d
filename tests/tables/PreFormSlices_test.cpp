// Long regions are written in slices as their lines arrive, so that a region holds a bounded
// number of lines however long it is; the slices after the first follow the first one's
// verdict and columns.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not freed (its runtime has it; its
// header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "analysis/PreHTML.h"
#include "rtf/RTFFile.h"
#include "support/ContextFixture.h"
#include "support/TestFiles.h"
#include "tables/PreForm.h"

namespace {

// Bytes the process has allocated and not freed, as its allocator counts them.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// Occurrences of what in text.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

class PreFormSlicesTest : public ContextFixture {
 protected:
  struct Written {
    std::string rtf;
    std::size_t peakBytes = 0;  // the most bytes the region held above what it started with
    int mostLinesHeld = 0;
  };

  // Writes a region of lines (each made by line(i)) through a writer to a file, as a
  // conversion does: every line added, then the region processed.
  template <typename Line>
  Written WriteRegion(int lines, Line&& line) {
    const std::string path = TempPath("slices", "region.rtf");
    Written result;
    {
      RTFFile writer(ctx);
      EXPECT_TRUE(writer.OpenForWrite(path.c_str(), 0, 0));
      PreForm region(&writer, &fc, nullptr, nullptr);
      PreHTML input;
      const std::size_t base = LiveHeapBytes();
      std::string text;
      for (int i = 0; i < lines; ++i) {
        text = line(i);
        input.SetText(text.c_str());
        input.SetEndPosition(fc, TextPosition(i + 1, 1));
        region.AddLine(&input);
        result.mostLinesHeld = std::max(result.mostLinesHeld, region.GetLineCount());
        if (i % 64 == 0)
          result.peakBytes = std::max(result.peakBytes, LiveHeapBytes() - std::min(base, LiveHeapBytes()));
      }
      region.Process(0);
      writer.Close();
    }
    result.rtf = ReadBytes(path);
    std::filesystem::remove(path);
    return result;
  }
};

std::string TableLine(int i) {
  return "Line   of   text   number   " + std::to_string(i % 10) + "   in   little   endian";
}

// The region path's memory does not grow with the region: a region sixteen times as long
// holds no more lines and about as many bytes, and every line arrives.
TEST_F(PreFormSlicesTest, MemoryDoesNotGrowWithTheRegion) {
  const int n = 3 * PreForm::kSliceLines;
  const Written small = WriteRegion(n, TableLine);
  const Written large = WriteRegion(16 * n, TableLine);
  EXPECT_LE(small.mostLinesHeld, 2 * PreForm::kSliceLines);
  EXPECT_LE(large.mostLinesHeld, 2 * PreForm::kSliceLines);
  std::cout << "[ memory   ] " << n << " lines: " << small.peakBytes << " bytes, " << 16 * n
            << " lines: " << large.peakBytes << " bytes\n";
  EXPECT_LT(large.peakBytes, small.peakBytes + small.peakBytes / 2);
  EXPECT_EQ(Count(small.rtf, "{\\row }"), static_cast<std::size_t>(n));
  EXPECT_EQ(Count(large.rtf, "{\\row }"), static_cast<std::size_t>(16 * n));
}

// The cell boundaries of the rows of rtf from..to, each once.
std::set<std::string> Boundaries(const std::string& rtf, std::size_t from, std::size_t to) {
  std::set<std::string> found;
  for (std::size_t at = rtf.find("\\cellx", from); at < to; at = rtf.find("\\cellx", at + 1)) {
    const std::size_t end = rtf.find('\n', at);
    found.insert(rtf.substr(at, end - at));
    at = end;
  }
  return found;
}

// The slices after the first are tables of the first one's columns: their rows have the
// cell boundaries the first slice's rows have, even where a cell is wider than any before.
TEST_F(PreFormSlicesTest, LaterSlicesKeepTheColumnsOfTheFirst) {
  const int n = 5 * PreForm::kSliceLines / 2;
  const Written written = WriteRegion(n, [](int i) {
    return i == n - 3 ? "alpha   " + std::to_string(i) + "   a much longer cell than any before"
                      : "alpha   " + std::to_string(i) + "   beta";
  });
  const std::string& rtf = written.rtf;
  EXPECT_EQ(Count(rtf, "{\\row }"), static_cast<std::size_t>(n));
  std::size_t firstSliceEnd = 0;
  for (int row = 0; row < PreForm::kSliceLines; ++row)
    firstSliceEnd = rtf.find("{\\row }", firstSliceEnd) + 1;
  const std::set<std::string> first = Boundaries(rtf, 0, firstSliceEnd);
  const std::set<std::string> later = Boundaries(rtf, firstSliceEnd, rtf.size());
  EXPECT_FALSE(later.empty());
  for (const std::string& boundaries : later)
    EXPECT_EQ(first.count(boundaries), 1u) << boundaries;
  EXPECT_NE(rtf.find("a much longer cell than any before"), std::string::npos);
  EXPECT_NE(rtf.find("{" + std::to_string(n - 1) + "}"), std::string::npos);
}

// Comma-delimited input is one region: its later slices keep the first slice's columns, and a
// line with more fields than those keeps the rest in its last cell.
TEST_F(PreFormSlicesTest, DelimitedSlicesKeepEveryField) {
  ctx.CommaDelimitedInput = 1;
  const int n = 3 * PreForm::kSliceLines;
  const Written written = WriteRegion(n, [](int i) {
    return i == n - 2 ? std::string("first,second,third field,fourth field")
                      : "name" + std::to_string(i) + ",value" + std::to_string(i);
  });
  EXPECT_EQ(Count(written.rtf, "{\\row }"), static_cast<std::size_t>(n));
  EXPECT_NE(written.rtf.find("name0"), std::string::npos);
  EXPECT_NE(written.rtf.find("value" + std::to_string(n - 1)), std::string::npos);
  const std::size_t second = written.rtf.find("second");
  ASSERT_NE(second, std::string::npos);
  const std::size_t third = written.rtf.find("third field", second);
  EXPECT_NE(third, std::string::npos);
  EXPECT_NE(written.rtf.find("fourth field", third), std::string::npos);
}

// A region that is no table (one long word a line) is written as its first slice was, slice
// after slice, with every line.
TEST_F(PreFormSlicesTest, TextSlicesAreWrittenLikeTheFirst) {
  const int n = 5 * PreForm::kSliceLines;
  const Written written = WriteRegion(n, [](int i) { return "word" + std::to_string(i); });
  EXPECT_EQ(Count(written.rtf, "\\cell"), 0u);
  for (const int i : {0, PreForm::kSliceLines, 2 * PreForm::kSliceLines + 1, n - 1})
    EXPECT_NE(written.rtf.find("word" + std::to_string(i) + "\\par"), std::string::npos) << i;
  EXPECT_EQ(Count(written.rtf, "\\par"), Count(written.rtf, "\\pard") + static_cast<std::size_t>(n));
}

}  // namespace
