// The structure Kelvane finds in real documents, as a user sees it in LibreOffice: every corpus
// RFC is converted with default settings, each RTF opened in LibreOffice (headless, saved as
// flat OpenDocument text), and its heading paragraphs and contents list compared with the
// input's own.
//
// The reference (see StructureEvaluation.h): the numbered section headings at column 0 outside
// the contents list, with the depth of their number as level. The columns of the table:
//   refs     numbered section headings of the input
//   @level   of them, found as heading paragraphs at the level of their depth (the outline
//            level LibreOffice gives the paragraph; its "Heading N" style when it gives none)
//   wrong    found as heading paragraphs at another level
//   missing  not found as heading paragraphs
//   heads    heading paragraphs in the output
//   other    heading paragraphs that are no reference heading but a heading of the input all
//            the same: an unnumbered title at column 0 alone on its line ("Abstract"), a
//            numbered heading set in from the margin or centred, a centred title line, a
//            short title set in from the margin over its section's text set in further
//            ("    LISTEN STATE" over "      If active ...")
//   false    heading paragraphs that are neither: table rows, diagram lines, list items,
//            contents entries, prose
//   nooutl   heading paragraphs that LibreOffice holds without an outline level (they keep
//            their "Heading N" style but stay out of the navigator and of generated indexes)
//   toc      contents entries of the input (lines of the contents list that end in a page
//            number, and first lines of entries run over several lines)
//   own%     of them, those that begin a paragraph or a line of one, not merged into prose
// The test fails where a document misses a target of kTargets. With
// KELVANE_STRUCTURE_REPORT_ONLY set it prints the table without failing;
// KELVANE_STRUCTURE_DETAIL prints each document's reference headings, contents entries and
// heading paragraphs (R reference, O other, F false); KELVANE_STRUCTURE_DOCUMENTS
// ("rfc2616,rfc791") limits the run to those documents; KELVANE_STRUCTURE_POLICY names a
// policy file to convert with in place of the default settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "structure/StructureEvaluation.h"
#include "support/Kvlcons.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

enum class Measure { FoundAtLevel, Found, FalseHeadings, ContentsOnOwnLine, WithOutlineLevel };

// A target a document must meet. It applies to documents with at least minCount items of
// what it measures (reference headings, heading paragraphs, contents entries).
struct Target {
  const char* name;
  Measure measure;
  bool atLeast;  // the percentage must reach percent; otherwise stay below it
  int percent;
  int minCount;
};

constexpr Target kTargets[] = {
    {"numbered headings found at their level", Measure::FoundAtLevel, true, 95, 5},
    {"false headings among heading paragraphs", Measure::FalseHeadings, false, 5, 1},
    {"contents entries that begin a line", Measure::ContentsOnOwnLine, true, 100, 1},
    {"heading paragraphs with an outline level", Measure::WithOutlineLevel, true, 100, 1},
};

// The documents of general/ against their hand-written headings, found at any level: their
// authors' levels are not always plain from the text.
constexpr Target kGeneralTargets[] = {
    {"hand-written headings found", Measure::Found, true, 90, 1},
    {"false headings among heading paragraphs", Measure::FalseHeadings, false, 5, 1},
    {"contents entries that begin a line", Measure::ContentsOnOwnLine, true, 100, 1},
    {"heading paragraphs with an outline level", Measure::WithOutlineLevel, true, 100, 1},
};

// The links of a flat ODT that jump inside the document ("#name"), and how many of them name a
// bookmark the document does not hold.
struct InDocumentJumps {
  int links = 0;
  int withoutBookmark = 0;
  std::string firstWithout;
};

InDocumentJumps CountInDocumentJumps(const std::string& fodt) {
  std::set<std::string> bookmarks;
  const std::string bookmarkName = "text:name=\"";
  for (const char* element : {"<text:bookmark ", "<text:bookmark-start "}) {
    for (std::size_t at = fodt.find(element); at != std::string::npos;
         at = fodt.find(element, at + 1)) {
      const std::size_t name = fodt.find(bookmarkName, at);
      const std::size_t close = fodt.find('>', at);
      if (name == std::string::npos || name > close)
        continue;
      const std::size_t from = name + bookmarkName.size();
      bookmarks.insert(fodt.substr(from, fodt.find('"', from) - from));
    }
  }
  InDocumentJumps jumps;
  const std::string href = "xlink:href=\"#";
  for (std::size_t at = fodt.find(href); at != std::string::npos; at = fodt.find(href, at + 1)) {
    const std::size_t from = at + href.size();
    const std::string target = fodt.substr(from, fodt.find('"', from) - from);
    ++jumps.links;
    if (bookmarks.count(target) == 0 && ++jumps.withoutBookmark == 1)
      jumps.firstWithout = target;
  }
  return jumps;
}

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

