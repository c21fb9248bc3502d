#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/HeadingRegistration.h"
#include "analysis/LineContext.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "engine/OutputMode.h"
#include "policy/PolicyTable.h"
#include "convert/LineWindow.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "support/DecisionDump.h"
#include "support/LineFlags.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"
#include "text/TextPosition.h"

// A window of lines analysed as the passes of a conversion analyse them, with nothing read
// from a file or written: the analysis pass with its statistics, the policy calculation, the
// contents pass with the outline planned from its headings, then the output pass, each line
// analysed once its successor has arrived and the last one before the closing blank line.
// The window holds the whole text, as the reader would hand it over (no tab, no encoding to
// decode): a text of more lines than the passes' window is read as though every line stayed
// in it. A test reads the decision of one line as the dump prints it, so that a detector is
// tested on a few lines at the level it decides, beside the whole documents.
class AnalysedWindow {
 public:
  // text holds the window's lines, each ended by '\n' (the last one may lack it).
  explicit AnalysedWindow(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      texts_.emplace_back(text.substr(at, end - at));
      at = end + 1;
    }
    ctx_.GetLogErrorHandler().SetMessageCallback([](const char*) {});
    ctx_.GetLogErrorHandler().SetDiagnosticCallback([](const char*) {});
    for (FileControl* fc : {&analysis_, &contents_, &output_}) {
      fc->AttachContext(&ctx_);
      fc->ApplyCommandSettings(ctx_);
    }
    ctx_.ResetForFile(TextString("window.txt"));
    RunPass(analysis_, kAnalysis);
    output_.ResetFileState(0);
    output_.CalculatePolicies(0);
    contents_.ResetFileState(0);
    contents_.CalculatePolicies(0);
    contents_.Bool(PolicyId::AttemptTABLEGeneration).value = 0;
    RunPass(contents_, kContents);
    MarkPartTitles(ctx_, output_.GetInt(PolicyId::FirstSectionNumber));
    PlanOutlineLevels(ctx_);
    SetOutputModeFlags(output_);
    ctx_.Why = &why_;
    RunPass(output_, kOutput);
    ctx_.Why = nullptr;
  }
  AnalysedWindow(const AnalysedWindow&) = delete;  // the lines are linked by address
  AnalysedWindow& operator=(const AnalysedWindow&) = delete;

  // The dump line of line number (from 1) after the output pass, its runs of blanks made one
  // blank: "7 0 NamesOneALine . NamesOneALine 0 NamesOneALine - - CONFIG_CGROUPS".
  std::string DumpLine(int number) const {
    if (number < 1 || number > static_cast<int>(texts_.size()))
      return "no line " + std::to_string(number);
    return DumpLineOf(DecisionOf(*lines_[static_cast<std::size_t>(number - 1)]));
  }

  // What kvldump --why prints under line number (from 1) after the output pass: the
  // detectors' proposals and refusals, then the winner, each line's runs of blanks made one
  // blank, the lines joined by '\n'; empty where no detector noted the line.
  std::string WhyLines(int number) const {
    if (number < 1 || number > static_cast<int>(texts_.size()))
      return "no line " + std::to_string(number);
    return WhyLinesOf(why_, DecisionOf(*lines_[static_cast<std::size_t>(number - 1)]));
  }

  // The --why lines of decision among notes, as WhyLines gives them.
  static std::string WhyLinesOf(const WhyNotes& notes, const WrittenLine& decision) {
    std::vector<const WhyNote*> own;
    for (const WhyNote& note : notes) {
      if (note.block == decision.block && note.line == decision.line)
        own.push_back(&note);
    }
    const std::string why = WhyOfLine(own, decision);
    std::string out;
    for (std::size_t at = 0; at < why.size();) {
      const std::size_t end = why.find('\n', at);
      if (!out.empty())
        out += '\n';
      out += OneBlankApart(std::string_view(why).substr(at, end - at));
      at = end + 1;
    }
    return out;
  }

  // The line DumpLineDecisions prints for decision, its runs of blanks made one blank.
  static std::string DumpLineOf(const WrittenLine& decision) {
    DocumentDecisions decisions;
    decisions.lines.push_back(decision);
    std::string dump = DumpLineDecisions(decisions);
    // After the reading of the whole document and the line naming the columns.
    dump = dump.substr(dump.find('\n', dump.find(" line  type")) + 1);
    if (!dump.empty() && dump.back() == '\n')
      dump.pop_back();
    return OneBlankApart(dump);
  }

  // Runs of blanks of text made one blank, with none at either end.
  static std::string OneBlankApart(std::string_view text) {
    std::string out;
    for (const char c : text) {
      if (c == ' ' && (out.empty() || out.back() == ' '))
        continue;
      out += c;
    }
    if (!out.empty() && out.back() == ' ')
      out.pop_back();
    return out;
  }

 private:
  enum Pass { kAnalysis, kContents, kOutput };

  void RunPass(FileControl& fc, Pass pass) {
    ctx_.AnalysisPass = pass == kAnalysis ? 1 : 0;
    ctx_.ContentsPass = pass == kContents ? 1 : 0;
    ctx_.OutputPass = pass == kOutput ? 1 : 0;
    ctx_.ResetPassState();
    ctx_.Statistics.Reset();
    const int location = pass == kAnalysis   ? kLocationAnalysis
                         : pass == kContents ? kLocationContents
                                             : kLocationOutput;
    ctx_.CodeLocation = location;
    lines_.clear();
    for (const std::string& text : texts_) {
      Read(fc, text.c_str());
      if (lines_.size() > 1)
        Analyse(fc, *lines_[lines_.size() - 2], location);
    }
    // The slot after the last line receives nothing; it becomes the closing blank line.
    Read(fc, "");
    Analyse(fc, *lines_[lines_.size() - 2], location);
    SetLineType(*lines_.back(), kTypeBlank, LineRule::ClosingLine);
    lines_.back()->SetText(nullptr);
    // The input lines leave the window: counted in the analysis pass, registered as headings
    // in the contents pass, placed in the outline in the output pass.
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      PreHTML* line = lines_[i].get();
      if (pass == kAnalysis)
        (void)line->AddToStatistics(fc, ctx_.Statistics);
      else if (pass == kContents)
        ProcessContentsLine(*line, fc, ctx_);
      else
        PlanLineOutline(DecisionKeyForTests::Step(), fc, ctx_, *line);
    }
  }

  void Read(FileControl& fc, const char* text) {
    auto line = lines_.empty() ? std::make_unique<PreHTML>()
                               : std::make_unique<PreHTML>(lines_.back().get());
    line->SetText(text);
    line->SetStartPosition(fc, TextPosition(0, static_cast<int>(lines_.size()) + 1));
    lines_.push_back(std::move(line));
  }

  // As the window analyses the line before the one just read: the conversion stage first, so
  // that the analysis sees the text as the output will hold it.
  void Analyse(FileControl& fc, PreHTML& line, int location) {
    Tracker& tracker = ctx_.GetPassTracker(location);
    tracker.currentLine = &line;
    tracker.currentPosition = line.GetStartPosition();
    ctx_.LineStage = kLineStageConversion;
    line.TidyLine(static_cast<const PreHTML*>(line.GetPrevious()), fc, ctx_);
    ctx_.LineStage = kLineStageNone;
    (void)line.AnalyseLine(fc, ctx_);
  }

  Context ctx_{2, kOutputRtf};
  FileControl analysis_;
  FileControl contents_;
  FileControl output_;
  std::vector<std::string> texts_;
  std::vector<std::unique_ptr<PreHTML>> lines_;  // the input lines, then the closing line
  WhyNotes why_;  // the detectors' proposals and refusals of the output pass
};

// A case of a detector's table: a window of text, the line of it looked at, the line's dump
// line as AnalysedWindow::DumpLine gives it and what --why says of it as
// AnalysedWindow::WhyLines gives it (every row states both: a row without its why note does
// not build without a warning).
struct WindowCase {
  std::string window;    // the lines, each ended by '\n'
  int line;              // the line looked at, from 1
  const char* expected;  // its dump line
  const char* why;       // its --why lines, joined by '\n'; "" where no detector noted it
};

// Each case's line has its expected dump line and --why lines; a failure names the line and
// shows the window.
inline void ExpectDumpLines(std::span<const WindowCase> cases) {
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " of\n" << c.window);
    const AnalysedWindow window(c.window);
    EXPECT_EQ(window.DumpLine(c.line), c.expected);
    EXPECT_EQ(window.WhyLines(c.line), c.why);
  }
}
