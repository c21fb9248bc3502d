#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/PreHTML.h"
#include "app/ConsoleRun.h"
#include "engine/CommandLine.h"
#include "engine/Context.h"
#include "policy/DocumentReading.h"
#include "policy/ValueConversions.h"
#include "rtf/RTFFile.h"
#include "rtf/RegionWriter.h"
#include "tables/PreForm.h"
#include "text/LineRules.h"
#include "text/ProductIdentity.h"
#include "text/StatementTypes.h"

// Why each line of a converted text became what it is: the type the analysis gave each line
// that reaches the writer, and the rule that gave it; whether it is kept as laid out, how
// strongly, and the layout rule that decided that; whether it ends its paragraph, and why; a
// heading's outline level and the rule
// that placed it; the facts of its shape that later steps asked; and for each pre-formatted
// region the form it is written in and the rule that chose it. The tests read these records,
// and the program kvldump prints them for any file (DumpLineDecisions): one dump for both.

struct WrittenLine {
  int line = 0;   // the line number in the input (in its block, for a line of a definition)
  int block = 0;  // 0 for the main text; -1 (and line -1) for a closing line after it
  int type = 0;   // the StatementType code
  LineRule rule = LineRule::None;
  bool laidOut = false;  // kept as laid out: pre-formatted or rolled out
  LayoutRule layout = LayoutRule::None;  // the rule that decided that mark
  LayoutStrength strength = LayoutStrength::None;
  LineRule paragraphEnd = LineRule::None;  // why the line ends its paragraph; None: it does not
  OutlinePlacement outline;  // level 0 where the type's level holds
  LineFacts facts;
  std::string text;  // the line's text as the writer receives it
};

// The outline level (1-6) a heading line is written at: its placement, else its type's level;
// 0 for a line of no heading type.
inline int OutlineLevelOf(const WrittenLine& decision) {
  if (!IsHeadingType(decision.type))
    return 0;
  const int level = decision.outline.level > 0 ? decision.outline.level
                                               : HeadingLevelFromType(decision.type);
  return std::clamp(level, 1, 6);
}

// One pre-formatted region: its lines and the decision of its form. A region written in
// slices keeps the decision of its first slice.
struct RegionRecord {
  int block = 0;
  int firstLine = 0;
  int lastLine = 0;
  int lineCount = 0;
  RegionForm form = RegionForm::None;  // None: the region was never processed
  RegionRule rule = RegionRule::None;
};

struct DocumentDecisions {
  std::vector<WrittenLine> lines;     // in the order they were written
  std::vector<RegionRecord> regions;   // in the order they were opened
  DocumentReading reading;             // how the policy calculation read the whole document
  WhyNotes why;  // the detectors' proposals and refusals, when asked for (RecordDecisions)
};

// The decision of a line as it stands.
inline WrittenLine DecisionOf(const Statement& line) {
  WrittenLine decision;
  if (const auto* analysed = dynamic_cast<const PreHTML*>(&line)) {
    decision.block = analysed->GetStartPosition().GetLine();
    decision.line = analysed->GetStartPosition().GetColumn();
    decision.laidOut = analysed->HasFlag(kFlagPreformatted | kFlagRollOut);
    decision.layout = analysed->GetLayoutMark().rule;
    decision.strength = analysed->GetLayoutMark().strength;
    decision.paragraphEnd = analysed->GetParagraphEndRule();
    decision.outline = analysed->GetOutline();
    decision.facts = analysed->GetFacts();
  }
  decision.type = line.GetLineType();
  decision.rule = line.GetLineRule();
  decision.text = line.GetText() != nullptr ? line.GetText() : "";
  return decision;
}

// A region as the writer's own maker makes it, which notes its lines and decision.
class RecordedRegion : public RegionWriter {
 public:
  RecordedRegion(std::unique_ptr<RegionWriter> region, std::vector<RegionRecord>& records)
      : region_(std::move(region)), records_(records), open_(records.size()) {
    records_.emplace_back();
  }
  void Restart(FileControl* fc, void* data, PreHTML* firstLine) override {
    region_->Restart(fc, data, firstLine);
    records_.emplace_back();
    open_ = records_.size() - 1;
  }
  void SetTextIndentAbove(int column) override { region_->SetTextIndentAbove(column); }
  void AddLine(PreHTML* line) override {
    region_->AddLine(line);
    RegionRecord& record = records_[open_];
    const int number = line->GetStartPosition().GetColumn();
    if (record.lineCount++ == 0) {
      record.block = line->GetStartPosition().GetLine();
      record.firstLine = number;
    }
    record.lastLine = number;
    NoteDecision();  // a long region writes its first slice while its lines arrive
  }
  int GetLineCount() const override { return region_->GetLineCount(); }
  void Process(int specialFormatCode) override {
    region_->Process(specialFormatCode);
    NoteDecision();
  }
  int GetReportLevel() const override { return region_->GetReportLevel(); }
  const TextString& GetReportText() const override { return region_->GetReportText(); }

