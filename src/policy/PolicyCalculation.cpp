#include "policy/PolicyCalculation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <string_view>

#include "policy/PolicyContext.h"
#include "policy/RuleSets.h"
#include "text/ProductIdentity.h"
#include "policy/FileControl.h"

// ---- Small helpers ----

// The most frequent value of stats, or -1 when it holds none.
static int TopValue(TextStats& stats) {
  const TextStatsEntry* entry = stats.GetByRank(1);
  return entry ? entry->value : -1;
}

static int TopFrequency(TextStats& stats) {
  const TextStatsEntry* entry = stats.GetByRank(1);
  return entry ? entry->frequency : 0;
}

static void SetBoolValue(FileControl& fc, PolicyId id, int on) { fc.Bool(id).value = on ? 1 : 0; }

static void SetBoolUnlessSet(FileControl& fc, PolicyId id, int on) {
  if (!fc.IsSet(id)) SetBoolValue(fc, id, on);
}

// Reports text + number (+ a blank) through the policy set when reporting.
static void ReportWithNumber(FileControl& fc, int report, const char* text, int number,
                             int trailingBlank, int level) {
  if (!report) return;
  TextString message(text);
  message.AppendNumber('1', number, trailingBlank);
  fc.ReportMessage(message.GetText(), level);
}

// Walks ranks 1.. of stats as the indent and hanging-position searches do: at least two
// and at most four ranks, the third and fourth only while the ranks so far cover fewer than
// 95% of the samples. accept is called with each existing entry.
template <typename Accept>
static void WalkTopRanks(TextStats& stats, Accept accept) {
  const int samples = stats.GetSamples();
  if (samples <= 0) return;
  double coverage = 0.0;
  for (int rank = 1; rank <= 4; ++rank) {
    if (rank > 2 && coverage >= 95.0) break;
    if (const TextStatsEntry* entry = stats.GetByRank(rank)) accept(*entry);
    coverage = 100.0 / samples * stats.TopFrequencySum(rank);
  }
}

// Writes a field of the document's reading when the calculation is the one that reports
// (once per file): the one writer of the record.
static void NoteReading(PolicyContext& ctx, int report, ReadingId id, int value,
                        std::string reason, std::string evidence = {}) {
  if (report)
    ctx.Reading.Write(id, value, std::move(reason), std::move(evidence));
}

// Writes the field of a switch the calculation set unless the user did: the user's setting
// when set, else reason.
static void NoteSwitch(FileControl& fc, PolicyContext& ctx, int report, ReadingId id,
                       PolicyId policy, std::string reason, std::string evidence = {}) {
  const bool user = fc.IsSet(policy) != 0;
  NoteReading(ctx, report, id, fc.GetInt(policy) != 0,
              user ? std::string("set by the user") : std::move(reason), std::move(evidence));
}

// The fields of the reading that stand for a switch of the policy set.
struct SwitchField {
  ReadingId field;
  PolicyId policy;
};
constexpr SwitchField kSwitchFields[] = {
    {ReadingId::KeepItSimple, PolicyId::KeepItSimple},
    {ReadingId::DoubleSpaced, PolicyId::InputFileIsDoubleSpaced},
    {ReadingId::NumberedBullets, PolicyId::ExpectNumberedBullets},
    {ReadingId::AlphabeticBullets, PolicyId::ExpectAlphabeticBullets},
    {ReadingId::RomanNumeralBullets, PolicyId::ExpectRomanNumeralBullets},
    {ReadingId::BlankLinesBetweenParas, PolicyId::ExpectBlankLinesBetweenParas},
    {ReadingId::HangingParagraphs, PolicyId::LookForHangingParagraphs},
    {ReadingId::CodeSamples, PolicyId::ExpectCodeSamples},
    {ReadingId::ContentsList, PolicyId::ExpectContentsList},
    {ReadingId::NumberedHeadings, PolicyId::ExpectNumberedHeadings},
    {ReadingId::UnderlinedHeadings, PolicyId::ExpectUnderlinedHeadings},
    {ReadingId::CapitalisedHeadings, PolicyId::ExpectCapitalisedHeadings},
    {ReadingId::EmbeddedHeadings, PolicyId::ExpectEmbeddedHeadings},
    {ReadingId::MailHeadings, PolicyId::AddMailHeadersToContentsList},
};

// The values of the switches of kSwitchFields, in its order.
using SwitchValues = std::array<int, std::size(kSwitchFields)>;

static SwitchValues SwitchValuesOf(FileControl& fc) {
  SwitchValues values{};
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = fc.GetInt(kSwitchFields[i].policy) != 0 ? 1 : 0;
  return values;
}

// The value "Keep it simple" gives policy, or null where it leaves the policy alone.
static const SimpleFileValue* SimpleFileValueOf(PolicyId policy) {
  for (const SimpleFileValue& simple : SimpleFileValues()) {
    if (simple.id == static_cast<std::uint16_t>(policy))
      return &simple;
  }
  return nullptr;
}

// Writes each switch's field with the value the set holds once the calculation and the
// defaults derived from it are done, where that is not the value the calculation weighed (or
// it weighed none): what "Keep it simple" switches (SimpleFileValues), what the user set, what
// the derived defaults switched from the value before them, what was left alone. A field
// switched by "Keep it simple" takes its evidence.
static void SettleSwitches(FileControl& fc, PolicyContext& ctx, int report,
                           const SwitchValues& weighed) {
  if (!report)
    return;
  const bool simple = fc.GetInt(PolicyId::KeepItSimple) != 0;
  const ReadingField& simpleField = ctx.Reading[ReadingId::KeepItSimple];
  for (std::size_t i = 0; i < std::size(kSwitchFields); ++i) {
    const SwitchField& row = kSwitchFields[i];
    const ReadingField& field = ctx.Reading[row.field];
    const int value = fc.GetInt(row.policy) != 0 ? 1 : 0;
    if (field.written && field.value == value)
      continue;
    const SimpleFileValue* bysimple = simple ? SimpleFileValueOf(row.policy) : nullptr;
    const bool user = fc.IsSet(row.policy) != 0;
    const bool switched = value != weighed[i];
    std::string reason;
    std::string evidence = field.evidence;
    if (bysimple != nullptr && (bysimple->overUser || !user)) {
      reason = user ? "switched by \"Keep it simple\", over the user's setting"
                    : "switched by \"Keep it simple\"";
      evidence = "\"Keep it simple\": " + simpleField.evidence;
    } else if (user) {
      reason = "set by the user";
    } else if (switched) {
      reason = "switched by the derived defaults";
    } else {
      reason = simple ? "the policy's value, not weighed in a \"simple\" file"
                      : "the policy's value, not weighed";
    }
    if (field.written)
      reason += ", over " + field.reason;
    if (evidence.empty())
      evidence = std::string("the policy's value ") + (weighed[i] != 0 ? "on" : "off");
    ctx.Reading.Write(row.field, value, std::move(reason), std::move(evidence));
  }
}

// Writes the fields CalculateHeaderLevels writes, where "Keep it simple" leaves it out: the
// values the passes read, none weighed.
static void NoteHeadingsNotWeighed(FileControl& fc, PolicyContext& ctx, int report) {
  if (!report)
    return;
  const FileControl::RecognisedHeadings& headings = fc.GetRecognisedHeadings();
  const std::string reason = "not weighed in a \"simple\" file";
  const std::string evidence = "\"Keep it simple\" on";
  NoteReading(ctx, report, ReadingId::OutlineDepth, headings.outlineDepth, reason, evidence);
  NoteReading(ctx, report, ReadingId::MarkedTitles, headings.markedTitles, reason, evidence);
  NoteReading(ctx, report, ReadingId::QuestionSections, headings.questionSections, reason,
              evidence);
  NoteReading(ctx, report, ReadingId::ChangelogEntries, headings.changelogEntries, reason,
              evidence);
  NoteReading(ctx, report, ReadingId::CommentMargin, headings.commentMargin, reason, evidence);
  for (int i = 0; i < FileControl::kHeadingLevels; ++i) {
    NoteReading(ctx, report, ReadingLevel(ReadingId::HeadingColumn1, i + 1),
                i < headings.count ? headings.headings[i].indent : -1, reason, evidence);
    NoteReading(ctx, report, ReadingLevel(ReadingId::HeadingWord1, i + 1),
                headings.headings[i].prefixGiven, reason, evidence);
    NoteReading(ctx, report, ReadingLevel(ReadingId::ContentsWord1, i + 1),
                headings.contents[i].prefixGiven, reason, evidence);
  }
}

// The right edge of the running text: the median length of the lines longer than half the
// page width, where a paragraph's lines end. The page width stands at the longest lines (a
// wide example), past the edge an author centres a title on.
static int RunningTextEdge(TextStats& lengths, int pageWidth) {
  lengths.SortByValue();
  int longLines = 0;
  for (int i = 0; i < lengths.GetCount(); ++i) {
    const TextStatsEntry* entry = lengths.GetEntry(i);
    if (2 * entry->value > pageWidth)
      longLines += entry->frequency;
  }
  int seen = 0;
  for (int i = 0; i < lengths.GetCount(); ++i) {
    const TextStatsEntry* entry = lengths.GetEntry(i);
    if (2 * entry->value <= pageWidth)
      continue;
    seen += entry->frequency;
    if (2 * seen >= longLines)
      return entry->value;
  }
  return pageWidth;
}

