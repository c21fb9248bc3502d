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
//
// The labelled documents (corpus labelled/, labelled-2/, labelled-3/, labelled-4/ and
// manpages/, each docs/*.txt with its headings labelled in labels/*.tsv: by hand, or for a
// manual page from its own source) are measured against their labels (see LabelledEvaluation.h). Each heading
// paragraph is placed at the input line it begins at, by finding its words in the input in
// order, and a label is found when a heading paragraph begins at its line. The columns:
//   labels   headings labelled
//   kinds    of them, of a form the program's detectors look for: the title on the first line
//            that is not blank, underlined, numbered ("2", "2.1", "2.1.3.", "A.1", "Chapter 3")
//            or capitalised (terminal escape sequences are no text)
//   found    of those, found; recall = found / kinds
//   heads    heading paragraphs; true: beginning at a labelled line (of any form); false: the
//            rest, unpl of which were not found in the input at all; prec = true / heads
//   found    labels of any form found; @levl of them at their level; levels = @levl / found
//   off      the document's level offset: output level minus label level for most of its
//            found headings. The program's levels start at the top of what it takes for the
//            outline (a numbered "1." section is Heading 1, as the RFC evaluation expects,
//            while the labels give the title level 1 and top sections level 2; sections
//            underlined under a title underlined with "=" come out a level deeper), so a
//            heading is at its level when it is its label's level plus the offset, and the
//            title at the top when it stands no deeper than the top sections.
// Pooled figures sum over all documents, medians take each document with something to
// measure. The test prints the targets beside the floors it holds the figures to;
// KELVANE_STRUCTURE_DETAIL adds each document's first missing labels, labels at another
// level and false heading paragraphs (with the input line they begin at);
// KELVANE_STRUCTURE_MANPAGES names a folder of another sample of manual pages (docs/ and
// labels/, as the corpus's manpages/make.py makes them) to judge in place of manpages/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "structure/LabelledEvaluation.h"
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


// The figures of the labelled documents that targets are set on.
enum class LabelledFigure {
  RecallMedian,     // labels of the detectors' forms found, median over documents with such labels
  RecallPooled,     // the same over all labels of all documents
  PrecisionMedian,  // heading paragraphs at a labelled line, median over documents with headings
  PrecisionPooled,  // the same over all heading paragraphs of all documents
  LevelsMedian,     // found labels at their level, median over documents with found labels
  LevelsPooled,     // the same over all found labels of all documents
  WithoutHeadings,  // documents with labels of the detectors' forms and no heading paragraph
  AllLabelsPooled,  // labels of every form found, over all labels of all documents
};

// A target for a figure and the floors the test holds it to in each labelled set. The floors
// are a ratchet: what the detectors reach today, raised as they improve; the target is where
// they are to go, the same for every set.
struct LabelledTarget {
  const char* name;
  LabelledFigure figure;
  bool atLeast;  // the figure must reach the floor; otherwise stay at or below it
  double target;
  double floor;   // labelled/
  double floor2;  // labelled-2/
  double floor3;  // manpages/
  double floor4;  // labelled-3/
  double floor5;  // labelled-4/
  // The figure is held in the manual pages alone, whose labels (sections and subsections) are
  // every one of a form that their pages set; the other sets label forms the detectors do not
  // look for.
  bool manualPagesOnly;
};

// Which floors a labelled set is held to.
enum class LabelledSet { First, Second, ManualPages, Third, Fourth };