double Percent(int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

// The count a target applies to and the percentage it measures.
std::pair<int, double> Measured(const StructureScore& s, Measure measure) {
  switch (measure) {
    case Measure::FoundAtLevel:
      return {s.references, Percent(s.foundAtLevel, s.references)};
    case Measure::Found:
      return {s.references, Percent(s.foundAtLevel + s.wrongLevel, s.references)};
    case Measure::FalseHeadings:
      return {s.headingParagraphs, Percent(s.falseHeadings, s.headingParagraphs)};
    case Measure::ContentsOnOwnLine:
      return {s.contentsEntries, Percent(s.contentsOnOwnLine, s.contentsEntries)};
    case Measure::WithOutlineLevel:
      return {s.headingParagraphs,
              Percent(s.headingParagraphs - s.withoutOutline, s.headingParagraphs)};
  }
  return {0, 0.0};
}

// The texts behind a measure, for the failure message.
const std::vector<std::string>& Examples(const StructureScore& s, Measure measure) {
  switch (measure) {
    case Measure::FoundAtLevel:
      return s.missingTexts.empty() ? s.wrongLevelTexts : s.missingTexts;
    case Measure::Found:
      return s.missingTexts;
    case Measure::FalseHeadings:
      return s.falseTexts;
    case Measure::ContentsOnOwnLine:
      return s.mergedContentsTexts;
    case Measure::WithOutlineLevel:
      return s.withoutOutlineTexts;
  }
  return s.falseTexts;
}

std::string Row(const std::string& name, const StructureScore& s) {
  char row[200];
  std::snprintf(row, sizeof row,
                "%-17s %5d %6d %5d %7d %5d %5d %5d %6d %5d  %5.1f%% %5.1f%% %5.1f%%",
                name.c_str(), s.references, s.foundAtLevel, s.wrongLevel, s.missing,
                s.headingParagraphs, s.otherHeadings, s.falseHeadings, s.withoutOutline,
                s.contentsEntries, Percent(s.foundAtLevel, s.references),
                Percent(s.falseHeadings, s.headingParagraphs),
                Percent(s.contentsOnOwnLine, s.contentsEntries));
  return row;
}

// The documents of a corpus folder, limited to those KELVANE_STRUCTURE_DOCUMENTS names.
std::vector<fs::path> CorpusDocuments(const fs::path& folder) {
  std::vector<std::string> only;
  if (const char* names = std::getenv("KELVANE_STRUCTURE_DOCUMENTS")) {
    std::string list = names;
    for (std::size_t from = 0; from <= list.size();) {
      const std::size_t end = std::min(list.find(',', from), list.size());
      if (end > from)
        only.push_back(list.substr(from, end - from));
      from = end + 1;
    }
  }
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".txt")
      continue;
    if (!only.empty() && std::find(only.begin(), only.end(), path.stem().string()) == only.end())
      continue;
    inputs.push_back(path);
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

void PrintDetail(const std::string& name, const InputStructure& input,
                 const std::vector<OutputParagraph>& output, const StructureScore& score) {
  std::cout << "== " << name << ": " << input.headings.size() << " reference headings\n";
  for (const ReferenceHeading& h : input.headings)
    std::cout << "  ref " << h.line << " L" << h.level << " " << h.text << "\n";
  for (const ContentsEntry& e : input.contents)
    std::cout << "  toc " << e.line << " [" << e.key << "] page [" << e.pageKey << "]\n";
  std::size_t n = 0;
  for (const OutputParagraph& p : output) {
    if (p.IsHeading())
      std::cout << "  head " << static_cast<char>(score.headingKinds[n++]) << " L" << p.Level()
                << " (style " << p.styleLevel << ", outline " << p.outlineLevel << ") "
                << p.key.substr(0, 100) << "\n";
  }
}

// A document converted with default settings and read back from LibreOffice.
struct Converted {
  fs::path input;
  InputStructure structure;
  std::string fodt;
  std::vector<OutputParagraph> output;
};

// Converts inputs into dir with kvlcons and opens each RTF in LibreOffice. Fails the test
// (and returns what it has) when a conversion leaves no file.
std::vector<Converted> ConvertAndReadBack(const std::vector<fs::path>& inputs,
                                          const TempFolder& dir, const std::string& soffice) {
  std::vector<Converted> documents;
  const char* policy = std::getenv("KELVANE_STRUCTURE_POLICY");
  const RunResult run = RunKvlconsInto(inputs, dir.path, policy != nullptr ? policy : "");
  EXPECT_EQ(run.status, 0) << run.messages;
  std::vector<std::string> rtfs;
  for (const fs::path& input : inputs) {
    rtfs.push_back(dir.File(input.stem().string() + ".rtf"));
    if (!fs::exists(rtfs.back())) {
      ADD_FAILURE() << "kvlcons wrote no " << rtfs.back();
      return documents;
    }
  }
  ConvertWithSoffice(soffice, rtfs, "fodt", dir.path.string());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::string fodt = SofficeOutput(rtfs[i], dir.path.string(), ".fodt");
    if (!fs::exists(fodt)) {
      ADD_FAILURE() << "LibreOffice could not open " << rtfs[i];
      return documents;
    }
    Converted document;
    document.input = inputs[i];
    document.structure = ReadInputStructure(ReadBytes(inputs[i].string()));
    document.fodt = ReadBytes(fodt);
    document.output = ReadOutputParagraphs(document.fodt);
    documents.push_back(std::move(document));
  }
  return documents;
}