static std::string Counted(std::initializer_list<std::pair<const char*, int>> figures) {
  std::string text;
  for (const auto& [name, value] : figures) {
    if (!text.empty())
      text += ", ";
    text += name;
    text += ' ';
    text += std::to_string(value);
  }
  return text;
}

// ---- CalculatePolicies ----

// A kind of heading of which the analysis counted a few, too few to be taken on their count
// alone, is the document's all the same where they show a pattern: three or more, three in
// four of them at one indent, fewer refused than kept, and one of them at least for every ten
// paragraphs, as a short document has a heading every few paragraphs.
static bool ProportionateKind(int candidates, int consistent, int refused, int paragraphs) {
  constexpr int kFewest = 3;
  constexpr int kParagraphsPerHeading = 10;
  return candidates >= kFewest && consistent >= kFewest && 4 * consistent >= 3 * candidates &&
         refused < consistent && kParagraphsPerHeading * consistent >= paragraphs;
}

// The evidence of the underlined headings and of the headings in capitals the analysis
// counted: how many stand at one indent (per level, for underlined headings), how many lines in
// capitals it withdrew again, the paragraphs (blank lines) they are weighed against, and
// whether each kind shows its pattern (ProportionateKind).
struct KindEvidence {
  int underlinedConsistent = 0;
  int capitalisedConsistent = 0;
  int capitalisedWithdrawn = 0;
  int paragraphs = 0;
  bool underlined = false;
  bool capitalised = false;
};

static KindEvidence WeighKinds(AnalysisStatistics& statistics) {
  CalculationStatistics st(statistics);
  KindEvidence evidence;
  for (HeadingLevelStats& level : statistics.underlinedHeadings)
    evidence.underlinedConsistent += TopFrequency(level.indents);
  evidence.capitalisedConsistent = TopFrequency(statistics.capitalisedCandidateIndents);
  evidence.capitalisedWithdrawn = statistics.capitalisedWithdrawn;
  evidence.paragraphs = st.numBlankLines;
  evidence.underlined =
      ProportionateKind(st.underlinedHeadings, evidence.underlinedConsistent, 0,
                        evidence.paragraphs);
  evidence.capitalised =
      ProportionateKind(st.capitalisedHeadings, evidence.capitalisedConsistent,
                        evidence.capitalisedWithdrawn, evidence.paragraphs);
  return evidence;
}


// The depth of the outline the marks at the margin set out ("* " chapters, "** " sections,
// "*** " their parts), 0 for none. Marks of one or two depths are as often bullets and
// sub-bullets of a list or a changelog; three depths or more, each used more than once, with
// every mark at most one below the mark before it, as an outline goes, are the document's
// headings.
static int OutlineDepth(const AnalysisStatistics& statistics) {
  constexpr int kFewestDepths = 3;
  constexpr int kFewestMarks = 2;
  if (statistics.outlineLeaps > 0)
    return 0;
  int depth = 0;
  while (depth < kStatisticsLevels && statistics.outlineMarks[depth] >= kFewestMarks)
    ++depth;
  for (int deeper = depth; deeper < kStatisticsLevels; ++deeper) {
    if (statistics.outlineMarks[deeper] > 0)
      return 0;
  }
  return depth >= kFewestDepths ? depth : 0;
}

// Whether the document marks its titles at the margin ("# User Guide", "## Command Line"): two
// such lines at least, and more than half of the marked lines set apart between blank lines,
// as titles stand. A script's comments sit over their commands, a lone marked line is a note.
static bool UsesMarkedTitles(const AnalysisStatistics& statistics) {
  constexpr int kFewestTitles = 2;
  return statistics.markedTitlesApart >= kFewestTitles &&
         2 * statistics.markedTitlesApart > statistics.markedTitleLines;
}

// The comment mark the document stands behind (its index in kCommentMarks, plus one; 0 for
// none): at least half the lines of text stand behind a comment mark, most of them behind this
// one, and at least 5. A program's listing or a script among prose leaves its comments a small
// share of the text.
static int CommentMarginOf(const AnalysisStatistics& statistics) {
  constexpr int kFewestLines = 5;
  int behind = 0;
  int commonest = 0;
  for (int mark = 0; mark < kCommentMarkKinds; ++mark) {
    const int lines = statistics.commentMarkLines[static_cast<std::size_t>(mark)];
    behind += lines;
    if (lines > statistics.commentMarkLines[static_cast<std::size_t>(commonest)])
      commonest = mark;
  }
  const int lines = statistics.commentMarkLines[static_cast<std::size_t>(commonest)];
  const bool most = 2 * behind >= statistics.textLines && 2 * lines > behind;
  return lines >= kFewestLines && most ? commonest + 1 : 0;
}

// A list of questions numbered as sections: at least three of the numbered sections set apart
// at the margin end as questions, and they are more than half of those sections. Their
// titles are questions, so a section's text that runs over a few lines to its blank line is
// a title whatever its last mark ("3.1. Programs ... produce errors" over "on exit.").
static bool SectionsAreQuestions(const AnalysisStatistics& statistics) {
  constexpr int kFewestQuestions = 3;
  return statistics.numberedQuestions >= kFewestQuestions &&
         2 * statistics.numberedQuestions > statistics.numberedSectionsApart;
}

// A package changelog: entry lines at the margin ("name (1.2-3) unstable; urgency=low"), more
// than half of them closed by the maintainer's line (" -- Name <mail>  date"); or a GNU-style
// ChangeLog, whose entries open with a date, the author and the address at the margin, two of
// them at least. Each entry's first line heads the entry, as a release's line heads its
// changes.
static bool EntriesAreChangelog(const AnalysisStatistics& statistics) {
  constexpr int kFewestAuthorDates = 2;
  return (statistics.changelogEntries > 0 &&
          2 * statistics.changelogTrailers > statistics.changelogEntries) ||
         statistics.authorDateLines >= kFewestAuthorDates;
}

// Hanging paragraphs too few to be taken on their count alone are the document's all the
// same where most of them wrap their text into the hang as prose does: the first word of the
// line set in under the label's line would have carried that line past the running text's
// edge (reaches, AnalysisStatistics::hangReaches). Lines that happen to stand at the column of
// a word above them (a title over its text, a command over its block) are as many as the
// wrapped ones or more where the document has no hanging paragraph of its own.
static int WrappedHangs(const TextStats& reaches, int edge) {
  int wrapped = 0;
  for (int i = 0; i < reaches.GetCount(); ++i) {
    const TextStatsEntry* entry = reaches.GetEntry(i);
    if (entry->value > edge)
      wrapped += entry->frequency;
  }
  return wrapped;
}

// Sections named in capitals at the margin over their text set in (a manual page): they
// stand for the document when they make a good share of the paragraphs that open at the
// margin, a third of them from three names on, half of them for two, so one line of another
// kind (a running header above the first section) or one line less (the first section's
// name) does not turn them off, while a glossary's terms among many other paragraphs at the
// margin stay terms. A page that also names subsections set in a little over their text is
// an outline of two levels, which a glossary is not: there the titles in other case at the
// margin over their text set in are section names beside those in capitals (a module's
// "Exportable Methods" between its "DESCRIPTION" and "AUTHOR").
void FileControl::WeighSectionsAtMargin(int report) {
  PolicyContext& ctx = *context_;
  constexpr int kFewestNames = 2;
  constexpr int kNamesForAThird = 3;
  constexpr int kFewestSubsections = 2;
  const AnalysisStatistics& statistics = ctx.Statistics;
  const int capitals = statistics.marginSectionNames;
  const int subsections = statistics.subsectionNames;
  const int names = capitals + (capitals >= kFewestNames && subsections >= kFewestSubsections
                                    ? statistics.marginTitlesInOtherCase
                                    : 0);
  const int paragraphs = statistics.marginParagraphs;
  // names make 1/share of paragraphs
  const auto share = [](int count) { return count >= kNamesForAThird ? 3 : 2; };
  // Names over their blocks set in below a blank line (a command's help) stand so on their own.
  const int overBlocks = statistics.marginNamesOverBlocks;
  headings_.sectionsAtMargin =
      (capitals >= kFewestNames && share(names) * names >= paragraphs) ||
              (overBlocks >= kFewestNames && share(overBlocks) * overBlocks >= paragraphs)
          ? 1
          : 0;
  NoteReading(ctx, report, ReadingId::SectionsAtMargin, headings_.sectionsAtMargin,
              "on from 3 names making a third, or 2 making half; titles in other case count "
              "as names from 2 in capitals and 2 subsection names; names over blocks set in "
              "count alone",
              Counted({{"section names", capitals},
                       {"paragraphs at the margin", paragraphs},
                       {"titles in other case", statistics.marginTitlesInOtherCase},
                       {"subsection names", subsections},
                       {"names over blocks", overBlocks}}));
}

