#include "analysis/LineAnalyser.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "analysis/CodeLine.h"
#include "analysis/SourceShapes.h"
#include "analysis/TextViews.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

// The code detectors of the last line of a piece alone between blank lines: a script under
// its comment, program calls, commented-out commands, commands one a line, and a stack trace.
// Each takes the piece's lines, the last line first, as one listing (MarkScriptLines).

bool LineAnalyser::EndsPieceOverBlank() const {
  return !analysisPass_ && detectors_.codeSamples && previous_ != nullptr && !InUserRegion() &&
         IsBlankOrMissing(next_);
}

// Whether text (trimmed) is a comment line of a shell or a script: a '#' and a blank, then text.
static bool IsScriptComment(std::string_view text) {
  return text.size() > 2 && text[0] == '#' && text[1] == ' ';
}

// Whether text (trimmed) is a command: it shows a sign of code and does not read as prose.
static bool IsCommandLine(std::string_view text) {
  return !text.empty() && !IsScriptComment(text) && ShowsCodeSign(text) && !ReadsAsProse(text);
}

// The blank line between two pieces of a script ("# comment" over a command, a blank line,
// "# comment" over another command) is a line of the script: first is the first line of the
// lower piece, and when the line above the single blank line over it is a line of code kept
// as laid out, the blank line is kept with them, so that the two pieces are written as one
// listing with the author's blank line between them instead of running together as one.
// Proposes the blank line's mark, where it is such a line.
static void BlankBetweenCode(const Proposer& propose, const PreHTML& first) {
  PreHTML* blank = AsLine(first.GetPrevious());
  if (blank == nullptr || blank->GetLineType() != kTypeBlank || blank->HasFlag(kFlagRollOut))
    return;
  const PreHTML* above = AsLine(blank->GetPrevious());
  if (above == nullptr || !above->HasFlag(kFlagSampleCode) || !above->HasFlag(kFlagRollOut) ||
      above->HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  propose(*blank, Verdict().Kept(LayoutStrength::Code, LayoutRule::BlankBetweenCode));
}

// Whether line may stand in a piece of a script under its comment at indent: an untyped line
// of the text at that indent or deeper that is a command or a comment ("# then swap",
// "#---end of script---").
static bool IsScriptLine(const PreHTML& line, int indent) {
  if (line.GetIndent() < indent || line.GetLineType() != kTypeUntyped ||
      line.HasFlag(kFlagUserRegion | kFlagUserHtml))
    return false;
  const std::string_view text = line.GetLineView().trimmed;
  return text.starts_with('#') || IsCommandLine(text);
}

// A comment line ("# Count the lines of every log.") directly over commands at its indent or
// set deeper ("awk 'END { print NR }' *.log"; "1{h; r file" over "  D; }"), the lines alone
// between blank lines, is a piece of a script even at the indent of the text around it and in
// a text that expects no code: all keep their lines and are written as code, so that the
// comment does not run into the commands as one sentence.
void LineAnalyser::CommentOverCommand(const Proposer& propose) const {
  if (!EndsPieceOverBlank() || !Untyped() || line_.HasFlag(kFlagSampleCode) ||
      IsBlankOrMissing(previous_))
    return;
  // The run of lines above this one up to the blank line: its first line is the comment. In a
  // document that stands behind its comment mark, a title behind the mark heads the piece
  // below it and is none of its lines.
  const bool titled = fc_.GetRecognisedHeadings().commentMargin != 0;
  const auto headsPiece = [titled](const PreHTML* line) {
    return titled && IsHeadingType(line->GetLineType());
  };
  if (headsPiece(previous_))
    return;
  PreHTML* comment = previous_;
  while (!IsBlankOrMissing(AsLine(comment->GetPrevious())) &&
         !headsPiece(AsLine(comment->GetPrevious())))
    comment = AsLine(comment->GetPrevious());
  const int indent = comment->GetIndent();
  if (comment->GetLineType() != kTypeUntyped ||
      comment->HasFlag(kFlagUserRegion | kFlagUserHtml) ||
      !IsScriptComment(comment->GetLineView().trimmed))
    return;
  if (!IsCommandLine(line_.GetLineView().trimmed) || !IsScriptLine(line_, indent))
    return Refused(propose, "a script's comment over a last line that is no command of a script "
                            "at its indent", LineRule::CommentOverCommand);
  for (PreHTML* line = AsLine(comment->GetNext()); line != &line_; line = AsLine(line->GetNext())) {
    if (!IsScriptLine(*line, indent))
      return Refused(propose, "a script's comment over a command, a line between them no "
                              "line of a script");
  }
  MarkScriptLines(propose, *comment, LineRule::CommentOverCommand, LayoutRule::CommentOverCommand);
}

void LineAnalyser::MarkScriptLines(const Proposer& propose, PreHTML& first, LineRule lineRule,
                                   LayoutRule layoutRule) const {
  BlankBetweenCode(propose, first);
  if (&first != &line_)
    propose(LineSpan::Between(first, *AsLine(line_.GetPrevious())), CodeLine(lineRule, layoutRule));
  propose(line_, Verdict()
                     .Type(kTypeUntyped, lineRule)
                     .Proposed(LayoutStrength::Code, layoutRule)
                     .SetsFlags(kFlagSampleCode));
}

// Whether text (trimmed) calls a program: a name of lower-case letters and digits, then an
// option ("-pi") or a quoted argument ("'s|old|new|g'"), and no prose.
static bool IsProgramCall(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= text.size() || !IsAsciiLower(text[0]) ||
      !std::all_of(text.begin(), text.begin() + blank,
                   [](char c) { return IsAsciiLower(c) || IsAsciiDigit(c); }))
    return false;
  const char argument = text[blank + 1];
  return (argument == '-' || argument == '\'') && IsCommandLine(text);
}