// Prints the table of scores, one row per document and their sum.
void PrintScores(const std::vector<Converted>& documents,
                 const std::vector<StructureScore>& scores) {
  std::cout << "document           refs @level wrong missing heads other false nooutl   toc  "
               "recall  false   own%\n";
  StructureScore total;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const StructureScore& s = scores[i];
    std::cout << Row(documents[i].input.stem().string(), s) << "\n";
    total.references += s.references;
    total.foundAtLevel += s.foundAtLevel;
    total.wrongLevel += s.wrongLevel;
    total.missing += s.missing;
    total.headingParagraphs += s.headingParagraphs;
    total.otherHeadings += s.otherHeadings;
    total.falseHeadings += s.falseHeadings;
    total.withoutOutline += s.withoutOutline;
    total.contentsEntries += s.contentsEntries;
    total.contentsOnOwnLine += s.contentsOnOwnLine;
  }
  std::cout << Row("all", total) << std::endl;
}

// Fails each document that misses one of targets.
void CheckTargets(const std::vector<Converted>& documents,
                  const std::vector<StructureScore>& scores, std::span<const Target> targets) {
  for (std::size_t i = 0; i < scores.size(); ++i) {
    for (const Target& target : targets) {
      const auto [count, percent] = Measured(scores[i], target.measure);
      if (count < target.minCount)
        continue;
      const bool met = target.atLeast ? percent >= target.percent : percent < target.percent;
      std::string examples;
      for (const std::string& text : Examples(scores[i], target.measure))
        examples += "\n  " + text;
      EXPECT_TRUE(met) << documents[i].input.filename().string() << ": " << target.name << " "
                       << percent << "%, target " << (target.atLeast ? ">= " : "< ")
                       << target.percent << "%; for example:" << examples;
    }
  }
}

// A heading of a document of general/ as its author set it, written by hand: the documents
// there number few of their headings, so the evaluation's own reference finds little.
struct HandHeading {
  std::string_view document;  // file name without ".txt"
  int level;
  std::string_view text;      // as the document writes it, without its underline
};