// Simple-file test: a short file with hardly any numbered headings or contents, and no
// sections named at the margin.
void FileControl::WeighSimpleFile(int report) {
  PolicyContext& ctx = *context_;
  CalculationStatistics st(ctx.Statistics);
  const int lines = st.lineLengths.GetSamples();  // L
  if (ruleSet_ != 1 && ruleSet_ != 2) {
    const int n1 = st.headings[0].indents.GetSamples();
    const int n2 = st.headings[1].indents.GetSamples();
    const int n3 = st.headings[2].indents.GetSamples();
    const int n4 = st.headings[3].indents.GetSamples();
    const int c1 = st.contents[0].indents.GetSamples();
    const double score = (n1 == 0 && n2 + n3 + n4 > 0) ? 2.0 * (n3 + n4) + n2 + c1
                                                       : 2.0 * (n2 + n3 + n4) + n1 + c1;
    // Headings that show their pattern make the file no simple one, as do the entries of a
    // changelog: four numbered chapters over twenty lines are the document's outline however
    // low they score.
    const KindEvidence kinds = WeighKinds(ctx.Statistics);
    const bool changelog = EntriesAreChangelog(ctx.Statistics);
    int numberedConsistent = 0;
    for (int level = 0; level < 4; ++level)
      numberedConsistent += TopFrequency(st.headings[level].indents);
    const bool numbered =
        ProportionateKind(n1 + n2 + n3 + n4, numberedConsistent, 0, kinds.paragraphs);
    // Titles behind the comment mark a document stands behind are a pattern of their own.
    const bool commentTitles =
        CommentMarginOf(ctx.Statistics) != 0 && ctx.Statistics.commentTitleKinds[0] != 0;
    // Titles marked at the margin ("## The tides") set apart as titles stand are one too.
    const bool markedTitles = UsesMarkedTitles(ctx.Statistics);
    const bool patterned = kinds.underlined || kinds.capitalised || numbered || changelog ||
                           commentTitles || markedTitles;
    if (score < 4.9 && lines < 100 && headings_.sectionsAtMargin == 0 && !patterned &&
        !GetInt(PolicyId::KeepItSimple) &&
        !IsSet(PolicyId::KeepItSimple)) {
      SetBoolValue(*this, PolicyId::KeepItSimple, 1);
      if (report)
        ReportMessage("INFO: Policy: Treating as a \"simple\" file.  Ignoring any headings, etc.",
                      7);
    }
    // The command line's choice is the user's and wins.
    if (ctx.Commands.simpleFile) {
      Bool(PolicyId::KeepItSimple).value = 1;
      Bool(PolicyId::KeepItSimple).set = 1;
    }
    char figure[16];
    std::snprintf(figure, sizeof figure, "%.1f", score);
    NoteSwitch(*this, ctx, report, ReadingId::KeepItSimple, PolicyId::KeepItSimple,
               std::string("simple below 4.9 and 100 lines, no sections named at the margin, "
                           "no headings in a pattern") +
                   (ctx.Commands.simpleFile ? "; asked on the command line" : ""),
               std::string("numbered headings and contents score ") + figure + ", " +
                   std::to_string(lines) + " lines" +
                   (headings_.sectionsAtMargin != 0 ? ", sections named at the margin" : "") +
                   (numbered ? ", numbered headings in a pattern" : "") +
                   (kinds.underlined ? ", underlined headings in a pattern" : "") +
                   (kinds.capitalised ? ", headings in capitals in a pattern" : "") +
                   (changelog ? ", changelog entries" : "") +
                   (markedTitles ? ", titles marked at the margin" : ""));
  }
}

// The page: its width, the running text's margin and edge, how the document opens, double
// spacing, justification and the indent positions.
void FileControl::WeighLayout(int report) {
  PolicyContext& ctx = *context_;
  CalculationStatistics st(ctx.Statistics);
  const int lines = st.lineLengths.GetSamples();  // L
  // Page width from the 99th percentile of the line lengths.
  const int width = st.lineLengths.Percentile(99) + 1;
  Int(PolicyId::PageWidth).value = (width < 50 || width > 132) ? 80 : width;
  headings_.textMargin = std::max(TopValue(ctx.Statistics.textIndents), 0);
  headings_.textEdge = RunningTextEdge(st.lineLengths, GetInt(PolicyId::PageWidth));
  NoteReading(ctx, report, ReadingId::PageWidth, GetInt(PolicyId::PageWidth),
              "the 99th percentile of the line lengths, 80 outside 50-132",
              Counted({{"percentile", width - 1}, {"lines", lines}}));
  NoteReading(ctx, report, ReadingId::TextMargin, headings_.textMargin, "the commonest indent",
              Counted({{"its lines", TopFrequency(ctx.Statistics.textIndents)},
                       {"indented lines", ctx.Statistics.textIndents.GetSamples()}}));
  NoteReading(ctx, report, ReadingId::TextEdge, headings_.textEdge,
              "the median length of the lines longer than half the page",
              Counted({{"page width", GetInt(PolicyId::PageWidth)}, {"lines", lines}}));
  CalculateOpening(report);

  if (!IsSet(PolicyId::InputFileIsDoubleSpaced) && width < 120 &&
      st.numLines < 3 * st.numDoubleSpaceLines) {
    SetBoolValue(*this, PolicyId::InputFileIsDoubleSpaced, 1);
    if (report) ReportMessage("INFO: Treating file as double spaced", 9);
  }
  NoteSwitch(*this, ctx, report, ReadingId::DoubleSpaced, PolicyId::InputFileIsDoubleSpaced,
             "on from a double-spaced line in 3, on a page under 120 columns",
             Counted({{"lines", st.numLines}, {"double-spaced lines", st.numDoubleSpaceLines},
                      {"width", width}}));

  // Justified text shows as many lines of one common, long length.
  {
    const TextStatsEntry* common = st.lineLengths.GetByRank(1);
    const bool justified =
        width < 90 && common != nullptr && common->value > 40 && common->frequency > lines / 3;
    Align(PolicyId::TextJustification).value = justified ? 4 : kAlignLeft;
    NoteReading(ctx, report, ReadingId::Justified, justified ? 1 : 0,
                "on where over a third of the lines share one length over 40, on a page under "
                "90 columns",
                Counted({{"commonest length", common != nullptr ? common->value : 0},
                         {"its lines", common != nullptr ? common->frequency : 0},
                         {"lines", lines},
                         {"width", width}}));
  }

  WalkTopRanks(st.indents, [&](const TextStatsEntry& entry) {
    AcceptIndentPosition(entry.value, indent_.count, indent_.positions);
  });
  indent_.present = indent_.count > 0 ? 1 : 0;
}

// Bullets: the frequent bullet characters, less those that mostly start other things, and the
// numbered, lettered and roman numeral bullets.
void FileControl::WeighBullets(int report) {
  PolicyContext& ctx = *context_;
  CalculationStatistics st(ctx.Statistics);
  static constexpr std::string_view kNotBullets =
      "\"$():=O[]y{}\xC0\xC1\xC8\xC9\xCE\xE0\xE1\xE8\xE9\xEE";
  bulletChars_.count = 0;
  std::fill(std::begin(bulletChars_.chars), std::end(bulletChars_.chars),
            static_cast<unsigned char>(0xFF));
  Text(PolicyId::BulletPointCharacters).value.Assign("");
  SetBoolValue(*this, PolicyId::RecogniseDashAsABullet, 0);
  SetBoolValue(*this, PolicyId::RecogniseOAsABullet, 0);
  const int distinctBullets = std::min(6, st.bulletChars.GetCount());
  for (int rank = 1; rank <= distinctBullets; ++rank) {
    const TextStatsEntry* entry = st.bulletChars.GetByRank(rank);
    if (entry == nullptr || entry->frequency < 4 || bulletChars_.count >= kMaxPositions) continue;
    const char c = static_cast<char>(static_cast<unsigned char>(entry->value));
    if (kNotBullets.find(c) != std::string_view::npos) {
      if (report) {
        TextString message("INFO: Policy: Ignoring \"bullet\" : '");
        message.AppendChar(c);
        message.Append("'");
        ReportMessage(message.GetText(), 2);
      }
      continue;
    }
    bulletChars_.chars[bulletChars_.count++] = static_cast<unsigned char>(c);
  }
  if (report) {
    std::string accepted;
    for (int i = 0; i < bulletChars_.count; ++i)
      accepted += static_cast<char>(bulletChars_.chars[i]);
    NoteReading(ctx, report, ReadingId::BulletCharacters, bulletChars_.count,
                "the characters that open 4 lines or more, less those that mostly open other "
                "things",
                "\"" + accepted + "\" of " + std::to_string(st.bulletChars.GetCount()) +
                    " characters seen");
  }
  SetBoolValue(*this, PolicyId::ExpectNumberedBullets, st.numberBullets >= 3);
  SetBoolValue(*this, PolicyId::ExpectAlphabeticBullets, st.alphaBullets >= 3);
  SetBoolValue(*this, PolicyId::ExpectRomanNumeralBullets, st.romanBullets >= 3);
  if (st.levelZeroSections[0] > 2 && st.levelZeroSections[1] > 2 && st.levelZeroSections[2] > 2)
    SetBoolValue(*this, PolicyId::ExpectNumberedBullets, 1);
  bulletsActive_ = 1;
  NoteSwitch(*this, ctx, report, ReadingId::NumberedBullets, PolicyId::ExpectNumberedBullets,
             "on from 3, or from 3 sections at each of the first three levels",
             Counted({{"numbered bullets", st.numberBullets}}));
  NoteSwitch(*this, ctx, report, ReadingId::AlphabeticBullets, PolicyId::ExpectAlphabeticBullets,
             "on from 3", Counted({{"lettered bullets", st.alphaBullets}}));
  NoteSwitch(*this, ctx, report, ReadingId::RomanNumeralBullets,
             PolicyId::ExpectRomanNumeralBullets, "on from 3",
             Counted({{"roman numeral bullets", st.romanBullets}}));
}

