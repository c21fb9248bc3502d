// Every real document converts into an RTF that a reader takes whole: one balanced group with
// nothing after it, no control bytes in its text, and every word of the input in the text
// LibreOffice reads, in order. Its run exits 0 and says each thing once: no PROGRAM ERROR, no
// brace repair, no line of its messages twice in a row.
//
// The folders are those of the shared corpus; KELVANE_WORDS_FOLDERS (folders separated by
// ':') checks others instead, such as the plain texts of /usr/share/doc.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/CorpusConversion.h"
#include "support/DocumentWords.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

// Documents of the corpus that the program refuses: none. A document that stops converting
// raises the count and fails the check.
constexpr std::size_t kMostUnconverted = 0;

// The first line of output that comes twice in a row; empty when none does.
std::string RepeatedLine(const std::string& output) {
  std::string_view previous;
  bool first = true;
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = std::min(output.find('\n', start), output.size());
    const std::string_view line(output.data() + start, end - start);
    if (!first && line == previous)
      return std::string(line);
    previous = line;
    first = false;
    start = end + 1;
  }
  return {};
}

struct DocumentFigures {
  std::string name;
  std::size_t words = 0;
  std::size_t missing = 0;
};

}  // namespace

TEST(CorpusWords, EveryWordOfEveryDocumentArrivesInOrder) {
  const std::vector<fs::path> folders = CorpusFoldersToCheck(kCorpus, "KELVANE_WORDS_FOLDERS");
  if (folders.empty())
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  REQUIRE_SOFFICE(soffice);
  TempFolder dir("corpus_words");

  std::vector<DocumentFigures> figures;
  std::size_t documents = 0;
  std::size_t unconverted = 0;
  for (std::size_t f = 0; f < folders.size(); ++f) {
    SCOPED_TRACE(folders[f].string());
    // Each folder converts into a folder of its own: two folders may hold the same name.
    const std::vector<ConvertedDocument> converted =
        ConvertCorpusFolder(soffice, kCorpus, folders[f], dir.path / std::to_string(f));
    unconverted += ReportUnconverted(converted);
    for (const ConvertedDocument& document : converted) {
      if (document.rtf.empty())
        continue;
      ++documents;
      EXPECT_EQ(document.messages.find("PROGRAM ERROR"), std::string::npos)
          << document.name << ": " << document.messages.substr(0, 4000);
      EXPECT_EQ(document.messages.find("close braces"), std::string::npos)
          << document.name << ": " << document.messages.substr(0, 4000);
      EXPECT_EQ(RepeatedLine(document.messages), "") << document.name << ": a line twice in a row";
      const std::string bytes = ReadBytes(document.rtf);
      EXPECT_EQ(BraceFault(bytes), "") << document.name;
      EXPECT_EQ(ControlByteFault(bytes), "") << document.name;
      if (document.text.empty()) {
        ADD_FAILURE() << "LibreOffice could not open the RTF of " << document.name;
        continue;
      }
      const std::vector<std::string> inputWords = Words(InputText(document.input));
      const OrderResult order = WordsInOrder(inputWords, Words(ReadBytes(document.text)));
      DocumentFigures figure{document.name, inputWords.size(), inputWords.size() - order.found};
      EXPECT_EQ(figure.missing, 0u)
          << figure.name << ": " << figure.missing << " of " << figure.words
          << " words missing or out of order, the first: " << Joined(order.missing);
      figures.push_back(figure);
    }
  }
  EXPECT_LE(unconverted, kMostUnconverted) << "more documents than before do not convert";

  std::size_t words = 0;
  std::size_t missing = 0;
  std::size_t shortDocuments = 0;
  for (const DocumentFigures& document : figures) {
    words += document.words;
    missing += document.missing;
    shortDocuments += document.missing > 0 ? 1 : 0;
  }
  std::printf("%zu documents, %zu words; %zu documents lack %zu words in order; "
              "%zu documents did not convert\n",
              documents, words, shortDocuments, missing, unconverted);
}