// Per document in the order of the document; a few of each document's headings of each kind.
// The documents without a row set no heading that a kind of heading of the program
// describes: the Roman-numbered chapters and mixed-case titles of libpng-manual, the list of
// names of coreutils-thanks. The "* " outline of gzip-news is none either; its title line at
// the top is one.
constexpr HandHeading kHandHeadings[] = {
    {"gzip-news", 1, "GNU gzip NEWS"},
    {"idle-news", 1, "What's New in IDLE 3.12.0"},
    {"idle-news", 1, "What's New in IDLE 3.11.0"},
    {"idle-news", 1, "What's New in IDLE 3.10.0"},
    {"idle-news", 1, "What's New in IDLE 3.9.0 (since 3.8.0)"},
    {"idle-news", 1, "What's New in IDLE 3.8.0 (since 3.7.0)"},
    {"idle-news", 1, "What's New in IDLE 3.7.0 (since 3.6.0)"},
    {"idle-news", 1, "What's New in IDLE 3.6.0 (since 3.5.0)"},
    {"idle-news", 1, "What's New in IDLE 3.5.0?"},
    {"idle-news", 1, "What's New in IDLE 3.4.0?"},
    {"idle-news", 1, "What's New in IDLE 3.3.0?"},
    {"idle-news", 1, "What's New in IDLE 3.2.1?"},
    {"idle-news", 1, "What's New in IDLE 3.1b1?"},
    {"mail-msg16", 2, "Subject: Delivery Notification: Delivery has failed"},
    {"mail-msg16", 2, "Subject: [scr] yeah for Ians!!"},
    {"mpl-2.0", 1, "Mozilla Public License Version 2.0"},
    {"mpl-2.0", 1, "1. Definitions"},
    {"mpl-2.0", 2, "1.1. \"Contributor\""},
    {"mpl-2.0", 2, "1.2. \"Contributor Version\""},
    {"mpl-2.0", 2, "1.3. \"Contribution\""},
    {"mpl-2.0", 2, "1.4. \"Covered Software\""},
    {"mpl-2.0", 2, "1.5. \"Incompatible With Secondary Licenses\""},
    {"mpl-2.0", 2, "1.6. \"Executable Form\""},
    {"mpl-2.0", 2, "1.7. \"Larger Work\""},
    {"mpl-2.0", 2, "1.8. \"License\""},
    {"mpl-2.0", 2, "1.9. \"Licensable\""},
    {"mpl-2.0", 2, "1.10. \"Modifications\""},
    {"mpl-2.0", 2, "1.11. \"Patent Claims\" of a Contributor"},
    {"mpl-2.0", 2, "1.12. \"Secondary License\""},
    {"mpl-2.0", 2, "1.13. \"Source Code Form\""},
    {"mpl-2.0", 2, "1.14. \"You\" (or \"Your\")"},
    {"mpl-2.0", 1, "2. License Grants and Conditions"},
    {"mpl-2.0", 2, "2.1. Grants"},
    {"mpl-2.0", 1, "3. Responsibilities"},
    {"mpl-2.0", 2, "3.5. Application of Additional Terms"},
    {"mpl-2.0", 1, "5. Termination"},
    {"mpl-2.0", 1, "8. Litigation"},
    {"mpl-2.0", 1, "10. Versions of the License"},
    {"mpl-2.0", 2, "10.1. New Versions"},
    {"mpl-2.0", 1, "Exhibit A - Source Code Form License Notice"},
    {"mpl-2.0", 1, "Exhibit B - \"Incompatible With Secondary Licenses\" Notice"},
    {"pcre-readme", 1, "README file for PCRE (Perl-compatible regular expression library)"},
    {"pcre-readme", 1, "The PCRE APIs"},
    {"pcre-readme", 1, "Building PCRE on non-Unix-like systems"},
    {"pcre-readme", 1, "Using HP's ANSI C++ compiler (aCC)"},
    {"pcre-readme", 1, "Testing PCRE"},
    {"pcre-readme", 1, "File manifest"},
    {"python-license", 1, "A. HISTORY OF THE SOFTWARE"},
    {"python-license", 1, "B. TERMS AND CONDITIONS FOR ACCESSING OR OTHERWISE USING PYTHON"},
    {"python-license", 2, "PYTHON SOFTWARE FOUNDATION LICENSE VERSION 2"},
    {"python-license", 2, "BEOPEN.COM LICENSE AGREEMENT FOR PYTHON 2.0"},
    {"python-license", 2, "CNRI LICENSE AGREEMENT FOR PYTHON 1.6.1"},
    {"python-license", 2, "CWI LICENSE AGREEMENT FOR PYTHON 0.9.0 THROUGH 1.2"},
    {"python-license", 2, "ZERO-CLAUSE BSD LICENSE FOR CODE IN THE PYTHON DOCUMENTATION"},
    {"users-and-groups", 1, "Users and Groups in the Debian System"},
    {"users-and-groups", 1, "Chapter 1. Introduction"},
    {"users-and-groups", 1, "Chapter 2. Users and Groups"},
    {"xpdf-readme", 1, "Xpdf"},
    {"xpdf-readme", 2, "What is Xpdf?"},
    {"xpdf-readme", 2, "License & Distribution"},
    {"xpdf-readme", 2, "Compatibility"},
    {"xpdf-readme", 2, "Getting Xpdf"},
    {"xpdf-readme", 2, "Compiling Xpdf"},
    {"xpdf-readme", 2, "Bugs"},
    {"xpdf-readme", 2, "References"},
    {"xz-file-format", 1, "The .xz File Format"},
    {"xz-file-format", 1, "0. Preface"},
    {"xz-file-format", 2, "0.1. Notices and Acknowledgements"},
    {"xz-file-format", 1, "1. Conventions"},
    {"xz-file-format", 3, "2.1.1. Stream Header"},
    {"xz-file-format", 4, "2.1.1.1. Header Magic Bytes"},
    {"xz-file-format", 1, "3. Block"},
    {"xz-file-format", 4, "5.3.3.1. Format of the Encoded Output"},
    {"xz-file-format", 1, "7. References"},
};