// The marks of definitions, the paragraph offset, blank lines between paragraphs, hanging
// paragraphs and code samples.
void FileControl::WeighParagraphs(int report) {
  PolicyContext& ctx = *context_;
  CalculationStatistics st(ctx.Statistics);
  const int lines = st.lineLengths.GetSamples();  // L
  // Definition markers: a character mostly seen in definitions marks them.
  definitionChars_.dashAccepted = 0;
  definitionChars_.colonAccepted = 0;
  auto weighMarker = [](int inDefinitions, int inText, int& used, int& marker) {
    if (inText <= 0) return;
    const double ratio = static_cast<double>(inDefinitions) / inText;
    used = ratio > 0.33 ? 1 : 0;
    const bool strong = (inDefinitions > 100 && ratio > 0.8) ||
                        (inDefinitions > 10 && inDefinitions <= 100 && ratio > 0.85) ||
                        (inDefinitions > 4 && inDefinitions <= 10 && ratio > 0.9);
    if (strong) marker = 1;
  };
  weighMarker(st.dashInDefinitions, st.dashInText, definitionChars_.dashAccepted,
              definitionChars_.dashStrong);
  weighMarker(st.colonInDefinitions, st.colonInText, definitionChars_.colonAccepted,
              definitionChars_.colonStrong);

  if (30 * st.paraIndents.GetSamples() >= lines) {
    const TextStatsEntry* offset = st.paraIndents.GetByRank(1);
    if (offset != nullptr && offset->value >= 0)
      Int(PolicyId::NewParagraphOffset).value = offset->value;
  }

  if (20 * st.numBlankLines < lines) SetBoolValue(*this, PolicyId::ExpectBlankLinesBetweenParas, 0);
  NoteSwitch(*this, ctx, report, ReadingId::BlankLinesBetweenParas,
             PolicyId::ExpectBlankLinesBetweenParas, "off below one blank line in 20 lines",
             Counted({{"blank lines", st.numBlankLines}, {"lines", lines}}));

  const bool manyHanging = st.hangingParas > 4 && st.hangingIndents.GetSamples() > 0;
  if (manyHanging) {
    WalkTopRanks(st.hangingIndents, [&](const TextStatsEntry& entry) {
      if (entry.frequency >= 4 && entry.value >= 6)
        AcceptIndentPosition(entry.value, hanging_.count, hanging_.positions);
    });
  }
  const int wrappedHangs = WrappedHangs(ctx.Statistics.hangReaches, headings_.textEdge);
  const bool mostlyWrapped = wrappedHangs > 0 && 2 * wrappedHangs > st.hangingParas;
  if (!manyHanging && !mostlyWrapped)
    SetBoolValue(*this, PolicyId::LookForHangingParagraphs, 0);
  NoteSwitch(*this, ctx, report, ReadingId::HangingParagraphs, PolicyId::LookForHangingParagraphs,
             "on from 5 hanging paragraphs, or where most of fewer wrap their text into the "
             "hang past the running text's edge",
             Counted({{"hanging paragraphs", st.hangingParas},
                      {"wrapped into the hang", wrappedHangs},
                      {"edge", headings_.textEdge},
                      {"hanging indents", st.hangingIndents.GetSamples()},
                      {"positions", hanging_.count}}));

  if (lines < 30 * st.codeLines) {
    if (report) ReportMessage("INFO: Policy: Detected \"C\" code samples", 2);
    SetBoolValue(*this, PolicyId::ExpectCodeSamples, 1);
  }
  NoteSwitch(*this, ctx, report, ReadingId::CodeSamples, PolicyId::ExpectCodeSamples,
             "on from one code line in 30", Counted({{"code lines", st.codeLines}, {"lines", lines}}));
}

// "columns 4, 8" of the positions set of a list of positions; "no columns" where none is set.
static std::string ColumnsText(const int (&positions)[FileControl::kMaxPositions], int count) {
  std::string text;
  for (int i = 0; i < count && i < FileControl::kMaxPositions; ++i) {
    if (positions[i] < 0)
      continue;
    text += (text.empty() ? "columns " : ", ") + std::to_string(positions[i]);
  }
  return text.empty() ? std::string("no columns") : text;
}

// Writes the fields of the columns and marks the passes read of the running text (the
// paragraph offset, the indent and hanging positions, the characters that mark definitions)
// and of the character set, as the calculation leaves them.
static void NoteColumnsAndMarks(const FileControl& fc, PolicyContext& ctx, int report) {
  if (!report)
    return;
  CalculationStatistics st(ctx.Statistics);
  const int lines = st.lineLengths.GetSamples();
  const TextStatsEntry* commonest = st.paraIndents.GetByRank(1);
  const bool offsetFound = 30 * st.paraIndents.GetSamples() >= lines && commonest != nullptr &&
                           commonest->value >= 0;
  NoteReading(ctx, report, ReadingId::ParagraphOffset, fc.GetInt(PolicyId::NewParagraphOffset),
              offsetFound ? "the commonest indent of a paragraph's first line, where one line "
                            "in 30 opens a paragraph set in"
                          : "the value before the calculation, where fewer lines open a "
                            "paragraph set in",
              Counted({{"paragraphs set in", st.paraIndents.GetSamples()}, {"lines", lines}}));
  const FileControl::IndentPositions& indent = fc.GetIndentPositions();
  NoteReading(ctx, report, ReadingId::IndentPositions, indent.count,
              indent.setExplicitly != 0 ? "set by the user" : "the commonest indents of the lines",
              ColumnsText(indent.positions, indent.count));
  const FileControl::HangingPositions& hanging = fc.GetHangingPositions();
  NoteReading(ctx, report, ReadingId::HangingPositions, hanging.count,
              hanging.setExplicitly != 0
                  ? "set by the user"
                  : "the indents of 4 hanging paragraphs or more, at column 6 or beyond, where "
                    "over 4 paragraphs hang",
              ColumnsText(hanging.positions, hanging.count));
  const FileControl::DefinitionChars& marks = fc.GetDefinitionChars();
  const char* marksReason = marks.setExplicitly != 0 ? "set by the user"
                            : fc.GetInt(PolicyId::SearchForDefinitions) == 0
                                ? "definitions are not looked for"
                                : "on where over a third of the character's lines are "
                                  "definitions; alone where nearly all are";
  NoteReading(ctx, report, ReadingId::DashMarksDefinitions, marks.dashAccepted, marksReason,
              Counted({{"alone", marks.dashStrong},
                       {"in definitions", st.dashInDefinitions},
                       {"in text", st.dashInText}}));
  NoteReading(ctx, report, ReadingId::ColonMarksDefinitions, marks.colonAccepted, marksReason,
              Counted({{"alone", marks.colonStrong},
                       {"in definitions", st.colonInDefinitions},
                       {"in text", st.colonInText}}));
  const TextString& encoding = fc.GetText(PolicyId::CharacterEncoding);
  std::string setReason = fc.IsSet(PolicyId::CharacterEncoding) != 0 ? "set by the user"
                          : fc.GetInt(PolicyId::LookForCharacterEncodings) == 0
                              ? "not looked for"
                              : "guessed from the pairs of bytes beyond ASCII";
  if (encoding.IsEmpty())
    setReason += ", none named: a well-formed UTF-8 sequence reads as UTF-8 and any other byte "
                 "as Windows-1252, unless a byte-order mark says UTF-8";
  ctx.Reading.WriteName(ReadingId::CharacterSet, encoding.GetText(), std::move(setReason),
                        Counted({{"bytes beyond ASCII", st.pairs.highChars},
                                 {"pairs weighed", st.pairs.total}}));
}