 private:
  void NoteDecision() {
    RegionRecord& record = records_[open_];
    const auto* preForm = dynamic_cast<const PreForm*>(region_.get());
    if (record.form != RegionForm::None || preForm == nullptr)
      return;
    record.form = preForm->GetDecision().form;
    record.rule = preForm->GetDecision().rule;
  }

  std::unique_ptr<RegionWriter> region_;
  std::vector<RegionRecord>& records_;
  std::size_t open_;  // the index of the region's record
};

// An RTF writer that notes every line it is handed, and every region, before writing them as
// usual.
class LineDecisionRecorder : public RTFFile {
 public:
  LineDecisionRecorder(Context& ctx, DocumentDecisions& decisions)
      : RTFFile(ctx), decisions_(decisions) {
    SetRegionMaker(&MakeRecordedRegion);
  }
  int WriteOut(Statement& line, FileControl& fc, Context& ctx) override {
    decisions_.lines.push_back(DecisionOf(line));
    return RTFFile::WriteOut(line, fc, ctx);
  }

 private:
  static std::unique_ptr<RegionWriter> MakeRecordedRegion(RTFFile* writer, FileControl* fc,
                                                          void* data, PreHTML* firstLine) {
    auto region = MakePreFormRegion(writer, fc, data, firstLine);
    auto* recorder = static_cast<LineDecisionRecorder*>(writer);
    return std::make_unique<RecordedRegion>(std::move(region), recorder->decisions_.regions);
  }

  DocumentDecisions& decisions_;
};

// Converts input with the default settings as the console program does, the RTF written into
// the folder output, and fills decisions with the decisions of the lines and regions written.
// Each message of the conversion is handed to onMessage (when given). 1 when converted; 0
// when the conversion failed (the messages say why) or the command line was refused.
// With why set, the detectors' proposals and refusals of the output pass are kept too.
[[nodiscard]] inline int RecordDecisions(const std::filesystem::path& input,
                                         const std::filesystem::path& output,
                                         DocumentDecisions& decisions,
                                         const std::function<void(const char*)>& onMessage = {},
                                         bool why = false) {
  auto ctx = std::make_unique<Context>(GetProductId(), GetOutputFormat());
  ctx->ResetRunState();
  const std::string outputQualifier = "/OUTPUT=" + (output / "*.rtf").string();
  if (ParseCommandLine(*ctx, {input.string(), outputQualifier}) != 0)
    return 0;
  auto toCaller = [&onMessage](const char* text) {
    if (onMessage)
      onMessage(text);
  };
  ctx->GetLogErrorHandler().SetMessageCallback(toCaller);
  ctx->GetLogErrorHandler().SetDiagnosticCallback([](const char*) {});
  auto sets = std::make_unique<RunPolicySets>();
  sets->user.AttachContext(ctx.get());
  sets->policyFile.AttachContext(ctx.get());
  sets->user.ApplyCommandSettings(*ctx);
  LineDecisionRecorder recorder(*ctx, decisions);
  if (why)
    ctx->Why = &decisions.why;
  const TextString name(input.string().c_str());
  const int converted = ConvertOneFile(*sets, *ctx, name, name, recorder) == 1 ? 1 : 0;
  decisions.reading = ctx->Reading;
  ctx->Why = nullptr;
  return converted;
}

// The decision of input line number line of the main text; null when no such line was written.
inline const WrittenLine* DecisionOfLine(const DocumentDecisions& decisions, int line) {
  for (const WrittenLine& decision : decisions.lines) {
    if (decision.block == 0 && decision.line == line)
      return &decision;
  }
  return nullptr;
}

// One line of --why: "      proposes NumberedHeading: NumberedHeading (type 151)" or
// "      refused by CentredHeading: CentredHeading (the document does not open with a centred
// title)" (on one line); a rule of None prints as '-'.
inline std::string WhyLine(const WhyNote& note) {
  std::string line = note.kind == WhyKind::Proposes ? "      proposed by " : "      refused by ";
  line += note.detector;
  line += ": ";
  line += note.rule == LineRule::None ? std::string("-") : std::string(LineRuleName(note.rule));
  if (!note.detail.empty())
    line += " (" + note.detail + ")";
  return line + "\n";
}

// What --why prints under the line of decision d that the detectors noted (notes, in the order
// the lines were analysed): each proposal and refusal once in a row, then the winner, the
// decision itself. Empty where no detector noted the line.
inline std::string WhyOfLine(const std::vector<const WhyNote*>& notes, const WrittenLine& d) {
  if (notes.empty())
    return {};
  std::string why;
  std::string last;
  for (const WhyNote* note : notes) {
    std::string line = WhyLine(*note);
    if (line != last)
      why += line;
    last = std::move(line);
  }
  return why + "      winner: " + std::string(LineRuleName(d.rule)) + " (type " +
         std::to_string(d.type) + ")\n";
}

