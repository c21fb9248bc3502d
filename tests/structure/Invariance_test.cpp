// How a document is read does not hang on its letters' script, on the character its rules are
// drawn with, or on the width its letters take: every labelled document (corpus labelled/,
// labelled-2/, labelled-3/, labelled-4/ and manpages/) is converted as UTF-8 text and again
// changed in one of these ways, and the same lines of the two are headings, at the same levels:
//   - every Latin letter mapped one to one to a Cyrillic letter, case kept, and again to a Greek
//     one (letters inside a terminal escape sequence stay, as they are no text);
//   - every rule line of `-`, `=`, `~` or `*` (three or more, alone on its line) drawn with
//     another punctuation character, the same for each: `^`, `"`, `'`, `` ` ``;
//   - every labelled heading line written in full-width forms, as a reader of Chinese or
//     Japanese sees Latin letters (each character two columns wide, a blank an ideographic
//     blank), and the rule above or below it twice as long (here only which lines are
//     headings is compared: a level may follow a rule's length).
// The headings are read from the writer's own decisions (tests/support/DecisionDump.h). A
// document whose headings change with a change is listed in kKnownLosses; the test prints each
// known loss and fails when one keeps its headings, which is then taken out of the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "structure/LabelledEvaluation.h"
#include "support/DecisionDump.h"
#include "support/DocumentCharacters.h"
#include "support/TestFiles.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

enum class Change { Cyrillic, Greek, RuleCharacters, FullWidthTitles };

struct Invariance {
  const char* name;
  Change change;
  bool levels;  // the levels must be the same too
};

constexpr Invariance kInvariances[] = {
    {"Latin letters written in Cyrillic", Change::Cyrillic, true},
    {"Latin letters written in Greek", Change::Greek, true},
    {"rule characters swapped", Change::RuleCharacters, true},
    {"titles in full-width forms", Change::FullWidthTitles, false},
};

// The documents whose headings change with a change today: by set and the change's name, the
// documents' names separated by blanks, "*" for every document of the set.
struct KnownLosses {
  const char* set;
  const char* change;
  const char* documents;
};
constexpr KnownLosses kKnownLosses[] = {
    {"labelled", "Latin letters written in Cyrillic",
     "man-db-manual mpfr-todo openssh-news-debian xdmcp-spec xext-security xext-shape "
     "xext-sync"},
    {"labelled", "Latin letters written in Greek",
     "man-db-manual mpfr-todo openssh-news-debian xdmcp-spec xext-security xext-shape "
     "xext-sync"},
    {"labelled", "titles in full-width forms",
     "fontconfig-user fpc-faq krb5-readme make-news man-db-manual mpfr-todo "
     "openssh-news-debian xdmcp-spec xext-security xext-shape xext-sync zlib-faq"},
    {"labelled-2", "Latin letters written in Cyrillic",
     "exim4-readme-debian jpegxr-dpk-spec less-news lsof-faq lsof-quickstart "
     "mdadm-faq mpl-1.1 multibuf-spec randr-spec sed-faq slang-guide vim-fold "
     "vim-tutor-fr-latin1 xtrans-spec"},
    {"labelled-2", "Latin letters written in Greek",
     "exim4-readme-debian jpegxr-dpk-spec less-news lsof-faq lsof-quickstart "
     "mdadm-faq mpl-1.1 multibuf-spec randr-spec sed-faq slang-guide vim-fold "
     "vim-tutor-fr-latin1 xtrans-spec"},
    {"labelled-2", "rule characters swapped",
     "lsof-quickstart mdadm-faq pip-user-guide vim-tutor-fr-latin1"},
    {"labelled-2", "titles in full-width forms",
     "emacs-policy exim4-readme-debian gdb-readme jpegxr-dpk-spec lsof-faq mdadm-faq "
     "mpl-1.1 multibuf-spec pkg-resources randr-spec sed-faq slang-guide vim-fold "
     "vim-tutor-fr-latin1 xtrans-spec"},
    {"labelled-3", "Latin letters written in Cyrillic",
     "cscope-changelog-debian debian-history-de valgrind-faq zsh-faq zutty-readme-org"},
    {"labelled-3", "Latin letters written in Greek",
     "cscope-changelog-debian debian-history-de valgrind-faq zsh-faq zutty-readme-org"},
    {"labelled-3", "rule characters swapped",
     "coreutils-dirlisting-info"},
    {"labelled-3", "titles in full-width forms",
     "cscope-changelog-debian debian-bug-control debian-history-de find-man gpl-2 "
     "valgrind-faq zsh-faq zutty-readme-org"},
    {"labelled-4", "Latin letters written in Cyrillic",
     "adduser-readme-boxed crc-guide-pdf gnus-tut-messages"},
    {"labelled-4", "Latin letters written in Greek",
     "adduser-readme-boxed crc-guide-pdf gnus-tut-messages"},
    {"labelled-4", "rule characters swapped",
     "adduser-readme-boxed"},
    {"labelled-4", "titles in full-width forms",
     "adduser-readme-boxed crc-guide-pdf ed-changelog-latin1 etags-ebnf-grammar "
     "smb-conf-sample textwrap-pydoc"},
};

