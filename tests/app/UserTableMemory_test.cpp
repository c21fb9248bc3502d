// A user-tagged table is held whole until its end directive, so what each of its rows costs
// decides how large a table a conversion can take. kvlcons_counting counts the bytes held, so
// the cost of a row is read from two runs far apart in size, in every build type.

#include <gtest/gtest.h>

#include <string>

#include "support/CountingRun.h"
#include "support/TestFiles.h"

namespace {

// A user table of `rows` rows of two cells of one short line each, between two paragraphs.
std::string UserTableDocument(int rows) {
  std::string document = "Before the table.\n\n$_$_BEGIN_USER_TABLE\n";
  for (int i = 0; i < rows; ++i) {
    document += "$_$_NEW_ROW\n$_$_NEW_CELL\nLine of text number " + std::to_string(i) +
                "\n$_$_NEW_CELL\nin little endian\n";
  }
  return document + "$_$_END_USER_TABLE\n\nAfter the table.\n";
}

}  // namespace

TEST(UserTableMemory, RowsAreHeldAtABoundedCostEach) {
  TempFolder dir("usertable-memory");
  constexpr int kRows = 500;
  long long peaks[2] = {};
  for (const int times : {1, 16}) {
    SCOPED_TRACE(times);
    const std::string input = dir.File("table" + std::to_string(times) + ".txt");
    const std::string rtf = dir.File("table" + std::to_string(times) + ".rtf");
    WriteBytes(input, UserTableDocument(times * kRows));
    const long long peak = PeakBytesConverting(KELVANE_KVLCONS_COUNTING, input, rtf);
    ASSERT_GT(peak, 0) << "kvlcons_counting failed";
    peaks[times == 1 ? 0 : 1] = peak;
    EXPECT_NE(ReadBytes(rtf).find("Line of text number " + std::to_string(times * kRows - 1)),
              std::string::npos);
  }
  // A row is five lines of about 70 bytes of text in all, held as five lines of the region and
  // two cells of the table. Those records cost about 10,300 bytes while each of their texts
  // carried its buffer inside the record, and about 7,700 with the texts read once or mostly
  // empty held at their own size.
  const long long perRow = (peaks[1] - peaks[0]) / (15 * kRows);
  EXPECT_LE(perRow, 8500) << "at " << kRows << " rows: " << peaks[0] << ", at " << 16 * kRows
                          << ": " << peaks[1];
}