// labelled-3/ meets its targets; the one label of the detectors' forms it misses is a German
// history's date heading wrapped in its number ("4.13.8. Mai 2004: ..."). Its floors hold what
// it reaches. labelled-4/ misses the title of a TeX paper saved by pdftotext and one section
// whose text starts under a row of formula marks, the topics of a grammar marked by a dash and
// the Markdown headings of a Korean FAQ; its floors hold what it reaches.
constexpr LabelledTarget kLabelledTargets[] = {
    {"recall of the detectors' forms, median", LabelledFigure::RecallMedian, true, 0.95, 0.95,
     0.99, 0.99, 0.99, 0.99, false},
    {"recall of the detectors' forms, pooled", LabelledFigure::RecallPooled, true, 0.95, 0.95,
     0.98, 0.99, 0.99, 0.96, false},
    {"precision over all labels, median", LabelledFigure::PrecisionMedian, true, 0.95, 0.95,
     0.95, 0.99, 0.99, 0.99, false},
    {"precision over all labels, pooled", LabelledFigure::PrecisionPooled, true, 0.95, 0.95,
     0.99, 0.99, 0.99, 0.99, false},
    {"levels of found labels, median", LabelledFigure::LevelsMedian, true, 0.95, 0.95, 0.95,
     0.99, 0.99, 0.99, false},
    {"levels of found labels, pooled", LabelledFigure::LevelsPooled, true, 0.95, 0.99, 0.99,
     0.97, 0.99, 0.99, false},
    {"documents without a heading paragraph", LabelledFigure::WithoutHeadings, false, 0, 0, 0,
     0, 0, 0, false},
    {"recall of all labels, pooled", LabelledFigure::AllLabelsPooled, true, 0.95, 0, 0, 0.98, 0,
     0, true},
};

double FloorOf(const LabelledTarget& target, LabelledSet set) {
  switch (set) {
    case LabelledSet::First:
      return target.floor;
    case LabelledSet::Second:
      return target.floor2;
    case LabelledSet::ManualPages:
      return target.floor3;
    case LabelledSet::Third:
      return target.floor4;
    case LabelledSet::Fourth:
      return target.floor5;
  }
  return target.floor;
}

std::optional<double> Share(int part, int whole) {
  if (whole == 0)
    return std::nullopt;
  return static_cast<double>(part) / whole;
}