void FileControl::CalculatePolicies(int report) {
  if (context_ == nullptr) return;
  PolicyContext& ctx = *context_;
  if (report)
    ctx.Reading.Clear();

  WeighSectionsAtMargin(report);
  WeighSimpleFile(report);
  WeighLayout(report);
  if (!GetInt(PolicyId::KeepItSimple))
    CalculateHeaderLevels(report);
  else
    NoteHeadingsNotWeighed(*this, ctx, report);
  DetectCharacterSet(report);

  WeighBullets(report);
  WeighParagraphs(report);

  SetBoolValue(*this, PolicyId::AddNavigationBar,
               GetInt(PolicyId::SplitLevel) > 0 || GetInt(PolicyId::SplitAtPageMarkers));

  const SwitchValues weighed = SwitchValuesOf(*this);
  ApplyDerivedDefaults(0, 0);
  SettleSwitches(*this, ctx, report, weighed);
  NoteColumnsAndMarks(*this, ctx, report);
  GenerateContents = 1;

  if (ctx.GetOutputType() == kOutputRtf && !IsSet(PolicyId::BaseFONTSizeInPts)) {
    Int(PolicyId::BaseFONTSizeInPts).value = 10;
    ctx.PendingFont.SetPointSize(10);
    ctx.CurrentFont.SetPointSize(10);
  }
}

// ---- CalculateOpening ----

// The first line of text (a running header above it aside) is centred on the running text:
// the document opens with a centred title. Running text begins at the first line of text
// under a line of text that stands within the running text's margin, not set in as a centred
// line is: the census keeps each such line set in less than every one before it, so the first
// of them within the margin is the first of all. A manual page opens with the name of its
// first section at the margin over its text set in.
void FileControl::CalculateOpening(int report) {
  PolicyContext& ctx = *context_;
  const AnalysisStatistics& census = ctx.Statistics;
  const auto centred = [this](int indent, int length) {
    return CentredOnRunningText(headings_.textMargin, headings_.textEdge, indent, length);
  };
  const bool firstCentred =
      census.firstTextLine > 0 && centred(census.firstTextIndent, census.firstTextLength);
  // One sentence alone above a centred title (a note set above it) leaves the document opening
  // with the title; a header line or a block of them above it does not.
  const bool titleUnderSentence = census.firstTextIsSentence != 0 &&
                                  census.secondTextTitled != 0 &&
                                  centred(census.secondTextIndent, census.secondTextLength);
  headings_.opensCentred = firstCentred || titleUnderSentence ? 1 : 0;
  // The author's centred titles are headings where the document opens with one, or where the
  // titles it sets apart between blank lines are mostly centred, three at least: a paragraph
  // or a note put above the title then changes no other heading, while centred lines among
  // titles at the margin stay what they were.
  constexpr int kFewestCentredTitles = 3;
  int titlesApart = 0;
  int centredTitles = 0;
  {
    constexpr int kSpan = AnalysisStatistics::kTitleApartSpan;
    TextStats& titles = ctx.Statistics.titlesApart;
    for (int i = 0; i < titles.GetCount(); ++i) {
      const TextStatsEntry* entry = titles.GetEntry(i);
      titlesApart += entry->frequency;
      if (centred(entry->value / kSpan, entry->value % kSpan))
        centredTitles += entry->frequency;
    }
  }
  const bool mostlyCentred =
      centredTitles >= kFewestCentredTitles && 2 * centredTitles > titlesApart;
  headings_.centredHeadings = headings_.opensCentred != 0 || mostlyCentred ? 1 : 0;
  headings_.runningTextBegins = 0;
  for (const AnalysisStatistics::TextUnderText& low : census.textUnderTextLows) {
    if (low.indent - headings_.textMargin < kCentredInset) {
      headings_.runningTextBegins = low.line;
      break;
    }
  }
  // The titles apart of the text: those of the block at the top, above where running text
  // begins, left out.
  int titlesInText = titlesApart;
  int centredInText = centredTitles;
  for (int i = 0; i < census.firstTitlesApartCount; ++i) {
    const AnalysisStatistics::TitleApart& title =
        census.firstTitlesApart[static_cast<std::size_t>(i)];
    if (headings_.runningTextBegins != 0 && title.line >= headings_.runningTextBegins)
      break;
    --titlesInText;
    if (centred(title.indent, title.length))
      --centredInText;
  }
  headings_.centredSections =
      centredInText >= kFewestCentredTitles && 2 * centredInText > titlesInText ? 1 : 0;
  // A page whose sections at the margin make a good share of its paragraphs there opens with
  // them as well when only a note, a rule or text set in stands above the first: one such line
  // more or less never changes how the page is read.
  const bool sectionsUnderNoTitle =
      headings_.sectionsAtMargin != 0 && census.firstSectionNameUnderNoTitle > 0;
  headings_.opensAsManualPage = census.manualPageOpening > 0 || sectionsUnderNoTitle ? 1 : 0;
  if (!report)
    return;
  NoteReading(ctx, report, ReadingId::FirstText, census.firstTextLine,
              "the first line of text, a running header above it aside",
              Counted({{"indent", census.firstTextIndent}, {"length", census.firstTextLength}}));
  NoteReading(ctx, report, ReadingId::RunningHeader, census.runningHeaderLine,
              "a line with a gap of columns over a blank line, above the first text",
              Counted({{"first text", census.firstTextLine}}));
  NoteReading(ctx, report, ReadingId::OpensCentred, headings_.opensCentred,
              "the first text stands centred between the running text's margin and edge, or "
              "is one sentence over a centred title after a blank line",
              Counted({{"margin", headings_.textMargin},
                       {"edge", headings_.textEdge},
                       {"indent", census.firstTextIndent},
                       {"length", census.firstTextLength},
                       {"sentence", census.firstTextIsSentence},
                       {"title under it", census.secondTextTitled != 0 ? census.secondTextLine
                                                                      : 0}}));
  NoteReading(ctx, report, ReadingId::CentredHeadings, headings_.centredHeadings,
              "on where the document opens with a centred title, or where 3 or more of its "
              "titles apart between blank lines are centred and make more than half of them",
              Counted({{"opens centred", headings_.opensCentred},
                       {"centred titles apart", centredTitles},
                       {"titles apart", titlesApart}}));
  NoteReading(ctx, report, ReadingId::RunningTextBegins, headings_.runningTextBegins,
              "the first line of text under text within the margin plus " +
                  std::to_string(kCentredInset),
              Counted({{"candidate lines", static_cast<int>(census.textUnderTextLows.size())}}));
  NoteReading(ctx, report, ReadingId::CentredSections, headings_.centredSections,
              "on where 3 or more of the titles apart below where running text begins are "
              "centred and make more than half of them; off, in a document of numbered or "
              "underlined headings, a centred line above its first heading is a line of the "
              "block at the top",
              Counted({{"centred titles apart in the text", centredInText},
                       {"titles apart in the text", titlesInText}}));
  NoteReading(ctx, report, ReadingId::OpensAsManualPage, headings_.opensAsManualPage,
              "the first text (a note of one sentence above it aside) names a section in "
              "capitals at the margin over its text set in, or sections are named at the "
              "margin and no title stands above the first",
              Counted({{"first text", census.manualPageOpening},
                       {"first section under no title", census.firstSectionNameUnderNoTitle},
                       {"sections at the margin", headings_.sectionsAtMargin}}));
}

// ---- AcceptIndentPosition ----

int FileControl::AcceptIndentPosition(int column, int& count, int (&positions)[kMaxPositions]) {
  if (ruleSet_ == 1 || ruleSet_ == 2) return 0;
  count = std::clamp(count, 0, kMaxPositions);
  for (int i = 0; i < count; ++i)
    if (positions[i] == column) return 1;
  if (count == kMaxPositions) return 0;
  if (count == 0 && column > 0) positions[count++] = 0;

  int at = 0;
  while (at < count && positions[at] < column) ++at;
  // Columns one apart are the same indent seen through a stray blank.
  if ((at > 0 && positions[at - 1] == column - 1) || (at < count && positions[at] == column + 1)) {
    ReportWithNumber(*this, 1, "Policy calculation: Rejecting indent of ", column, 1, 2);
    return 0;
  }
  if (at > 0 && positions[at - 1] <= column - kMaxIndentStep) {
    ReportWithNumber(*this, 1, "Policy calculation: Rejecting indent of ", column, 0, 2);
    return 0;
  }
  for (int i = count; i > at; --i) positions[i] = positions[i - 1];
  positions[at] = column;
  ++count;
  return 1;
}

// ---- CalculateHeaderLevels ----

// Every one of the document's numbered headings, two or more, is a chapter named by the word
// before its number ("Chapter 1. Introduction", "Chapter 2. Users and Groups"): the word says
// what the number is, so two such chapters are evidence enough of numbered headings where two
// bare numbers are not.
static bool AllChaptersPrefixed(const HeadingLevelStats& chapters, int numbered) {
  return numbered >= 2 && chapters.secondWordCount == numbered &&
         chapters.indents.GetSamples() == numbered;
}

// The chapters named by the word before their number ("Chapter 1. Protocol") are as many as
// the chapters that a titled contents list names ("1. Protocol"): the list confirms them as
// the document's chapters, whatever other lines of the body begin with a number.
static bool ChaptersNamedAsListed(const HeadingLevelStats& chapters, int listedChapters) {
  return listedChapters >= 2 && chapters.secondWordCount == listedChapters;
}

