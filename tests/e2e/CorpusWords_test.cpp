// Every real document converts into an RTF that a reader takes whole: one balanced group with
// nothing after it, no control bytes in its text, and every word of the input in the text
// LibreOffice reads, in order.
//
// The folders are those of the shared corpus; KELVANE_WORDS_FOLDERS (folders separated by
// ':') checks others instead, such as the plain texts of /usr/share/doc.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DocumentWords.h"
#include "support/Kvlcons.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

// The folders to check: those named by KELVANE_WORDS_FOLDERS, else the corpus's own.
std::vector<fs::path> FoldersToCheck() {
  std::vector<fs::path> folders;
  if (const char* named = std::getenv("KELVANE_WORDS_FOLDERS"); named != nullptr && *named) {
    const std::string list = named;
    std::size_t from = 0;
    while (from <= list.size()) {
      std::size_t end = list.find(':', from);
      if (end == std::string::npos)
        end = list.size();
      if (end > from)
        folders.emplace_back(list.substr(from, end - from));
      from = end + 1;
    }
    return folders;
  }
  for (const char* folder : {"rfc", "rfc-more", "misc", "general", "faults"}) {
    if (fs::is_directory(kCorpus / folder))
      folders.push_back(kCorpus / folder);
  }
  return folders;
}

std::vector<fs::path> TextFilesOf(const fs::path& folder) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

struct DocumentFigures {
  std::string name;
  std::size_t words = 0;
  std::size_t missing = 0;
};

}  // namespace

TEST(CorpusWords, EveryWordOfEveryDocumentArrivesInOrder) {
  const std::vector<fs::path> folders = FoldersToCheck();
  if (folders.empty())
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  REQUIRE_SOFFICE(soffice);
  TempFolder dir("corpus_words");

  std::vector<DocumentFigures> figures;
  std::size_t documents = 0;
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.string());
    const std::vector<fs::path> inputs = TextFilesOf(folder);
    if (inputs.empty())
      continue;
    // Each folder converts into a folder of its own: two folders may hold the same name.
    const fs::path out = dir.path / folder.filename();
    fs::create_directories(out);
    const RunResult run = RunKvlconsInto(inputs, out);
    EXPECT_EQ(run.status, 0) << run.messages.substr(0, 4000);
    EXPECT_EQ(run.messages.find("PROGRAM ERROR"), std::string::npos)
        << run.messages.substr(0, 4000);

    std::vector<std::string> rtfs;
    for (const fs::path& input : inputs) {
      const std::string rtf = (out / (input.stem().string() + ".rtf")).string();
      if (!fs::exists(rtf)) {
        ADD_FAILURE() << input << ": no RTF";
        continue;
      }
      const std::string bytes = ReadBytes(rtf);
      EXPECT_EQ(BraceFault(bytes), "") << input;
      EXPECT_EQ(ControlByteFault(bytes), "") << input;
      rtfs.push_back(rtf);
    }
    ConvertWithSoffice(soffice, rtfs, "txt:Text (encoded):UTF8", out.string());

    for (const fs::path& input : inputs) {
      const std::string txt = (out / (input.stem().string() + ".txt")).string();
      if (!fs::exists(out / (input.stem().string() + ".rtf")))
        continue;
      ++documents;
      if (!fs::exists(txt)) {
        ADD_FAILURE() << "LibreOffice could not open the RTF of " << input;
        continue;
      }
      const std::vector<std::string> inputWords = Words(InputText(input));
      const OrderResult order = WordsInOrder(inputWords, Words(ReadBytes(txt)));
      DocumentFigures document{folder.filename().string() + "/" + input.filename().string(),
                               inputWords.size(), inputWords.size() - order.found};
      EXPECT_EQ(document.missing, 0u)
          << document.name << ": " << document.missing << " of " << document.words
          << " words missing or out of order, the first: " << Joined(order.missing);
      figures.push_back(document);
    }
  }

  std::size_t words = 0;
  std::size_t missing = 0;
  std::size_t shortDocuments = 0;
  for (const DocumentFigures& document : figures) {
    words += document.words;
    missing += document.missing;
    shortDocuments += document.missing > 0 ? 1 : 0;
  }
  std::printf("%zu documents, %zu words; %zu documents lack %zu words in order\n", documents,
              words, shortDocuments, missing);
}