// Two or more program calls at one indent, alone between blank lines ("perl -pi -e
// 's|old|new|g' *.conf      # or" over the same command given a list of files), are commands
// even at the indent of the text around them: they keep their lines and are written as code,
// so that the marks in them ('|') do not cut them into the cells of a table.
void LineAnalyser::CommandLines(const Proposer& propose) const {
  if (!EndsPieceOverBlank() || !Untyped() || line_.HasFlag(kFlagSampleCode) ||
      !IsProgramCall(line_.GetLineView().trimmed))
    return;
  PreHTML* first = &line_;
  for (PreHTML* above = previous_; !IsBlankOrMissing(above);
       above = AsLine(above->GetPrevious())) {
    if (above->GetIndent() != line_.GetIndent() || above->GetLineType() != kTypeUntyped ||
        above->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagSampleCode) ||
        !IsProgramCall(above->GetLineView().trimmed))
      return Refused(propose, "a program call under a line that is no program call at its "
                              "indent");
    first = above;
  }
  if (first == &line_)
    return Refused(propose, "a program call alone between blank lines");
  MarkScriptLines(propose, *first, LineRule::CommandLines, LayoutRule::CommandLines);
}

// The command a commented-out line holds: the text after its '#' and the blanks that follow
// it ("#  ./configure --with-x" holds "./configure --with-x"), or empty when text (trimmed)
// is no such line: no blank after the '#', a second '#', or a sentence of prose.
static std::string_view CommentedCommand(std::string_view text) {
  if (text.size() < 3 || text[0] != '#' || text[1] != ' ')
    return {};
  const std::string_view command = LeftTrimmed(text.substr(1));
  if (command.starts_with('#') || ReadsAsProse(command))
    return {};
  return command;
}

// Two or more commented-out commands at one indent, alone between blank lines ("#
// ./configure --with-x" over "#  make" and "# make install"), are lines of a script that the
// reader uncomments one by one: they keep their lines and are written as code, so that they do
// not run together into a sentence or part a '#' from its command as the term of a list. One
// of them at least shows a sign of code; none reads as prose.
void LineAnalyser::CommentedCommands(const Proposer& propose) const {
  if (!EndsPieceOverBlank() || !Untyped() || line_.HasFlag(kFlagSampleCode))
    return;
  std::string_view command = CommentedCommand(line_.GetLineView().trimmed);
  if (command.empty())
    return;
  bool code = IsCommandLine(command);
  PreHTML* first = &line_;
  for (PreHTML* above = previous_; !IsBlankOrMissing(above);
       above = AsLine(above->GetPrevious())) {
    if (above->GetIndent() != line_.GetIndent() || above->GetLineType() != kTypeUntyped ||
        above->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagSampleCode))
      return Refused(propose, "a commented-out command under a line of another indent or kind");
    command = CommentedCommand(above->GetLineView().trimmed);
    if (command.empty())
      return Refused(propose, "a commented-out command under a line that is none");
    code = code || IsCommandLine(command);
    first = above;
  }
  if (first == &line_ || !code)
    return Refused(propose, "a commented-out command alone, or commands none of which shows a "
                            "sign of code");
  MarkScriptLines(propose, *first, LineRule::CommentedCommands, LayoutRule::CommentedCommands);
}