// The chapters of the body are the chapters a contents list names, at one indent each: the
// list confirms them as the document's outline, however many headings of another form stand
// under them (a help file's numbered sections over titles in capitals). Shares, not equal
// counts: the body's chapters at their column are three in four of its chapters and of the
// list's entries at least, and no more than the entries, so a chapter's line lost, or a
// numbered line elsewhere taken for a chapter, leaves the list's confirmation standing.
static bool ChaptersAsListed(HeadingLevelStats& chapters, HeadingLevelStats& listed) {
  constexpr int kFewestChapters = 2;
  const int count = chapters.indents.GetSamples();
  const int atColumn = TopFrequency(chapters.indents);
  const int entries = listed.indents.GetSamples();
  const auto threeInFour = [](int part, int whole) { return 4 * part >= 3 * whole; };
  return atColumn >= kFewestChapters && atColumn <= entries && threeInFour(atColumn, entries) &&
         threeInFour(atColumn, count) && TopFrequency(listed.indents) == entries;
}

// Every numbered chapter the analysis took is set in under a heading of another kind taken
// since the chapter before it, and most of them number from 1 again there: the numbers are the
// steps of a list under each of those headings (a lesson's "1. Move the cursor ..."), not an
// outline of the document.
static bool ChaptersAreStepsUnderOtherHeadings(const AnalysisStatistics& statistics,
                                               int chapters) {
  constexpr int kFewestSteps = 3;
  return chapters >= kFewestSteps && statistics.chaptersUnderOtherHeadings == chapters &&
         2 * statistics.chapterRestarts > chapters;
}

// Whether a contents list is to be expected, with the sums the later steps weigh.
FileControl::HeadingSums FileControl::WeighContentsList(int report) {
  CalculationStatistics st(context_->Statistics);
  const std::array<int, 6>& sections = st.levelZeroSections;
  int headingTopSum = 0;   // Fh
  int contentsTopSum = 0;  // Fc
  int pairedContents = 0;  // S
  for (int i = 0; i < kHeadingLevels; ++i) {
    TextStats& h = st.headings[i].indents;
    TextStats& c = st.contents[i].indents;
    headingTopSum += TopFrequency(h);
    contentsTopSum += TopFrequency(c);
    if (TopValue(h) >= 0 && TopValue(c) >= 0) pairedContents += c.GetSamples();
  }
  const int n1 = st.headings[0].indents.GetSamples();
  int expectContents = 0;
  if (sections[2] >= 2 || pairedContents >= 10)
    expectContents = pairedContents >= 4;
  else
    expectContents = pairedContents > 4 && n1 > 2 && pairedContents > n1 - 2;
  // A list that opened with its title and names chapters that the body holds is the
  // document's own contents list, however few its chapters ("Table of Contents" over "1.
  // Protocol" and "2. Encoding" before "Chapter 1. Protocol" and "Chapter 2. Encoding").
  const int contentsChapters = st.contents[0].indents.GetSamples();
  if (context_->Statistics.titledContentsLists > 0 && contentsChapters >= 2 &&
      n1 >= contentsChapters)
    expectContents = 1;
  if (context_->GetContentsLineCount() > 0) {
    expectContents = 1;
    ContentsListFound = 1;
  }
  SetBoolValue(*this, PolicyId::ExpectContentsList, expectContents);
  NoteReading(*context_, report, ReadingId::ContentsList, expectContents,
              context_->GetContentsLineCount() > 0
                  ? "a contents list was found"
                  : "entries paired with headings: from 10 (or with 2 sections at level 3) "
                    "over 3; else over 4 and the chapters less 2; or a titled list naming 2 "
                    "chapters of the body",
              Counted({{"paired entries", pairedContents},
                       {"chapters", n1},
                       {"listed chapters", contentsChapters},
                       {"titled lists", context_->Statistics.titledContentsLists}}));
  return {headingTopSum, contentsTopSum, contentsChapters, expectContents};
}

// Which kinds of heading the document uses.
void FileControl::WeighHeadingKinds(int report, const HeadingSums& sums) {
  CalculationStatistics st(context_->Statistics);
  const std::array<int, 6>& sections = st.levelZeroSections;
  const int n1 = st.headings[0].indents.GetSamples();
  const int headingTopSum = sums.headingTopSum;
  const int contentsTopSum = sums.contentsTopSum;
  const int contentsChapters = sums.contentsChapters;
  const int numbered = st.numberedHeadings;
  const int underlined = st.underlinedHeadings;
  const int capitalised = st.capitalisedHeadings;
  const int embedded = st.embeddedHeadings;
  const int mail = st.mailHeadings;
  const int ratio = (headingTopSum + contentsTopSum) / (sections[0] > 0 ? sections[0] : 1);
  int useNumbered = 0;
  int useUnderlined = 0;
  int useCapitalised = 0;
  int useEmbedded = 0;
  int useMail = 0;
  // Why each kind came out as it did, for the record of verdicts.
  // A few headings of a kind are evidence enough where they are consistent and make a fair
  // share of the document: most of them at one indent (per level, for underlined headings),
  // few of them refused, and one of them at least for every ten paragraphs (blank lines).
  const KindEvidence kinds = WeighKinds(context_->Statistics);
  const bool fewUnderlined = kinds.underlined;
  const bool fewCapitalised = kinds.capitalised;
  const std::string counts =
      Counted({{"numbered", numbered}, {"underlined", underlined}, {"capitalised", capitalised},
               {"embedded", embedded}, {"mail", mail}, {"ratio", ratio},
               {"underlined at one indent", kinds.underlinedConsistent},
               {"capitalised at one indent", kinds.capitalisedConsistent},
               {"capitalised withdrawn", kinds.capitalisedWithdrawn},
               {"paragraphs", kinds.paragraphs},
               {"chapters at one column", TopFrequency(st.headings[0].indents)},
               {"listed chapters", contentsChapters}});
  std::string why;
  if ((underlined <= 5 && capitalised <= 5 && embedded <= 5) ||
      underlined + capitalised + embedded <= ratio) {
    useNumbered = (numbered > 2 || AllChaptersPrefixed(st.headings[0], numbered)) &&
                  !(mail > 2 && mail > numbered + 2);
    why = "numbered only: underlined, capitalised and embedded each at most 5 or together "
          "at most the ratio";
    useUnderlined = fewUnderlined ? 1 : 0;
    useCapitalised = fewCapitalised ? 1 : 0;
    if (useUnderlined + useCapitalised > 0)
      why = "numbered as counted; a few consistent headings of another kind, a fair share of "
            "the paragraphs";
  } else {
    useUnderlined = underlined > 4 || fewUnderlined;
    if (underlined < 10) {
      useCapitalised = capitalised > 4 || fewCapitalised;
      if (capitalised <= 4) useEmbedded = embedded > 6;
    }
    const bool asListed = ChaptersAsListed(st.headings[0], st.contents[0]);
    useNumbered = (ratio >= 10 && numbered >= 2) || asListed;
    why = underlined < 10 ? "other kinds weighed: underlined > 4, capitalised > 4, embedded > 6"
                          : "underlined 10 or more: capitalised and embedded off";
    if (asListed)
      why += "; numbered: the chapters at one column make three in four of the contents "
             "list's entries";
  }
  if (mail >= 2 && mail >= numbered + 3 && mail >= capitalised + 3 && mail >= embedded + 3 &&
      mail >= underlined + 3) {
    useMail = 1;
    useUnderlined = useCapitalised = useEmbedded = 0;
    why = "mail headers outnumber every other kind by 3";
  }
  if (ChaptersAreStepsUnderOtherHeadings(context_->Statistics, n1)) {
    useNumbered = 0;
    why += "; numbered chapters are steps under other headings";
  }
  SetBoolUnlessSet(*this, PolicyId::ExpectNumberedHeadings, useNumbered);
  SetBoolUnlessSet(*this, PolicyId::ExpectUnderlinedHeadings, useUnderlined);
  SetBoolUnlessSet(*this, PolicyId::ExpectCapitalisedHeadings, useCapitalised);
  SetBoolUnlessSet(*this, PolicyId::ExpectEmbeddedHeadings, useEmbedded);
  SetBoolUnlessSet(*this, PolicyId::AddMailHeadersToContentsList, useMail);
  for (const SwitchField& row : kSwitchFields) {
    if (row.field >= ReadingId::NumberedHeadings && row.field <= ReadingId::MailHeadings)
      NoteSwitch(*this, *context_, report, row.field, row.policy, why, counts);
  }
}

