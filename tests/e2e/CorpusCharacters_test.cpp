// What the author typed character by character arrives: every printable character of each
// corpus document stands in the text LibreOffice reads of its RTF, in order, and every line of
// every drawing stands there as a line of its own, blanks inside kept.
//
// Both checks hold a ratchet: the program may not lose more characters, nor keep fewer
// drawings whole, than it did when the figures below were last lowered or raised. The aim is
// no character lost and at least 97 % of the drawings of rfc/ and rfc-more/ whole; as the
// program comes nearer, the figures follow it.
//
// KELVANE_WORDS_FOLDERS (folders separated by ':') checks other folders instead, against no
// ratchet.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/CorpusConversion.h"
#include "support/DocumentCharacters.h"
#include "support/Drawings.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

// The ratchet of each corpus folder: at most this many characters lost, at least this many
// drawings whole.
struct FolderRatchet {
  std::string_view folder;
  std::size_t mostLostCharacters;
  std::size_t fewestWholeDrawings;
};

constexpr FolderRatchet kRatchets[] = {
    {"rfc", 64, 31},  {"rfc-more", 2, 134}, {"misc", 0, 0},          {"general", 0, 5},
    {"faults", 0, 4}, {"faults-2", 0, 0},     {"labelled/docs", 0, 0},
};

const FolderRatchet* RatchetOf(std::string_view folder) {
  for (const FolderRatchet& ratchet : kRatchets) {
    if (ratchet.folder == folder)
      return &ratchet;
  }
  return nullptr;
}

}  // namespace

TEST(CorpusCharacters, EveryCharacterArrivesInOrder) {
  const std::vector<fs::path> folders = CorpusFoldersToCheck(kCorpus, "KELVANE_WORDS_FOLDERS");
  if (folders.empty())
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  REQUIRE_SOFFICE(soffice);
  TempFolder dir("corpus_characters");

  std::size_t totalLost = 0;
  for (std::size_t f = 0; f < folders.size(); ++f) {
    const std::string folder = CorpusFolderName(kCorpus, folders[f]);
    const std::vector<ConvertedDocument> converted =
        ConvertCorpusFolder(soffice, kCorpus, folders[f], dir.path / std::to_string(f), kReaderHtml);
    const std::size_t unconverted = ReportUnconverted(converted);
    std::size_t counted = 0;
    std::size_t lost = 0;
    std::vector<std::string> places;
    std::vector<std::string> losers;  // documents with the characters they lost
    for (const ConvertedDocument& document : converted) {
      if (document.rtf.empty())
        continue;
      if (document.text.empty()) {
        ADD_FAILURE() << "LibreOffice could not open the RTF of " << document.name;
        continue;
      }
      const CharacterFigures figures =
          CompareCharacters(ReadBytes(document.input.string()), ReadBytes(document.text));
      counted += figures.counted;
      lost += figures.lost;
      if (figures.lost > 0)
        losers.push_back(document.input.filename().string() + " " + std::to_string(figures.lost));
      for (const LostCharacter& place : figures.first) {
        if (places.size() < 12)
          places.push_back(document.input.filename().string() + ":" + std::to_string(place.line) +
                           ": " + place.context);
      }
    }
    totalLost += lost;
    std::printf("%s: %zu characters lost of %zu (%zu documents did not convert)\n",
                folder.c_str(), lost, counted, unconverted);
    std::string byDocument;
    for (const std::string& loser : losers)
      byDocument += (byDocument.empty() ? "" : ", ") + loser;
    if (!byDocument.empty())
      std::printf("  by document: %s\n", byDocument.c_str());
    for (const std::string& place : places)
      std::printf("    %s\n", place.c_str());
    if (const FolderRatchet* ratchet = RatchetOf(folder); ratchet != nullptr) {
      EXPECT_LE(lost, ratchet->mostLostCharacters)
          << folder << ": more characters lost than before; the first: " << places.front();
    }
  }
  std::printf("%zu characters lost in all (the aim: 0)\n", totalLost);
}

TEST(CorpusDrawings, EveryDrawingArrivesWhole) {
  const std::vector<fs::path> folders = CorpusFoldersToCheck(kCorpus, "KELVANE_WORDS_FOLDERS");
  if (folders.empty())
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  REQUIRE_SOFFICE(soffice);
  TempFolder dir("corpus_drawings");

  std::size_t rfcDrawings = 0;
  std::size_t rfcWhole = 0;
  for (std::size_t f = 0; f < folders.size(); ++f) {
    const std::string folder = CorpusFolderName(kCorpus, folders[f]);
    const std::vector<ConvertedDocument> converted =
        ConvertCorpusFolder(soffice, kCorpus, folders[f], dir.path / std::to_string(f));
    ReportUnconverted(converted);
    std::size_t drawings = 0;
    std::size_t whole = 0;
    std::vector<std::string> broken;
    for (const ConvertedDocument& document : converted) {
      if (document.rtf.empty())
        continue;
      if (document.text.empty()) {
        ADD_FAILURE() << "LibreOffice could not open the RTF of " << document.name;
        continue;
      }
      const DrawingFigures figures =
          CompareDrawings(ToUtf8(DecodeDocument(ReadBytes(document.input.string()))),
                          ReadBytes(document.text));
      drawings += figures.drawings;
      whole += figures.whole;
      for (const BrokenDrawing& drawing : figures.broken)
        broken.push_back(document.input.filename().string() + ":" +
                         std::to_string(drawing.firstLine) + "-" + std::to_string(drawing.lastLine) +
                         " (line " + std::to_string(drawing.lineNotFound) + " does not arrive)");
    }
    if (folder == "rfc" || folder == "rfc-more") {
      rfcDrawings += drawings;
      rfcWhole += whole;
    }
    std::printf("%s: %zu of %zu drawings whole\n", folder.c_str(), whole, drawings);
    for (const std::string& drawing : broken)
      std::printf("    broken: %s\n", drawing.c_str());
    if (const FolderRatchet* ratchet = RatchetOf(folder); ratchet != nullptr) {
      EXPECT_GE(whole, ratchet->fewestWholeDrawings)
          << folder << ": fewer drawings whole than before";
    }
  }
  if (rfcDrawings > 0)
    std::printf("rfc and rfc-more: %zu of %zu drawings whole, %.1f %% (the aim: 97 %%)\n",
                rfcWhole, rfcDrawings, 100.0 * static_cast<double>(rfcWhole) / static_cast<double>(rfcDrawings));
}