double Median(std::vector<double> values) {
  if (values.empty())
    return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string ShareText(std::optional<double> share) {
  char text[16];
  if (!share)
    return "    -";
  std::snprintf(text, sizeof text, "%5.3f", *share);
  return text;
}

std::string LabelledRow(const std::string& name, const LabelledScore& s) {
  char row[240];
  std::snprintf(row, sizeof row, "%-24s %6d %5d %5d %s %5d %5d %5d %4d %s %5d %5d %s %+3d",
                name.c_str(), s.labels, s.formLabels, s.formFound,
                ShareText(Share(s.formFound, s.formLabels)).c_str(), s.headingParagraphs,
                s.trueHeadings, s.headingParagraphs - s.trueHeadings, s.unplaced,
                ShareText(Share(s.trueHeadings, s.headingParagraphs)).c_str(), s.found,
                s.atLevel, ShareText(Share(s.atLevel, s.found)).c_str(), s.levelOffset);
  return row;
}

void PrintLabelledDetail(const std::string& name, const std::vector<Label>& labels,
                         const LabelledScore& score) {
  std::cout << "== " << name << ": " << labels.size() << " labels\n";
  for (const std::string& text : score.missingTexts)
    std::cout << "  missing " << text << "\n";
  for (const std::string& text : score.wrongLevelTexts)
    std::cout << "  level   " << text << "\n";
  for (const std::string& text : score.falseTexts)
    std::cout << "  false   " << text << "\n";
}

// The figures over the documents scored, printed as a table with the pooled and median rows.
std::vector<double> LabelledFigures(const std::vector<Converted>& documents,
                                    const std::vector<LabelledScore>& scores) {
  std::cout << "document                 labels kinds found recall heads  true false unpl  "
               "prec found @levl levels off\n";
  LabelledScore total;
  std::vector<double> recalls;
  std::vector<double> precisions;
  std::vector<double> levels;
  int withoutHeadings = 0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const LabelledScore& s = scores[i];
    std::cout << LabelledRow(documents[i].input.stem().string(), s) << "\n";
    total.labels += s.labels;
    total.formLabels += s.formLabels;
    total.formFound += s.formFound;
    total.found += s.found;
    total.atLevel += s.atLevel;
    total.headingParagraphs += s.headingParagraphs;
    total.trueHeadings += s.trueHeadings;
    total.unplaced += s.unplaced;
    if (const auto recall = Share(s.formFound, s.formLabels))
      recalls.push_back(*recall);
    if (const auto precision = Share(s.trueHeadings, s.headingParagraphs))
      precisions.push_back(*precision);
    if (const auto level = Share(s.atLevel, s.found))
      levels.push_back(*level);
    if (s.formLabels > 0 && s.headingParagraphs == 0)
      ++withoutHeadings;
  }
  total.levelOffset = 0;
  std::cout << LabelledRow("pooled", total) << "\n";
  char median[200];
  std::snprintf(median, sizeof median, "%-24s %24s %5.3f %23s %5.3f %11s %5.3f\n", "median", "",
                Median(recalls), "", Median(precisions), "", Median(levels));
  std::cout << median;
  std::vector<double> figures(std::size(kLabelledTargets));
  for (std::size_t t = 0; t < figures.size(); ++t) {
    switch (kLabelledTargets[t].figure) {
      case LabelledFigure::RecallMedian:
        figures[t] = Median(recalls);
        break;
      case LabelledFigure::RecallPooled:
        figures[t] = Share(total.formFound, total.formLabels).value_or(0.0);
        break;
      case LabelledFigure::PrecisionMedian:
        figures[t] = Median(precisions);
        break;
      case LabelledFigure::PrecisionPooled:
        figures[t] = Share(total.trueHeadings, total.headingParagraphs).value_or(0.0);
        break;
      case LabelledFigure::LevelsMedian:
        figures[t] = Median(levels);
        break;
      case LabelledFigure::LevelsPooled:
        figures[t] = Share(total.atLevel, total.found).value_or(0.0);
        break;
      case LabelledFigure::WithoutHeadings:
        figures[t] = withoutHeadings;
        break;
      case LabelledFigure::AllLabelsPooled:
        figures[t] = Share(total.found, total.labels).value_or(0.0);
        break;
    }
  }
  return figures;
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

// The labelled documents (NEWS files, release notes, FAQs, manuals, READMEs, specifications)
// convert with default settings into RTF whose heading paragraphs, as LibreOffice reads them,
// are the headings their labels name: found where they take a form the program looks for,
// with few other paragraphs taken for headings, at the levels of the document's outline.
// Converts the labelled documents of one set, scores them and holds each figure to the set's
// floor (which: the set whose floors apply).
static void EvaluateLabelledSet(const std::string& set, LabelledSet which) {
  fs::path folder = kCorpus / set;
  // Another sample of manual pages (made by the corpus's make.py) in place of the corpus's:
  // the floors are the corpus set's, so only the count of documents without headings holds.
  bool sample = false;
  if (const char* other = std::getenv("KELVANE_STRUCTURE_MANPAGES");
      which == LabelledSet::ManualPages && other != nullptr && *other != '\0') {
    folder = other;
    sample = true;
  }
  if (!fs::is_directory(folder / "docs"))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  const std::vector<fs::path> inputs = CorpusDocuments(folder / "docs");
  if (inputs.empty())
    GTEST_SKIP() << "no labelled document is chosen";
  REQUIRE_SOFFICE(soffice);
  TempFolder dir("structure-" + set);
  const std::vector<Converted> documents = ConvertAndReadBack(inputs, dir, soffice);
  ASSERT_EQ(documents.size(), inputs.size());

  const bool detail = EnvironmentSet("KELVANE_STRUCTURE_DETAIL");
  std::vector<LabelledScore> scores;
  for (const Converted& document : documents) {
    const std::string name = document.input.stem().string();
    const std::string text = ReadBytes(document.input.string());
    const LabelFile file =
        ReadLabels(ReadBytes((folder / "labels" / (name + ".tsv")).string()), text);
    EXPECT_TRUE(file.error.empty()) << name << ".tsv: " << file.error;
    scores.push_back(
        ScoreLabelled(file.labels, document.output, PlaceParagraphs(text, document.output)));
    if (detail)
      PrintLabelledDetail(name, file.labels, scores.back());
  }
  const std::vector<double> figures = LabelledFigures(documents, scores);

  // The floors hold over the whole set; over the documents of KELVANE_STRUCTURE_DOCUMENTS (or
  // another sample) only the count of documents without headings is checked.
  const bool whole = std::getenv("KELVANE_STRUCTURE_DOCUMENTS") == nullptr && !sample;
  const bool check = !EnvironmentSet("KELVANE_STRUCTURE_REPORT_ONLY");
  std::cout << "figure                                   target   floor   today\n";
  for (std::size_t t = 0; t < figures.size(); ++t) {
    const LabelledTarget& target = kLabelledTargets[t];
    if (target.manualPagesOnly && which != LabelledSet::ManualPages)
      continue;
    const char* sign = target.atLeast ? ">=" : "<=";
    const double floor = FloorOf(target, which);
    char line[200];
    std::snprintf(line, sizeof line, "%-40s %s%5.2f %s%5.2f  %6.3f%s\n", target.name, sign,
                  target.target, sign, floor, figures[t],
                  (target.atLeast ? figures[t] >= target.target : figures[t] <= target.target)
                      ? ""
                      : "  (target not met)");
    std::cout << line;
    if (!check || (!whole && target.figure != LabelledFigure::WithoutHeadings))
      continue;
    // A figure a little above its floor by rounding is at the floor.
    const double slack = 0.0005;
    EXPECT_TRUE(target.atLeast ? figures[t] >= floor - slack : figures[t] <= floor + slack)
        << set << ": " << target.name << " " << figures[t] << ", floor " << sign << " " << floor
        << " (target " << sign << " " << target.target << ")";
  }
  std::cout << std::flush;
}

TEST(CorpusStructure, LabelledDocumentsKeepTheirHeadings) {
  EvaluateLabelledSet("labelled", LabelledSet::First);
}

// The second labelled set: FAQs with grouped contents lists, guides with five-level numbers,
// protocol specifications with encoding blocks, a tutorial with lesson titles under a rule.
TEST(CorpusStructure, SecondLabelledSetKeepsItsHeadings) {
  EvaluateLabelledSet("labelled-2", LabelledSet::Second);
}

// The fourth labelled set, labelled before any was converted: a README with its title in a box
// of asterisks, a whole texinfo manual as info text, a TeX paper as pdftotext text, a Latin-1
// ChangeLog, a Spanish tutorial, an EBNF grammar with banner lines, a tutorial stored as a
// mailbox, a Korean Markdown FAQ, a Markdown README, manual pages 120 columns wide and from
// mandoc, reStructuredText with four adornments, a commented sample configuration, a pydoc page.
TEST(CorpusStructure, FourthLabelledSetKeepsItsHeadings) {
  EvaluateLabelledSet("labelled-4", LabelledSet::Fourth);
}

// The third labelled set, labelled before any was converted: info manuals, a manual page and a
// Perl module's documentation saved as text, a German history, a changelog, a HOWTO written as
// a mail, a licence with centred headings, FAQs of several kinds, a 1991 protocol
// specification, an Org README.
TEST(CorpusStructure, ThirdLabelledSetKeepsItsHeadings) {
  EvaluateLabelledSet("labelled-3", LabelledSet::Third);
}

// Manual pages saved as text, labelled from their own source: the sections in capitals at the
// margin are the first level, the subsections set in below them the second; the running
// header and footer lines are no headings.
TEST(CorpusStructure, ManualPagesKeepTheirHeadings) {
  EvaluateLabelledSet("manpages", LabelledSet::ManualPages);
}