// The outline of marks at the margin, numbered sections that are questions, changelog entries.
void FileControl::WeighOutlineKinds(int report) {
  headings_.outlineDepth = OutlineDepth(context_->Statistics);
  if (report) {
    const AnalysisStatistics& statistics = context_->Statistics;
    std::string marks;
    for (int depth = 0; depth < kStatisticsLevels; ++depth)
      marks += (depth > 0 ? " " : "") + std::to_string(statistics.outlineMarks[depth]);
    NoteReading(*context_, report, ReadingId::OutlineDepth, headings_.outlineDepth,
                "on from 3 depths, each mark used twice, none leaping a depth",
                "marks per depth " + marks + ", leaps " + std::to_string(statistics.outlineLeaps));
  }
  headings_.markedTitles = UsesMarkedTitles(context_->Statistics) ? 1 : 0;
  if (report) {
    const AnalysisStatistics& statistics = context_->Statistics;
    NoteReading(*context_, report, ReadingId::MarkedTitles, headings_.markedTitles,
                "on from 2 title marks at the margin set apart between blank lines, more than "
                "half of the lines so marked",
                "marked lines " + std::to_string(statistics.markedTitleLines) + ", set apart " +
                    std::to_string(statistics.markedTitlesApart));
  }
  headings_.questionSections = SectionsAreQuestions(context_->Statistics) ? 1 : 0;
  headings_.changelogEntries = EntriesAreChangelog(context_->Statistics) ? 1 : 0;
  if (report) {
    const AnalysisStatistics& statistics = context_->Statistics;
    NoteReading(*context_, report, ReadingId::QuestionSections, headings_.questionSections,
                "on from 3 numbered sections apart at the margin ending as questions, more than "
                "half of them",
                "sections apart " + std::to_string(statistics.numberedSectionsApart) +
                    ", questions " + std::to_string(statistics.numberedQuestions));
    NoteReading(*context_, report, ReadingId::ChangelogEntries, headings_.changelogEntries,
                "on where more than half the changelog entries are closed by a maintainer's "
                "line, or from 2 lines of a date, an author and an address at the margin",
                "entries " + std::to_string(statistics.changelogEntries) + ", closing lines " +
                    std::to_string(statistics.changelogTrailers) + ", date and author lines " +
                    std::to_string(statistics.authorDateLines));
  }
  headings_.commentMargin = CommentMarginOf(context_->Statistics);
  headings_.commentTitleKinds = context_->Statistics.commentTitleKinds;
  if (report) {
    const AnalysisStatistics& statistics = context_->Statistics;
    std::string marks;
    for (int mark = 0; mark < kCommentMarkKinds; ++mark)
      marks += (mark > 0 ? ", " : "") + std::string(kCommentMarks[mark]) + " " +
               std::to_string(statistics.commentMarkLines[static_cast<std::size_t>(mark)]);
    NoteReading(*context_, report, ReadingId::CommentMargin, headings_.commentMargin,
                "the mark's place among #, ;, //, --, %, REM (0 none) where at least half the "
                "lines of text stand behind a comment mark, most of them behind this one, at "
                "least 5",
                "lines of text " + std::to_string(statistics.textLines) + "; behind " + marks);
  }
}

// Per-level columns of headings and contents entries.
void FileControl::WeighLevelColumns(int report, int expectContents) {
  CalculationStatistics st(context_->Statistics);
  HeadDetails* heads = headings_.headings;
  HeadDetails* contents = headings_.contents;
  int highest = headings_.count;
  for (int i = 0; i < kHeadingLevels; ++i) {
    HeadingLevelStats& h = st.headings[i];
    HeadingLevelStats& c = st.contents[i];
    for (HeadDetails* record : {&heads[i], &contents[i]}) {
      record->furtherValue1 = h.lastNumber;
      record->furtherValue2 = h.previousNumber;
    }
    const int count = h.indents.GetSamples();
    const int weight = i == 0 ? count + c.indents.GetSamples() : 2 * count;
    const int headingColumn = TopValue(h.indents);
    if (weight >= 3 && headingColumn >= 0) {
      heads[i].indent = headingColumn;
      heads[i].defined = 1;
      highest = std::max(highest, i + 1);
    }
    const int contentsColumn = TopValue(c.indents);
    if (c.indents.GetSamples() >= 3 && contentsColumn >= 0) {
      if (expectContents)
        contents[i].indent = contentsColumn;
      else if (heads[i].indent < 0)
        heads[i].indent = contentsColumn;
      highest = std::max(highest, i + 1);
    }
  }

  // Deeper levels sit further right; a level that breaks the order is re-chosen or reported.
  for (int i = 0; i + 1 < highest && i + 1 < kHeadingLevels; ++i) {
    if (st.headings[i].secondWordCount >= 2) continue;
    const int here = heads[i].indent;
    const int next = heads[i + 1].indent;
    if (here < 0 || next < 0 || next >= here) continue;
    if (i == 0) {
      if (const TextStatsEntry* second = st.headings[0].indents.GetByRank(2)) {
        ReportWithNumber(*this, report, "Policy calculation: Rejecting header level [0] value = ",
                         here, 0, 10);
        heads[0].indent = second->value;
        continue;
      }
      const int contentsColumn = TopValue(st.contents[0].indents);
      if (!expectContents && contentsColumn >= 0) {
        heads[0].indent = contentsColumn;
        ReportWithNumber(*this, report, "Policy calculation: Rejecting header level [0] value = ",
                         contentsColumn, 0, 10);
        continue;
      }
    }
    ReportWithNumber(*this, report, "Policy Calculation: *** Ambiguity detected for header level ",
                     i + 1, 0, 10);
  }
  while (highest > 0 && heads[highest - 1].indent < 0 && contents[highest - 1].indent < 0)
    --highest;
  headings_.count = highest;
  for (int i = 0; i < kHeadingLevels; ++i) {
    NoteReading(*context_, report, ReadingLevel(ReadingId::HeadingColumn1, i + 1),
                i < highest ? heads[i].indent : -1,
                "the commonest column of the level's headings (with the contents entries at "
                "level 1) from 3; -1: none",
                Counted({{"headings", st.headings[i].indents.GetSamples()},
                         {"contents entries", st.contents[i].indents.GetSamples()}}));
  }
}

// Second-word headings: a level whose headings mostly share a leading word.
void FileControl::WeighSecondWords(int report, const HeadingSums& sums) {
  CalculationStatistics st(context_->Statistics);
  const std::array<int, 6>& sections = st.levelZeroSections;
  const int contentsChapters = sums.contentsChapters;
  HeadDetails* heads = headings_.headings;
  HeadDetails* contents = headings_.contents;
  SetBoolValue(*this, PolicyId::ExpectSecondWordHeadings, 0);
  // The count starts at -1, so one chapter "2" after a blank line leaves it at 0: that weighs
  // like none seen rather than ruling second-word headings out.
  const int sectionFactor = sections[0] < 1 ? 1 : sections[0];
  const int titledChapters =
      context_->Statistics.titledContentsLists > 0 ? contentsChapters : 0;
  auto weighSecondWords = [&](HeadDetails* records,
                              std::array<HeadingLevelStats, kStatisticsLevels>& levels) {
    const ReadingId first = records == heads ? ReadingId::HeadingWord1 : ReadingId::ContentsWord1;
    for (int i = 0; i < kHeadingLevels; ++i) {
      HeadingLevelStats& level = levels[i];
      const int count = level.indents.GetSamples();
      NoteReading(*context_, report, ReadingLevel(first, i + 1), records[i].prefixGiven,
                  records[i].prefixGiven ? "given by the user"
                                         : "on where most of the level's numbers follow one word",
                  std::to_string(level.secondWordCount) + " of " + std::to_string(count));
      if (records[i].prefixGiven || count <= 0) continue;
      const double share = 1.5 * sectionFactor * (static_cast<double>(level.secondWordCount) / count);
      const bool uses =
          (count < 10 ? share >= 0.8 && (level.secondWordCount > 3 ||
                                         (i == 0 && AllChaptersPrefixed(level, count)))
                      : share >= (i == 0 ? 0.8 : 0.98)) ||
          (i == 0 && records == heads && ChaptersNamedAsListed(level, titledChapters));
      if (!uses) continue;
      SetBoolValue(*this, PolicyId::ExpectSecondWordHeadings, 1);
      records[i].prefixGiven = 1;
      const TextStatsEntry* word = level.secondWords.GetByRank(1);
      records[i].prefixWords.Assign(word && word->label ? word->label.get() : "");
      NoteReading(*context_, report, ReadingLevel(first, i + 1), 1,
                  "on where most of the level's numbers follow one word",
                  "\"" + std::string(word && word->label ? word->label.get() : "") + "\", " +
                      std::to_string(level.secondWordCount) + " of " + std::to_string(count));
    }
  };
  weighSecondWords(heads, st.headings);
  weighSecondWords(contents, st.contents);
}

