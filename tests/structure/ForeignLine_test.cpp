// One line that does not fit a document, or one line less, never changes how the whole
// document is read: every labelled document (corpus labelled/, labelled-2/, labelled-3/,
// labelled-4/ and manpages/) is converted as it is and again with one foreign line added, with
// one line of text, its first heading's line or its running header taken out, and the copy keeps
// its other headings. The headings are read from the writer's own decisions
// (tests/support/DecisionDump.h), so no word processor is needed: a labelled line of a form the
// detectors look for is found when the line the writer receives for it is a heading.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "structure/LabelledEvaluation.h"
#include "policy/DocumentReading.h"
#include "support/DecisionDump.h"
#include "support/TestFiles.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

// A change to a document that leaves every heading but one where it was: a line added at the
// top, or as a paragraph of its own at the blank line nearest the middle of the document; a
// line of text near the middle taken out; the first heading's line taken out; the running
// header above the first text taken out, where the reading of the document found one.
enum class Change {
  AddAtTop,
  AddInMiddle,
  RemoveInMiddle,
  RemoveFirstHeading,
  RemoveRunningHeader,
};

struct Alteration {
  const char* name;
  Change change;
  const char* text;  // the line added
};

// A plain sentence of running text, as a note saved above a document is.
constexpr const char kPlainSentence[] =
    "This copy was saved from the project's pages and may be older than the one you read.";

constexpr Alteration kAlterations[] = {
    {"running header added", Change::AddAtTop,
     "FROB(1)\t\t\t User Commands\t\t\t FROB(1)"},
    {"plain sentence added at the top", Change::AddAtTop, kPlainSentence},
    {"table row added", Change::AddInMiddle, "  alpha      12.5      0x1F      enabled"},
    {"line of another script added", Change::AddInMiddle,
     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80 \xD1\x81\xD1\x82"
     "\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8 \xD0\xBD\xD0\xB0 \xD0\xB4\xD1\x80"
     "\xD1\x83\xD0\xB3\xD0\xBE\xD0\xBC \xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA"
     "\xD0\xB5."},
    {"line of text removed", Change::RemoveInMiddle, ""},
    {"first heading's line removed", Change::RemoveFirstHeading, ""},
    {"running header removed", Change::RemoveRunningHeader, ""},
};

// The recall may fall by this much with the document changed.
constexpr double kRecallSlack = 0.02;

// The documents that lose more of their headings with a change today, by set, document and
// the change's name. The test prints them and fails when one of them keeps its headings: it is then
// taken out of this table.
struct KnownLoss {
  const char* set;
  const char* document;
  const char* change;
};
constexpr std::array<KnownLoss, 0> kKnownLosses{};

bool KnownToLose(const std::string& set, const std::string& document, std::string_view change) {
  return std::any_of(kKnownLosses.begin(), kKnownLosses.end(),
                     [&](const KnownLoss& known) {
                       return set == known.set && document == known.document &&
                              change == known.change;
                     });
}

// The text changed, and where its lines went: every original line from movedFrom on moved by
// shift; the line removed (0 for none) is gone.
struct Altered {
  std::string text;
  int movedFrom = 1;
  int shift = 0;
  int removed = 0;
};

bool IsBlankLine(std::string_view line) { return WithoutEndBlanks(line).empty(); }

// The offset of the line after line index i (0-based) in text.
std::size_t After(std::string_view text, const std::vector<std::string_view>& lines,
                  std::size_t i) {
  return std::min(text.size(), static_cast<std::size_t>(lines[i].data() - text.data()) +
                                   lines[i].size() + 1);
}

// The text without its line number (1-based) line.
Altered WithoutLine(std::string_view text, const std::vector<std::string_view>& lines, int line) {
  const std::size_t i = static_cast<std::size_t>(line - 1);
  const std::size_t from = static_cast<std::size_t>(lines[i].data() - text.data());
  Altered altered;
  altered.text = std::string(text.substr(0, from)) + std::string(text.substr(After(text, lines, i)));
  altered.movedFrom = line + 1;
  altered.shift = -1;
  altered.removed = line;
  return altered;
}

// Whether a label stands within two lines of line index i (0-based).
bool NearLabel(const std::vector<Label>& labels, std::size_t i) {
  const int line = static_cast<int>(i) + 1;
  return std::any_of(labels.begin(), labels.end(),
                     [line](const Label& label) { return std::abs(label.line - line) <= 2; });
}

// The index of the blank line nearest the middle, searching down and then up; of the last
// line when there is none.
std::size_t MiddleBlank(const std::vector<std::string_view>& lines) {
  const std::size_t middle = lines.size() / 2;
  for (std::size_t i = middle; i < lines.size(); ++i)
    if (IsBlankLine(lines[i]))
      return i;
  for (std::size_t i = middle; i-- > 0;)
    if (IsBlankLine(lines[i]))
      return i;
  return lines.empty() ? 0 : lines.size() - 1;
}