bool KnownToLose(const std::string& set, const std::string& document, std::string_view change) {
  for (const KnownLosses& known : kKnownLosses) {
    if (set != known.set || change != known.change)
      continue;
    const std::string_view documents = known.documents;
    if (documents == "*")
      return true;
    for (std::size_t at = 0; at < documents.size();) {
      const std::size_t end = std::min(documents.find(' ', at), documents.size());
      if (documents.substr(at, end - at) == document)
        return true;
      at = end + 1;
    }
  }
  return false;
}

// ---- The changes ------------------------------------------------------------------------

// The letter each of a-z becomes, small and capital.
struct Script {
  char32_t small[26];
  char32_t capital[26];
};

// а б ц д е ф г х и й к л м н о п я р с т у в ш ж ы з, capitals 0x20 below.
constexpr Script kCyrillic = {
    {0x430, 0x431, 0x446, 0x434, 0x435, 0x444, 0x433, 0x445, 0x438, 0x439, 0x43A, 0x43B, 0x43C,
     0x43D, 0x43E, 0x43F, 0x44F, 0x440, 0x441, 0x442, 0x443, 0x432, 0x448, 0x436, 0x44B, 0x437},
    {0x410, 0x411, 0x426, 0x414, 0x415, 0x424, 0x413, 0x425, 0x418, 0x419, 0x41A, 0x41B, 0x41C,
     0x41D, 0x41E, 0x41F, 0x42F, 0x420, 0x421, 0x422, 0x423, 0x412, 0x428, 0x416, 0x42B, 0x417}};

// α β ψ δ ε φ γ η ι ξ κ λ μ ν ο π ϙ ρ σ τ θ ω ϝ χ υ ζ (koppa and digamma for q and w).
constexpr Script kGreek = {
    {0x3B1, 0x3B2, 0x3C8, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9, 0x3BE, 0x3BA, 0x3BB, 0x3BC,
     0x3BD, 0x3BF, 0x3C0, 0x3D9, 0x3C1, 0x3C3, 0x3C4, 0x3B8, 0x3C9, 0x3DD, 0x3C7, 0x3C5, 0x3B6},
    {0x391, 0x392, 0x3A8, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399, 0x39E, 0x39A, 0x39B, 0x39C,
     0x39D, 0x39F, 0x3A0, 0x3D8, 0x3A1, 0x3A3, 0x3A4, 0x398, 0x3A9, 0x3DC, 0x3A7, 0x3A5, 0x396}};

// The document's text as code points: UTF-8 when its bytes are, else ISO-8859-1.
std::u32string AsCodePoints(std::string_view bytes) {
  if (ValidUtf8(bytes))
    return FromUtf8(bytes);
  std::u32string text;
  text.reserve(bytes.size());
  for (const char b : bytes)
    text += static_cast<char32_t>(static_cast<unsigned char>(b));
  return text;
}

std::u32string InScript(std::u32string text, const Script& script) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A terminal escape sequence (ESC [ digits and semicolons, a letter) is no text.
    if (text[i] == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';'))
        ++i;
      continue;
    }
    const char32_t c = text[i];
    if (c >= 'a' && c <= 'z')
      text[i] = script.small[c - 'a'];
    else if (c >= 'A' && c <= 'Z')
      text[i] = script.capital[c - 'A'];
  }
  return text;
}

bool IsEndBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; }

// The lines of text, each without its '\n'.
std::vector<std::u32string> Lines(const std::u32string& text) {
  std::vector<std::u32string> lines;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  return lines;
}

std::u32string Joined(const std::vector<std::u32string>& lines) {
  std::u32string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0)
      text += '\n';
    text += lines[i];
  }
  return text;
}

// Where a rule line's run of one repeated ASCII punctuation character stands (three or more,
// alone on the line but for blanks at both ends); an empty run for another line.
struct RuleRun {
  std::size_t from = 0;
  std::size_t length = 0;
  char32_t mark = 0;
};