// The structure of a document of general/: its hand-written headings are the reference, and
// the numbered headings the evaluation finds on its own count as heading-like.
InputStructure WithHandHeadings(InputStructure structure, std::string_view document) {
  for (const ReferenceHeading& heading : structure.headings)
    structure.headingLikeKeys.push_back(heading.key);
  structure.headings.clear();
  for (const HandHeading& hand : kHandHeadings) {
    if (hand.document != document)
      continue;
    ReferenceHeading heading;
    heading.level = hand.level;
    heading.text = std::string(hand.text);
    heading.key = Key(hand.text);
    structure.headings.push_back(heading);
  }
  return structure;
}

}  // namespace

// Every corpus RFC converts with default settings into RTF whose heading paragraphs, as
// LibreOffice reads them, are the document's numbered sections at the level of their number,
// with few other paragraphs taken for headings, and whose contents list keeps one entry per
// line.
TEST(CorpusStructure, NumberedSectionsArriveAsHeadingsAtTheirLevel) {
  if (!fs::is_directory(kCorpus / "rfc"))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  const std::vector<fs::path> inputs = CorpusDocuments(kCorpus / "rfc");
  ASSERT_FALSE(inputs.empty());
  REQUIRE_SOFFICE(soffice);
  TempFolder dir("structure");
  const std::vector<Converted> documents = ConvertAndReadBack(inputs, dir, soffice);
  ASSERT_EQ(documents.size(), inputs.size());

  const bool detail = EnvironmentSet("KELVANE_STRUCTURE_DETAIL");
  std::vector<StructureScore> scores;
  for (const Converted& document : documents) {
    // A section number in the running text is a link that jumps to its heading's bookmark.
    const InDocumentJumps jumps = CountInDocumentJumps(document.fodt);
    EXPECT_EQ(jumps.withoutBookmark, 0)
        << document.input.filename().string() << ": " << jumps.withoutBookmark << " of "
        << jumps.links << " in-document links name no bookmark, e.g. " << jumps.firstWithout;
    if (document.input.stem() == "rfc2616") {
      EXPECT_GE(jumps.links, 500) << "rfc2616's section references are not in-document links";
    }
    scores.push_back(ScoreStructure(document.structure, document.output));
    if (detail)
      PrintDetail(document.input.stem().string(), document.structure, document.output,
                  scores.back());
  }
  PrintScores(documents, scores);
  if (!EnvironmentSet("KELVANE_STRUCTURE_REPORT_ONLY"))
    CheckTargets(documents, scores, kTargets);
}

// The documents of general/ (a specification, a manual, READMEs, licences, changelogs, mail)
// convert with default settings into RTF whose heading paragraphs are the headings their
// authors set, whatever their kind (numbered, underlined, capitalised, key phrase), with few
// other paragraphs taken for headings.
TEST(CorpusStructure, GeneralDocumentsKeepTheirHeadings) {
  if (!fs::is_directory(kCorpus / "general"))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  const std::vector<fs::path> inputs = CorpusDocuments(kCorpus / "general");
  if (inputs.empty())
    GTEST_SKIP() << "no document of general/ is chosen";
  REQUIRE_SOFFICE(soffice);
  TempFolder dir("structure-general");
  std::vector<Converted> documents = ConvertAndReadBack(inputs, dir, soffice);
  ASSERT_EQ(documents.size(), inputs.size());

  const bool detail = EnvironmentSet("KELVANE_STRUCTURE_DETAIL");
  std::vector<StructureScore> scores;
  for (Converted& document : documents) {
    const std::string name = document.input.stem().string();
    document.structure = WithHandHeadings(std::move(document.structure), name);
    scores.push_back(ScoreStructure(document.structure, document.output));
    if (detail)
      PrintDetail(name, document.structure, document.output, scores.back());
  }
  PrintScores(documents, scores);
  if (!EnvironmentSet("KELVANE_STRUCTURE_REPORT_ONLY"))
    CheckTargets(documents, scores, kGeneralTargets);
}