// The document changed as alteration says; an empty text where the change finds no line to
// take out. runningHeader is the line of the running header the document's own reading found
// (0: none).
Altered Alter(std::string_view text, const std::vector<Label>& labels,
              const Alteration& alteration, int runningHeader) {
  const std::vector<std::string_view> lines = TextLines(text);
  const bool crlf = text.find("\r\n") != std::string_view::npos;
  const std::string end = crlf ? "\r\n" : "\n";
  switch (alteration.change) {
    case Change::AddAtTop:
      return {std::string(alteration.text) + end + end + std::string(text), 1, 2, 0};
    case Change::AddInMiddle: {
      // The added line and a blank line after the blank line found.
      const std::size_t blank = MiddleBlank(lines);
      const std::size_t offset = lines.empty() ? 0 : After(text, lines, blank);
      return {std::string(text.substr(0, offset)) + alteration.text + end + end +
                  std::string(text.substr(offset)),
              static_cast<int>(blank) + 2, 2, 0};
    }
    case Change::RemoveInMiddle:
      // A line of text near the middle, two lines or more from every heading (its underline
      // or the body that shows a title is part of the heading).
      for (std::size_t i = lines.size() / 2; i < lines.size(); ++i)
        if (!IsBlankLine(lines[i]) && !NearLabel(labels, i))
          return WithoutLine(text, lines, static_cast<int>(i) + 1);
      return {};
    case Change::RemoveFirstHeading:
      for (const Label& label : labels)
        if (label.forms != 0)
          return WithoutLine(text, lines, label.line);
      return {};
    case Change::RemoveRunningHeader:
      if (runningHeader < 1 || runningHeader > static_cast<int>(lines.size()))
        return {};
      return WithoutLine(text, lines, runningHeader);
  }
  return {};
}

// Whether a label counts with the document changed: it has a form the detectors look for, its
// line is still there, and it is not of the title's form alone when a line goes on top (the
// title form is the document's first line of text, which a line above it makes it no longer).
bool Counts(const Label& label, const Alteration& alteration, const Altered& altered) {
  return label.forms != 0 && label.line != altered.removed &&
         !(alteration.change == Change::AddAtTop && label.forms == kTitleForm);
}

// The labels counted whose lines the writer received as headings, each label's line moved as
// the change moved it.
int FoundLabels(const std::vector<Label>& labels, const Alteration& alteration,
                const Altered& altered, const DocumentDecisions& decisions, bool changed) {
  int found = 0;
  for (const Label& label : labels) {
    if (!Counts(label, alteration, altered))
      continue;
    const int line =
        changed && label.line >= altered.movedFrom ? label.line + altered.shift : label.line;
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    if (decision != nullptr && IsHeadingType(decision->type))
      ++found;
  }
  return found;
}

void ConvertText(const std::string& text, const fs::path& folder, const std::string& name,
                 DocumentDecisions& decisions) {
  const fs::path input = folder / (name + ".txt");
  WriteBytes(input.string(), text);
  ASSERT_EQ(RecordDecisions(input, folder, decisions), 1) << name;
}

void KeepsHeadingsWhenChanged(const std::string& set) {
  const fs::path docs = kCorpus / set / "docs";
  if (!fs::is_directory(docs))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  const std::vector<fs::path> inputs = LabelledDocuments(docs);
  ASSERT_FALSE(inputs.empty());
  TempFolder folder("foreign-line-" + set);
  for (const fs::path& input : inputs) {
    const std::string name = input.stem().string();
    SCOPED_TRACE(set + "/" + name);
    const std::string text = ReadBytes(input.string());
    const LabelFile file =
        ReadLabels(ReadBytes((kCorpus / set / "labels" / (name + ".tsv")).string()), text);
    ASSERT_TRUE(file.error.empty()) << file.error;
    DocumentDecisions own;
    ConvertText(text, folder.path, name, own);
    const int runningHeader = own.reading[ReadingId::RunningHeader].value;
    for (std::size_t a = 0; a < std::size(kAlterations); ++a) {
      const Alteration& alteration = kAlterations[a];
      const Altered altered = Alter(text, file.labels, alteration, runningHeader);
      if (altered.text.empty())
        continue;
      int counted = 0;
      for (const Label& label : file.labels)
        counted += Counts(label, alteration, altered) ? 1 : 0;
      if (counted == 0)
        continue;
      const double ownRecall =
          static_cast<double>(FoundLabels(file.labels, alteration, altered, own, false)) /
          counted;
      DocumentDecisions decisions;
      ConvertText(altered.text, folder.path, name + "-changed-" + std::to_string(a), decisions);
      const double recall =
          static_cast<double>(FoundLabels(file.labels, alteration, altered, decisions, true)) /
          counted;
      const bool keeps = recall >= ownRecall - kRecallSlack;
      if (KnownToLose(set, name, alteration.name)) {
        EXPECT_FALSE(keeps) << "keeps its headings with the " << alteration.name
                            << ": take it out of kKnownLosses";
        if (!keeps)
          std::printf("known loss: %s/%s with the %s: recall %.3f, own %.3f\n", set.c_str(),
                      name.c_str(), alteration.name, recall, ownRecall);
        continue;
      }
      EXPECT_TRUE(keeps) << "with the " << alteration.name << " (lines from "
                         << altered.movedFrom << " moved by " << altered.shift << "): recall "
                         << recall << ", own " << ownRecall << "\n"
                         << DumpLineDecisions(decisions).substr(0, 3000);
    }
  }
}

}  // namespace

TEST(ForeignLine, LabelledDocumentsKeepTheirHeadings) { KeepsHeadingsWhenChanged("labelled"); }

TEST(ForeignLine, SecondLabelledSetKeepsItsHeadings) {
  KeepsHeadingsWhenChanged("labelled-2");
}

TEST(ForeignLine, ThirdLabelledSetKeepsItsHeadings) {
  KeepsHeadingsWhenChanged("labelled-3");
}

TEST(ForeignLine, FourthLabelledSetKeepsItsHeadings) {
  KeepsHeadingsWhenChanged("labelled-4");
}

TEST(ForeignLine, ManualPagesKeepTheirHeadings) { KeepsHeadingsWhenChanged("manpages"); }
