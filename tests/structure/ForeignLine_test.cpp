// One line that does not fit a document never changes how the whole document is read: every
// labelled document (corpus labelled/, labelled-2/ and manpages/) is converted as it is and
// again with one foreign line added, and the copy keeps its headings. The headings are read
// from the writer's own decisions (tests/support/DecisionDump.h), so no word processor is
// needed: a labelled line of a form the detectors look for is found when the line the writer
// receives for it is a heading.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "structure/LabelledEvaluation.h"
#include "support/DecisionDump.h"
#include "support/TestFiles.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

// A line added to a document, and where: at the top, or as a paragraph of its own at the
// blank line nearest the middle of the document.
struct ForeignLine {
  const char* name;
  const char* text;
  bool atTop;
};

constexpr ForeignLine kForeignLines[] = {
    {"running header", "FROB(1)\t\t\t User Commands\t\t\t FROB(1)", true},
    {"table row", "  alpha      12.5      0x1F      enabled", false},
    {"another script", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80 \xD1\x81\xD1\x82"
                       "\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8 \xD0\xBD\xD0\xB0 \xD0\xB4\xD1\x80"
                       "\xD1\x83\xD0\xB3\xD0\xBE\xD0\xBC \xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA"
                       "\xD0\xB5.",
     false},
};

// The recall may fall by this much with the line added.
constexpr double kRecallSlack = 0.02;

// The text with the line added, and the number of the first original line that moved down by
// one (every line from it on is one further).
struct Altered {
  std::string text;
  int movedFrom = 1;
};

Altered WithForeignLine(std::string_view text, const ForeignLine& foreign) {
  const std::vector<std::string_view> lines = TextLines(text);
  const bool crlf = text.find("\r\n") != std::string_view::npos;
  const std::string end = crlf ? "\r\n" : "\n";
  if (foreign.atTop)
    return {std::string(foreign.text) + end + end + std::string(text), 1};
  // The blank line nearest the middle, searching down and then up.
  const std::size_t middle = lines.size() / 2;
  std::size_t blank = lines.size();
  for (std::size_t i = middle; i < lines.size() && blank == lines.size(); ++i)
    if (WithoutEndBlanks(lines[i]).empty())
      blank = i;
  for (std::size_t i = middle; i-- > 0 && blank == lines.size();)
    if (WithoutEndBlanks(lines[i]).empty())
      blank = i;
  if (blank == lines.size())
    blank = lines.empty() ? 0 : lines.size() - 1;
  // The foreign line and a blank line after the blank line found.
  std::size_t offset = 0;
  for (std::size_t i = 0; i <= blank && i < lines.size(); ++i)
    offset = static_cast<std::size_t>(lines[i].data() - text.data()) + lines[i].size() + 1;
  offset = std::min(offset, text.size());
  Altered altered;
  altered.text = std::string(text.substr(0, offset)) + foreign.text + end + end +
                 std::string(text.substr(offset));
  altered.movedFrom = static_cast<int>(blank) + 2;
  return altered;
}

// Whether a label counts with the foreign line added: it has a form the detectors look for,
// other than the title's alone when the line goes on top (the title form is the document's
// first line of text, which a line above it makes it no longer).
bool Counts(const Label& label, const ForeignLine& foreign) {
  return label.forms != 0 && !(foreign.atTop && label.forms == kTitleForm);
}

// The labels counted whose lines the writer received as headings, the line of each label
// moved down by shift from line movedFrom on.
int FoundLabels(const std::vector<Label>& labels, const ForeignLine& foreign,
                const DocumentDecisions& decisions, int movedFrom, int shift) {
  int found = 0;
  for (const Label& label : labels) {
    if (!Counts(label, foreign))
      continue;
    const int line = label.line >= movedFrom ? label.line + shift : label.line;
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

void KeepsHeadingsWithAForeignLine(const std::string& set) {
  const fs::path docs = kCorpus / set / "docs";
  if (!fs::is_directory(docs))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(docs))
    if (entry.path().extension() == ".txt")
      inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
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
    bool converted = false;
    for (const ForeignLine& foreign : kForeignLines) {
      int counted = 0;
      for (const Label& label : file.labels)
        counted += Counts(label, foreign) ? 1 : 0;
      if (counted == 0)
        continue;
      if (!converted)
        ConvertText(text, folder.path, name, own);
      converted = true;
      const double ownRecall =
          static_cast<double>(FoundLabels(file.labels, foreign, own, 1, 0)) / counted;
      const Altered altered = WithForeignLine(text, foreign);
      DocumentDecisions decisions;
      ConvertText(altered.text, folder.path, name + "-foreign", decisions);
      const double recall =
          static_cast<double>(
              FoundLabels(file.labels, foreign, decisions, altered.movedFrom, 2)) /
          counted;
      EXPECT_GE(recall, ownRecall - kRecallSlack)
          << "with a " << foreign.name << " added at line " << altered.movedFrom
          << ": recall " << recall << ", own " << ownRecall << "\n"
          << DumpLineDecisions(decisions).substr(0, 3000);
    }
  }
}

}  // namespace

TEST(ForeignLine, LabelledDocumentsKeepTheirHeadings) { KeepsHeadingsWithAForeignLine("labelled"); }

TEST(ForeignLine, SecondLabelledSetKeepsItsHeadings) {
  KeepsHeadingsWithAForeignLine("labelled-2");
}

TEST(ForeignLine, ManualPagesKeepTheirHeadings) { KeepsHeadingsWithAForeignLine("manpages"); }