// Whether text (trimmed) is a command typed after a shell prompt: "$ " or "% " and a command
// that starts with no digit ("$ make install"; "$ 5 a month" is a price).
static bool IsPromptedCommand(std::string_view text) {
  return text.size() > 2 && (text[0] == '$' || text[0] == '%') && text[1] == ' ' &&
         text[2] != ' ' && text[2] != '\t' && !IsAsciiDigit(text[2]);
}

// Whether text (trimmed) is a command of a keyword and a number, as mail to a tracker's
// control address gives them ("severity 123456 important", "retitle 123456 new title"): a
// word of lower-case letters, a blank, and a number that ends there or at a blank.
static bool IsNumberedCommand(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos || blank < 2 ||
      !std::all_of(text.begin(), text.begin() + blank, [](char c) { return IsAsciiLower(c); }))
    return false;
  std::size_t end = blank + 1;
  while (end < text.size() && IsAsciiDigit(text[end]))
    ++end;
  return end > blank + 1 && (end == text.size() || text[end] == ' ');
}

// Whether text (trimmed) is one word of lower-case letters alone: the word that closes a list
// of commands to a tracker ("thanks", "quit").
static bool IsClosingWord(std::string_view text) {
  return text.size() >= 2 &&
         std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiLower(c); });
}

// Commands one a line, alone between blank lines, are lines of a session or of a message
// that a program reads line by line: run together, they would read as one sentence and, for a
// program, change what they do. Two shapes, each its own rule: commands after a shell prompt
// ("$ ./configure" over "$ make"), the first line prompted, with the output printed between
// them at the prompt's indent (a line set deeper under a "$ term" is the term's definition, as
// a glossary marks its terms); and two or more commands of a keyword and a number
// ("retitle 123456 new title" over "severity 123456 important"), a closing word alone
// ("thanks") allowed as the last line. They keep their lines and are written as code.
void LineAnalyser::CommandsOneALine(const Proposer& propose) const {
  if (!EndsPieceOverBlank() || !Untyped() || line_.HasFlag(kFlagSampleCode))
    return;
  PreHTML* first = &line_;
  for (PreHTML* above = previous_; !IsBlankOrMissing(above);
       above = AsLine(above->GetPrevious())) {
    if (above->GetLineType() != kTypeUntyped ||
        above->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagSampleCode))
      return;
    first = above;
  }
  if (first == &line_)
    return;
  const int indent = first->GetIndent();
  if (IsPromptedCommand(first->GetLineView().trimmed)) {
    for (const PreHTML* line = first; line != nullptr; line = AsLine(line->GetNext())) {
      if (line->GetIndent() != indent)
        return Refused(propose, "commands after a prompt, a line of them at another indent");
      if (line == &line_)
        break;
    }
    MarkScriptLines(propose, *first, LineRule::PromptedCommands, LayoutRule::PromptedCommands);
    return;
  }
  int numbered = 0;
  for (const PreHTML* line = first; line != nullptr; line = AsLine(line->GetNext())) {
    const std::string_view text = line->GetLineView().trimmed;
    const bool closing = line == &line_ && IsClosingWord(text);
    if (line->GetIndent() != indent || (!IsNumberedCommand(text) && !closing)) {
      if (numbered > 0)
        Refused(propose, "commands of a keyword and a number, a line among them of another "
                         "shape or indent", LineRule::ControlCommands);
      return;
    }
    numbered += closing ? 0 : 1;
    if (line == &line_)
      break;
  }
  if (numbered < 2)
    return Refused(propose, "one command of a keyword and a number over a closing word: "
                            "commands one a line are two or more", LineRule::ControlCommands);
  MarkScriptLines(propose, *first, LineRule::ControlCommands, LayoutRule::ControlCommands);
}