RuleRun RuleOf(const std::u32string& line) {
  std::size_t from = 0;
  while (from < line.size() && IsEndBlank(line[from]))
    ++from;
  if (from == line.size())
    return {};
  const char32_t mark = line[from];
  const bool punctuation = mark < 0x80 && std::ispunct(static_cast<int>(mark)) != 0;
  std::size_t end = from;
  while (end < line.size() && line[end] == mark)
    ++end;
  for (std::size_t i = end; i < line.size(); ++i)
    if (!IsEndBlank(line[i]))
      return {};
  if (!punctuation || end - from < 3)
    return {};
  return {from, end - from, mark};
}

// The character a rule of mark is drawn with instead; 0 for a mark that stays.
char32_t SwappedMark(char32_t mark) {
  switch (mark) {
    case '-': return '^';
    case '=': return '"';
    case '~': return '\'';
    case '*': return '`';
    default: return 0;
  }
}

std::u32string WithRulesSwapped(const std::u32string& text) {
  std::vector<std::u32string> lines = Lines(text);
  for (std::u32string& line : lines) {
    const RuleRun rule = RuleOf(line);
    if (rule.length == 0 || SwappedMark(rule.mark) == 0)
      continue;
    std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(rule.from), rule.length,
                SwappedMark(rule.mark));
  }
  return Joined(lines);
}

// The line from its first character that is not blank to its last in full-width forms: an
// ASCII character U+FF01-U+FF5E, a blank U+3000.
void ToFullWidth(std::u32string& line) {
  std::size_t from = 0;
  while (from < line.size() && IsEndBlank(line[from]))
    ++from;
  std::size_t end = line.size();
  while (end > from && IsEndBlank(line[end - 1]))
    --end;
  for (std::size_t i = from; i < end; ++i) {
    if (line[i] == ' ')
      line[i] = 0x3000;
    else if (line[i] > 0x20 && line[i] < 0x7F)
      line[i] += 0xFEE0;
  }
}

std::u32string WithFullWidthTitles(const std::u32string& text, const std::vector<Label>& labels) {
  std::vector<std::u32string> lines = Lines(text);
  std::set<std::size_t> titles;
  for (const Label& label : labels)
    if (label.line >= 1 && static_cast<std::size_t>(label.line) <= lines.size())
      titles.insert(static_cast<std::size_t>(label.line - 1));
  std::set<std::size_t> doubled;
  for (const std::size_t i : titles) {
    ToFullWidth(lines[i]);
    // i - 1 wraps round past the end for the first line.
    for (const std::size_t rule : {i - 1, i + 1}) {
      if (rule >= lines.size() || titles.count(rule) != 0 || !doubled.insert(rule).second)
        continue;
      const RuleRun run = RuleOf(lines[rule]);
      if (run.length > 0)
        lines[rule].insert(run.from, run.length, run.mark);
    }
  }
  return Joined(lines);
}

std::u32string Changed(const std::u32string& text, const std::vector<Label>& labels,
                       Change change) {
  switch (change) {
    case Change::Cyrillic:
      return InScript(text, kCyrillic);
    case Change::Greek:
      return InScript(text, kGreek);
    case Change::RuleCharacters:
      return WithRulesSwapped(text);
    case Change::FullWidthTitles:
      return WithFullWidthTitles(text, labels);
  }
  return text;
}

// ---- The headings compared ----------------------------------------------------------------

// The outline level of each line of the main text (index: line number), 0 for a line that is
// no heading.
std::vector<int> HeadingLevels(const DocumentDecisions& decisions) {
  std::vector<int> levels;
  for (const WrittenLine& decision : decisions.lines) {
    if (decision.block != 0 || decision.line < 1 || !IsHeadingType(decision.type))
      continue;
    const auto line = static_cast<std::size_t>(decision.line);
    if (levels.size() <= line)
      levels.resize(line + 1, 0);
    if (levels[line] == 0)
      levels[line] = OutlineLevelOf(decision);
  }
  return levels;
}

struct Comparison {
  int headings = 0;  // heading lines of the document as it is
  int kept = 0;      // of them, headings of the changed one (at the same level, where asked)
  int added = 0;     // heading lines of the changed document that are none of the first
  int firstDifference = 0;  // the line of the first difference (0: none)

  bool Same() const { return kept == headings && added == 0; }
};