// One line per field of the document's reading, on and off ("reading Expect Capitalised
// Headings: off (numbered only: ...; numbered 2, underlined 0, ...)"), one line per heading of
// the outline plan ("reading Outline plan, line 12: level 2 (SetInSection)"), a line naming the
// columns, then one line per line written: '+' for a
// line of a definition's block, the number, type code, rule, then '|' and the layout rule for
// a line kept as laid out (else '.' and the rule that found it text), the mark's
// strength, the reason the line ends its paragraph ('-' where it does not), for a heading its
// outline level and the rule that placed it ('-' for its type's level), the facts ('L' the
// fence closing a listing, 'M' on a comment's margin, 'W' a rule across the page; '-' for
// none), and the start of the text:
//   "   12   113 UnderlinedHeading            . Heading             0 -                    o2 -   
//   - Installing" (on one line)
// and before the first line of each pre-formatted region one line with its lines, form and
// rule:
//   "region 40-52 (13 lines): Preformatted by SymbolColumns"
inline std::string DumpLineDecisions(const DocumentDecisions& decisions) {
  auto regionLine = [](const RegionRecord& r) {
    char head[160];
    std::snprintf(head, sizeof head, "%sregion %d-%d (%d lines): %s by %s\n",
                  r.block > 0 ? "+" : "", r.firstLine, r.lastLine, r.lineCount,
                  std::string(RegionFormName(r.form)).c_str(),
                  std::string(RegionRuleName(r.rule)).c_str());
    return std::string(head);
  };
  char names[160];
  std::snprintf(names, sizeof names, "%5s %5s %-28s %c %-18s %2s %-20s %-24s %-5s %s\n",
                "line", "type", "line rule", '|', "layout rule", "st", "paragraph end",
                "outline", "facts", "text");
  std::string dump;
  for (const ReadingFieldRow& row : kReadingFields)
    dump += "reading " + ReadingLine(row, decisions.reading[row.id]) + "\n";
  for (const PlannedHeading& heading : decisions.reading.Plan())
    dump += "reading " + PlannedHeadingLine(heading) + "\n";
  dump += names;
  std::size_t region = 0;
  std::map<std::pair<int, int>, std::vector<const WhyNote*>> notes;
  for (const WhyNote& note : decisions.why)
    notes[{note.block, note.line}].push_back(&note);
  // The closing lines after the input share one position (none): each is proposed once, as it
  // is appended, so the n-th closing line written takes the n-th of their notes.
  std::size_t closingNotes = 0;
  for (const WrittenLine& d : decisions.lines) {
    // Regions are recorded in the order their first lines were written.
    for (; region < decisions.regions.size(); ++region) {
      const RegionRecord& r = decisions.regions[region];
      if (r.lineCount == 0)
        continue;
      if (r.block != d.block || r.firstLine != d.line)
        break;
      dump += regionLine(r);
    }
    std::string outline = "-";
    if (const int level = OutlineLevelOf(d); level > 0) {
      outline = "o" + std::to_string(level) + " " +
                (d.outline.level > 0 ? std::string(LineRuleName(d.outline.rule)) : "-");
    }
    std::string facts;
    if (d.facts.closesListing)
      facts += 'L';
    if (d.facts.commentMargin)
      facts += 'M';
    if (d.facts.pageWideRule)
      facts += 'W';
    if (d.facts.framedTitle)
      facts += 'F';
    if (d.facts.centredHeading)
      facts += 'C';
    const std::string paragraphEnd =
        d.paragraphEnd == LineRule::None ? "-" : std::string(LineRuleName(d.paragraphEnd));
    char head[240];
    std::snprintf(head, sizeof head, "%s%4d %5d %-28s %c %-18s %2d %-20s %-24s %-5s ",
                  d.block > 0 ? "+" : " ", d.line, d.type,
                  std::string(LineRuleName(d.rule)).c_str(), d.laidOut ? '|' : '.',
                  std::string(LayoutRuleName(d.layout)).c_str(), ScoreOf(d.strength),
                  paragraphEnd.c_str(), outline.c_str(), facts.empty() ? "-" : facts.c_str());
    dump += head + d.text.substr(0, 60) + "\n";
    if (const auto found = notes.find({d.block, d.line}); found != notes.end()) {
      if (d.block != -1)
        dump += WhyOfLine(found->second, d);
      else if (closingNotes < found->second.size())
        dump += WhyOfLine({found->second[closingNotes++]}, d);
    }
  }
  // A region whose first line was not among the lines written still shows.
  for (; region < decisions.regions.size(); ++region) {
    if (decisions.regions[region].lineCount > 0)
      dump += regionLine(decisions.regions[region]);
  }
  return dump;
}