// Whether text (trimmed) opens with "at" or "by", a code address and a colon: a frame of a
// memory checker's report ("at 0x4C2B0E0: malloc (vg_replace_malloc.c:299)", "by 0x40052D:
// ???"), the first frame at the place of the fault, each caller by the one it called.
static bool IsAddressFrame(std::string_view text) {
  if (!(text.starts_with("at 0x") || text.starts_with("by 0x")))
    return false;
  std::size_t end = 5;
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) != 0)
    ++end;
  return end > 5 && end < text.size() && text[end] == ':';
}

// Whether text (trimmed) is a frame of a stack trace: a call "at" a qualified name with its
// place in brackets ("at com.example.Main.run(Main.java:42)"), a file and line of a script
// ("File \"/usr/lib/x.py\", line 17, in main"), a numbered frame of a debugger ("#1
// 0x0804 in main () at x.c:5"), or a frame of a memory checker (IsAddressFrame).
static bool IsStackFrame(std::string_view text) {
  if (IsAddressFrame(text))
    return true;
  if (text.starts_with("at ") && text.ends_with(')')) {
    const std::size_t open = text.find('(');
    return open != std::string_view::npos && text.substr(3, open - 3).find('.') != std::string_view::npos;
  }
  if (text.starts_with("File \""))
    return text.find("\", line ") != std::string_view::npos;
  return text.size() > 2 && text[0] == '#' && IsAsciiDigit(text[1]) &&
         text.find(" in ") != std::string_view::npos;
}

// A stack trace alone between blank lines keeps its lines and is written as code: two frames
// or more (IsStackFrame), at most one line above the first (the error's heading, "Traceback
// (most recent call last):") and at most two under the last (the source line of the frame
// and the error). Run together, its frames would be poured into one justified paragraph. A
// trace set in under the line of a bullet that introduces it ("* A leak report:") is its
// example, no text of the item: the bullet's line bounds it as a blank line would, and the
// trace's lines stand further in than the item's text.
void LineAnalyser::StackTrace(const Proposer& propose) const {
  if (!EndsPieceOverBlank() || (!Untyped() && Type() != kTypeNewParagraph))
    return;
  constexpr int kMostAboveFrames = 1;
  constexpr int kMostUnderFrames = 2;
  PreHTML* first = &line_;
  int frames = 0;
  int underFrames = 0;  // lines under the last frame, counted from the bottom up
  int aboveFrames = 0;  // lines above the topmost frame seen so far
  for (PreHTML* line = &line_; !IsBlankOrMissing(line); line = AsLine(line->GetPrevious())) {
    const int type = line->GetLineType();
    if (IsMarkedBulletType(type) && line != &line_) {
      // The trace is set in beyond the item's text; a line at that text goes on with it.
      const LineWords words = WordsOf(View(*line));
      if (words.secondColumn < 0 || first->GetIndent() <= line->GetIndent() + words.secondColumn) {
        if (frames >= 2)
          Refused(propose, "frames of a stack trace set in no further than the text of the item "
                           "over them", LineRule::StackTrace);
        return;
      }
      break;
    }
    if ((type != kTypeUntyped && type != kTypeNewParagraph && type != kTypeBulletContinuation) ||
        line->HasFlag(kFlagUserRegion | kFlagUserHtml)) {
      if (frames >= 2)
        Refused(propose, "frames of a stack trace under a line of another kind or a user's "
                         "region", LineRule::StackTrace);
      return;
    }
    if (IsStackFrame(line->GetLineView().trimmed)) {
      ++frames;
      aboveFrames = 0;
    } else if (frames == 0) {
      ++underFrames;
    } else {
      ++aboveFrames;
    }
    if (underFrames > kMostUnderFrames || aboveFrames > kMostAboveFrames) {
      if (frames >= 2)
        Refused(propose, "frames of a stack trace with more lines above or under them than a "
                         "trace has", LineRule::StackTrace);
      return;
    }
    first = line;
  }
  if (frames < 2) {
    if (frames == 1)
      Refused(propose, "one frame of a stack trace: a trace has two or more",
              LineRule::StackTrace);
    return;
  }
  MarkScriptLines(propose, *first, LineRule::StackTrace, LayoutRule::StackTrace);
}