Comparison Compare(const std::vector<int>& own, const std::vector<int>& changed, bool levels) {
  Comparison result;
  const std::size_t lines = std::max(own.size(), changed.size());
  for (std::size_t line = 1; line < lines; ++line) {
    const int a = line < own.size() ? own[line] : 0;
    const int b = line < changed.size() ? changed[line] : 0;
    const bool same = levels ? a == b : (a > 0) == (b > 0);
    if (a > 0)
      ++result.headings;
    if (a > 0 && b > 0 && same)
      ++result.kept;
    if (a == 0 && b > 0)
      ++result.added;
    if (!same && result.firstDifference == 0)
      result.firstDifference = static_cast<int>(line);
  }
  return result;
}

std::vector<int> ConvertedLevels(const std::string& text, const fs::path& folder,
                                 const std::string& name) {
  const fs::path input = folder / (name + ".txt");
  WriteBytes(input.string(), text);
  DocumentDecisions decisions;
  EXPECT_EQ(RecordDecisions(input, folder, decisions), 1) << name;
  return HeadingLevels(decisions);
}

// The figures of one change over a set, for the line the test prints.
struct Tally {
  int documents = 0;
  int same = 0;
  int headings = 0;
  int kept = 0;
  int added = 0;
};

void KeepsHeadingsWhenChanged(const std::string& set) {
  const fs::path docs = kCorpus / set / "docs";
  if (!fs::is_directory(docs))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << kCorpus;
  const std::vector<fs::path> inputs = LabelledDocuments(docs);
  ASSERT_FALSE(inputs.empty());
  TempFolder folder("invariance-" + set);
  std::array<Tally, std::size(kInvariances)> tallies{};
  for (const fs::path& input : inputs) {
    const std::string name = input.stem().string();
    SCOPED_TRACE(set + "/" + name);
    const std::string bytes = ReadBytes(input.string());
    const LabelFile file =
        ReadLabels(ReadBytes((kCorpus / set / "labels" / (name + ".tsv")).string()), bytes);
    ASSERT_TRUE(file.error.empty()) << file.error;
    const std::u32string text = AsCodePoints(bytes);
    const std::vector<int> own = ConvertedLevels(ToUtf8(text), folder.path, name);
    for (std::size_t c = 0; c < std::size(kInvariances); ++c) {
      const Invariance& invariance = kInvariances[c];
      const std::vector<int> changed =
          ConvertedLevels(ToUtf8(Changed(text, file.labels, invariance.change)), folder.path,
                          name + "-changed-" + std::to_string(c));
      const Comparison comparison = Compare(own, changed, invariance.levels);
      Tally& tally = tallies[c];
      ++tally.documents;
      tally.same += comparison.Same() ? 1 : 0;
      tally.headings += comparison.headings;
      tally.kept += comparison.kept;
      tally.added += comparison.added;
      if (KnownToLose(set, name, invariance.name)) {
        EXPECT_FALSE(comparison.Same()) << "keeps its headings with its " << invariance.name
                                        << ": take it out of kKnownLosses (a \"*\" row: name "
                                           "the documents that lose)";
        if (!comparison.Same())
          std::printf("known loss: %s/%s with its %s: %d of %d headings kept, %d more, "
                      "first at line %d\n",
                      set.c_str(), name.c_str(), invariance.name, comparison.kept,
                      comparison.headings, comparison.added, comparison.firstDifference);
        continue;
      }
      EXPECT_TRUE(comparison.Same())
          << "with its " << invariance.name << ": " << comparison.kept << " of "
          << comparison.headings << " headings kept, " << comparison.added
          << " more; the first difference at line " << comparison.firstDifference;
    }
  }
  for (std::size_t c = 0; c < std::size(kInvariances); ++c) {
    const Tally& tally = tallies[c];
    std::printf("%s, %s: %d of %d documents keep their headings; %d of %d heading lines kept "
                "(%.3f), %d more\n",
                set.c_str(), kInvariances[c].name, tally.same, tally.documents, tally.kept,
                tally.headings, tally.headings > 0 ? static_cast<double>(tally.kept) / tally.headings : 1.0,
                tally.added);
  }
  std::fflush(stdout);
}

}  // namespace

TEST(Invariance, LabelledDocumentsKeepTheirHeadings) { KeepsHeadingsWhenChanged("labelled"); }

TEST(Invariance, SecondLabelledSetKeepsItsHeadings) { KeepsHeadingsWhenChanged("labelled-2"); }

TEST(Invariance, ThirdLabelledSetKeepsItsHeadings) { KeepsHeadingsWhenChanged("labelled-3"); }

TEST(Invariance, FourthLabelledSetKeepsItsHeadings) { KeepsHeadingsWhenChanged("labelled-4"); }

TEST(Invariance, ManualPagesKeepTheirHeadings) { KeepsHeadingsWhenChanged("manpages"); }