// Numbered paragraphs below the first level, and the characters around heading numbers.
void FileControl::WeighNumberForms(int expectContents, int headingTopSum) {
  CalculationStatistics st(context_->Statistics);
  HeadDetails* heads = headings_.headings;
  HeadDetails* contents = headings_.contents;
  // Numbered paragraphs below the first level.
  for (int i = 1; i < kHeadingLevels; ++i) {
    const HeadingLevelStats& h = st.headings[i];
    const int count = h.indents.GetSamples();
    const int contentsCount = st.contents[i].indents.GetSamples();
    if (count >= 11) {
      if (static_cast<double>(h.numberedParagraphCount) / count > 0.5) heads[i].numberedParagraph = 1;
    } else if (!expectContents && contentsCount >= 11) {
      if (static_cast<double>(h.numberedParagraphCount) / contentsCount > 0.5)
        heads[i].numberedParagraph = 1;
    }
  }

  // Characters that typically stand just before or after a heading number. A character is
  // weighed against every numbered heading, not only against the characters trimmed, so a
  // few bracketed numbers (a reference list's "[1]") do not make brackets the heading form.
  auto commonChars = [&st](TextStats& stats, TextString& out) {
    out.Assign("");
    const int total = std::max(stats.GetSamples(), st.numberedHeadings);
    for (int rank = 1; rank <= 2; ++rank) {
      const TextStatsEntry* entry = stats.GetByRank(rank);
      if (entry != nullptr && entry->frequency * 3 > total)
        out.AppendChar(static_cast<char>(static_cast<unsigned char>(entry->value)));
    }
  };
  TextString before;
  TextString after;
  commonChars(st.preHeaderChars, before);
  commonChars(st.postHeaderChars, after);
  const bool letterAfter = headingTopSum < 10 * st.alphaAfterHeadings;
  for (HeadDetails* records : {heads, contents}) {
    for (int i = 0; i < kHeadingLevels; ++i) {
      records[i].before.Assign(before);
      records[i].after.Assign(after);
      if (letterAfter) records[i].trailingX = 1;
    }
  }
}

void FileControl::CalculateHeaderLevels(int report) {
  if (context_ == nullptr) return;
  const HeadingSums sums = WeighContentsList(report);
  WeighHeadingKinds(report, sums);
  WeighOutlineKinds(report);
  WeighLevelColumns(report, sums.expectContents);
  WeighSecondWords(report, sums);
  WeighNumberForms(sums.expectContents, sums.headingTopSum);
}

// ---- DetectCharacterSet ----

namespace {

struct EncodingMessage {
  std::string_view name;
  const char* message;
};

// One message per encoding the guess can name.
constexpr EncodingMessage kEncodingMessages[] = {
    {"x-sjis", "INFO: Japanese (x-sjis) characters detected"},
    {"windows-1256", "INFO: Arabic (windows-1256) characters detected"},
    {"big5", "INFO: Chinese (big5) characters detected"},
    {"gb2312", "INFO: Chinese (gb2312) characters detected"},
    {"euc-kr", "INFO: Korean (euc-kr) characters detected"},
    {"iso-8859-7", "INFO: Greek (iso-8859-7) characters detected"},
    {"windows-1253", "INFO: Greek (windows-1253) characters detected"},
    {"koi8-r", "INFO: Cyrillic (koi8-r) characters detected"},
    {"UTF-8", "INFO: Unicode (UTF-8) characters detected"},
    {"windows-1250", "INFO: East Eurpean (windows-1250) characters detected"},
    {"windows-1251", "INFO: Cyrillic (windows-1251) characters detected"},
    {"windows-1254", "INFO: Turkish (windows-1254) characters detected"},
    {"iso-2022-kr", "INFO: Korean (iso-2022-kr) characters detected"},
    {"iso-2022-jp", "INFO: Japanese (iso-2022-jp) characters detected"},
    {"tis-620", "INFO: Thai (tis-620) characters detected"},
    {"iso-8859-8", "INFO: Hebrew (iso-8859-8) characters detected"},
};

// The best and second-best guesses so far.
struct EncodingRace {
  double best = 0.0;
  const char* bestName = nullptr;
  double second = 0.0;
  const char* secondName = nullptr;

  void Win(const char* name, double score) {
    second = best;
    secondName = bestName;
    best = score;
    bestName = name;
  }
};

}  // namespace

// share x 100 / whole, 0 when whole is not positive (an ASCII-only file has no high
// characters to divide by).
static double Percent(double share, int whole) { return whole > 0 ? share * 100.0 / whole : 0.0; }

void FileControl::DetectCharacterSet(int report) {
  if (context_ == nullptr || !GetInt(PolicyId::LookForCharacterEncodings)) return;
  CalculationStatistics st(context_->Statistics);
  const CharacterPairTotals& p = st.pairs;
  const int total = p.total;
  const int high = p.highChars;

  const double dos = Percent(p.dos, total);
  const double korean = Percent(p.korean, total);
  const double jis = Percent(p.iso2022jp, total);
  const double thai = Percent(p.thai, total);
  const double koi8r = Percent(p.koi8r, total);
  const double win1256 = Percent(p.win1256, total);
  const double win1253 = Percent(p.win1253, total);
  const double win1250 = Percent(p.win1250, total);
  const double win1251 = Percent(p.win1251, total);
  const double win1254 = Percent(p.win1254, total);
  const double hebrew = Percent(p.hebrew, total);
  const double chinese = total > 0 ? Percent(2.0 * p.chinese, high) : 0.0;
  const double japanese = total > 0 ? Percent(2.0 * p.japanese, high) : 0.0;
  const double utf8 =
      total > 0 ? Percent(2.0 * p.utf8Pairs + 3.0 * p.utf8Triplets, high) : 0.0;

  struct Candidate {
    const char* name;
    double score;
    bool enough;  // the evidence is more than a handful of pairs
  };
  const Candidate candidates[] = {
      {"koi8-r", koi8r, p.koi8r > 30},
      {"windows-1251", win1251, p.win1251 > 30},
      {"windows-1250", win1250, p.win1250 > 30},
      {"windows-1254", win1254, high < 50 * p.turkishChars},
      {"iso-2022-jp", jis, p.iso2022jp > 30},
      {"iso-2022-kr", korean, p.korean > 30},
      {"windows-1256", win1256, p.win1256 > 30},
      {"windows-1253", win1253, p.win1253 > 30},
      {"tis-620", thai, p.thai > 30},
      {"iso-8859-8", hebrew, p.hebrew > 30},
  };
  EncodingRace race;
  for (const Candidate& c : candidates)
    if (c.score > race.best && c.score > 2.0 && c.enough) race.Win(c.name, c.score);
  if (utf8 > race.best && utf8 > 2.0 && race.best < 3.0 &&
      (p.utf8Triplets == 0 || p.nonUtf8Pairs < p.utf8Triplets) &&
      p.utf8Pairs + p.utf8Triplets > 30)
    race.Win("UTF-8", utf8);

  if (race.best < 2.0) {
    bool chineseChosen = false;
    if (chinese > race.best && chinese > 20.0 && japanese < 2.0 && p.chinese > 30) {
      const char* name = "euc-kr";
      if (p.big5 > p.gb2312 && p.big5 > p.ks5601)
        name = "big5";
      else if (p.ks5601 < p.gb2312)
        name = "gb2312";
      race.Win(name, chinese);
      chineseChosen = true;
    }
    if (!chineseChosen && japanese > 20.0 && p.japanese > 30) race.Win("x-sjis", japanese);
  }

  // DOS box drawing and accents: converted to ANSI rather than named as an encoding.
  bool dosWins = false;
  if (!IsSet(PolicyId::InputFileContainsDOSCharacters) && dos > 0.1 && p.dos > 30) {
    if (dos >= 4.0 && dos >= race.best) {
      race.Win(nullptr, dos);
      dosWins = true;
    } else if (dos > race.second) {
      race.second = dos;
    }
  }
  const bool dosChosen = IsSet(PolicyId::InputFileContainsDOSCharacters) &&
                         GetInt(PolicyId::InputFileContainsDOSCharacters);
  // Text with a few characters beyond ASCII wins no share-based race, but when every such
  // byte sits in a well-formed UTF-8 sequence the text is UTF-8: a single-byte code page
  // rarely holds such a sequence without also holding a byte that UTF-8 forbids.
  if (!dosWins && !dosChosen && race.bestName == nullptr && p.utf8Sequences > 0 &&
      p.utf8Forbidden == 0)
    race.Win("UTF-8", utf8);
  if (dosWins || dosChosen) {
    if (report) ReportMessage("INFO: DOS characters detected.  Converting to ANSI", 10);
    SetBoolValue(*this, PolicyId::InputFileContainsDOSCharacters, 1);
  } else if (race.bestName != nullptr && !IsSet(PolicyId::CharacterEncoding)) {
    Text(PolicyId::CharacterEncoding).value.Assign(race.bestName);
    if (report) {
      for (const EncodingMessage& m : kEncodingMessages)
        if (m.name == race.bestName) ReportMessage(m.message, 10);
    }
    if (std::string_view(race.bestName) == "x-sjis")
      SetBoolUnlessSet(*this, PolicyId::InputFileContainsJapaneseCharacters, 1);
  }

  if (report && race.second > 2.0) {
    TextString message("WARNING: Character set calculation ambiguous - could be ");
    if (race.secondName != nullptr) message.Append(race.secondName);
    ReportMessage(message.GetText(), 10);
  }

  const bool quotedPrintable = st.mimeCharacters > 30 || st.mimeHeaders > 0;
  if (quotedPrintable && !IsSet(PolicyId::InputFileContainsMIMEEncoding)) {
    if (report) ReportMessage("INFO: Mime encoding detected.  Converting to ANSI", 10);
    SetBoolValue(*this, PolicyId::InputFileContainsMIMEEncoding, 1);
  }
}
