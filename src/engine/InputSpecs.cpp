#include "engine/InputSpecs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/CommandLine.h"
#include "engine/Context.h"
#include "platform/FileSystem.h"
#include "policy/FileControl.h"
#include "policy/StatementReading.h"
#include "text/Statement.h"
#include "text/StatementFile.h"
#include "text/StringList.h"
#include "text/PathUtils.h"

static bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
static bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// Why name cannot be opened for reading (an errno), 0 when it can. A name that leads through
// a link someone else planted in a shared folder is refused by its own conversion, which
// says so: the other files found beside it are converted.
static int ReadingRefusal(const char* name) {
  FileIdentity identity;
  std::FILE* file = OpenForReading(name, identity);
  if (file == nullptr && errno == kErrorForeignLinkOnRead) return 0;
  if (file == nullptr) return errno != 0 ? errno : ENOENT;
  std::fclose(file);
  return 0;
}

// The name after the last folder separator.
static bool IsDotEntry(const TextString& path) {
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path.CharAt(i) == '/' || path.CharAt(i) == '\\') start = i + 1;
  const char* name = path.GetText() + start;
  return TextString(name).Compare(".", 1, 0) || TextString(name).Compare("..", 1, 0);
}

// Each empty file the lister left out, as a warning of level 7.
static void ReportEmptyFiles(Context& ctx) {
  constexpr int kEmptyFileLevel = 7;
  const StringList& empty = ctx.FileLister.GetEmptyFiles();
  TextString message;
  for (int i = 0; i < empty.GetCount(); ++i) {
    message.Assign("WARNING: File is empty ");
    message.Append(empty.GetItem(i)->text);
    ctx.GetLogErrorHandler().Report(message.GetText(), kEmptyFileLevel);
  }
}

// Each temporary file a killed run left that the wildcard matched, as an INFO line.
static void ReportLeftoverFiles(Context& ctx) {
  const StringList& leftovers = ctx.FileLister.GetLeftoverFiles();
  TextString message;
  for (int i = 0; i < leftovers.GetCount(); ++i) {
    message.Assign("INFO: Left out ");
    message.Append(leftovers.GetItem(i)->text);
    message.Append(": a temporary file that a stopped run left behind");
    ctx.GetLogErrorHandler().Report(message.GetText(), 10);
  }
}

void ExpandFileSpec(Context& ctx, const TextString& specification,
                    const TextString& policyFileName, const TextString& steeringLine) {
  int folderCount = 0;
  TextString first;
  ctx.FileLister.ListMatchingFiles(specification, ctx.Commands.searchSubfolders, 0, folderCount,
                                   first);
  // The lister delivers names in directory order; the run converts them sorted.
  ReportLeftoverFiles(ctx);
  StringList matches;
  matches.CopyFrom(ctx.FileLister.GetFiles());
  // A specification that found nothing but empty files is reported by the caller, once, as
  // the error it is; beside files to convert each empty one is a warning.
  if (matches.GetCount() == 0) {
    ctx.UnmatchedSpecs.Append(specification.GetText());
    return;
  }
  ReportEmptyFiles(ctx);
  matches.Sort(true, false, false);

  if (const int refusal = ReadingRefusal(matches.GetItem(0)->text.GetText())) {
    TextString message("ERROR: Can't find or open ");
    AppendShownName(message, specification);
    message.Append(": ");
    message.Append(std::strerror(refusal));
    ctx.SessionMessage(message.GetText());
    return;
  }
  for (int i = 0; i < matches.GetCount(); ++i) {
    const TextString& name = matches.GetItem(i)->text;
    if (IsDotEntry(name)) continue;
    ctx.InputFiles.Append(name.GetText());
    ctx.InputSpecs.Append(specification.GetText());
    ctx.InputPolicyFiles.Append(policyFileName.GetText());
    ctx.InputSteeringLines.Append(steeringLine.GetText());
  }
}

// Every "<name>" first, then every blank-separated word of what is left. An unclosed "<"
// stays in a word of its own.
static void ExpandNameList(Context& ctx, const TextString& list, const TextString& policyFileName,
                           const TextString& steeringLine) {
  TextString rest(list);
  TextString name;
  int open = -1;
  int from = 0;
  while (rest.FindChar(from, '<', &open, 1)) {
    int close = -1;
    if (!rest.FindChar(open + 1, '>', &close, 1)) break;
    name.AssignSubstring(rest.GetText(), open + 1, close - open - 1);
    if (!name.IsEmpty()) ExpandFileSpec(ctx, name, policyFileName, steeringLine);
    rest.ReplaceSpan(open, close - open + 1, " ");
    from = open + 1;
  }
  std::vector<TextString> words;
  SplitCommandWords(rest, words);
  for (const TextString& word : words) ExpandFileSpec(ctx, word, policyFileName, steeringLine);
}

// The text before the first double quote, when glued to it, is a folder for every quoted
// name ("/data/in/\"a b.txt\" \"c.txt\""); otherwise it holds names of its own. Text between
// the quoted names is a name list, so no name given is dropped.
static void ExpandQuotedList(Context& ctx, const TextString& list,
                             const TextString& policyFileName, const TextString& steeringLine) {
  std::vector<TextString> pieces(1);
  for (int i = 0; i < list.GetLength(); ++i) {
    const char c = list.CharAt(i);
    if (c == '"') {
      pieces.emplace_back();
      continue;
    }
    pieces.back().AppendChar(c);
  }
  const TextString& lead = pieces[0];
  const bool leadIsFolder = !lead.IsEmpty() && !IsBlankChar(lead.CharAt(lead.GetLength() - 1));
  TextString folder;
  if (leadIsFolder)
    folder.Assign(lead);
  else
    ExpandNameList(ctx, lead, policyFileName, steeringLine);

  TextString item;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (i % 2 == 0) {
      ExpandNameList(ctx, pieces[i], policyFileName, steeringLine);
      continue;
    }
    if (pieces[i].IsEmpty()) continue;
    item.Assign(folder);
    // An entry written with a leading separator ("/d/" "\"/a.txt\"") joins the folder once.
    const bool bothSeparate = !folder.IsEmpty() &&
                              IsPathSeparator(folder.CharAt(folder.GetLength() - 1)) &&
                              IsPathSeparator(pieces[i].CharAt(0));
    if (bothSeparate)
      item.Append(pieces[i].GetText() + 1);
    else
      item.Append(pieces[i]);
    ExpandFileSpec(ctx, item, policyFileName, steeringLine);
  }
}

// A list quotes its names in pairs, each closing quote ending a word ("a b.txt" c.txt); quotes
// that do not (a"b.txt c"d.txt: two names that hold one quote each) are characters of names.
static bool IsQuotedList(const TextString& list) {
  int quotes = 0;
  for (int i = 0; i < list.GetLength(); ++i) {
    if (list.CharAt(i) != '"') continue;
    ++quotes;
    const bool closing = quotes % 2 == 0;
    if (closing && i + 1 < list.GetLength() && !IsBlankChar(list.CharAt(i + 1))) return false;
  }
  return quotes > 0 && quotes % 2 == 0;
}

static void ExpandInputList(Context& ctx, const TextString& list, const TextString& policyFileName,
                            const TextString& steeringLine) {
  if (IsQuotedList(list))
    ExpandQuotedList(ctx, list, policyFileName, steeringLine);
  else
    ExpandNameList(ctx, list, policyFileName, steeringLine);
}

// The session lines of a steering-file line belong to the run: they join the caller's
// pending text and reach its log.
static void CarrySessionText(Context& from, Context& to) {
  if (from.PendingSessionText.IsEmpty()) return;
  if (!to.PendingSessionText.IsEmpty()) to.PendingSessionText.AppendChar('\n');
  to.PendingSessionText.Append(from.PendingSessionText);
  from.PendingSessionText.SetEmpty();
  if (to.GetLogErrorHandler().WriteLogLine(to.PendingSessionText.GetText()) != 0)
    to.PendingSessionText.SetEmpty();
}

// Each line is a command of its own: its qualifiers act on a short-lived Context reset after
// every line; its files and policy file reach the caller's lists.
static int ReadSteeringFile(Context& ctx, const TextString& fileName) {
  StatementFile file;
  if (!file.OpenForRead(fileName.GetText(), 0)) {
    TextString message("ERROR: Can't open \"");
    AppendShownName(message, fileName);
    message.AppendChar('"');
    ctx.SessionMessage(message.GetText());
    return 0;
  }
  Context lineContext(ctx.GetProductId(), ctx.GetOutputType());
  // The lines' messages go where the caller's go (a program's window for messages).
  lineContext.GetLogErrorHandler().CopySettings(ctx.GetLogErrorHandler());
  FileControl control;
  control.AttachContext(&lineContext);
  control.Bool(PolicyId::DisplayMessages).value = ctx.Commands.displayMessages;

  Statement statement;
  TextString line, commandText;
  while (ReadStatement(file, statement, control, lineContext, nullptr)) {
    line.Assign(statement);
    commandText.Assign(line);
    // A run told to be silent stays silent while its steering file is read.
    lineContext.Commands.displayMessages = ctx.Commands.displayMessages;
    if (ParseCommandLine(commandText, lineContext) == 1)
      ExpandInputList(ctx, lineContext.Commands.inputList, lineContext.Commands.policyFileName,
                      line);
    CarrySessionText(lineContext, ctx);
    lineContext.ResetCommandState();
    statement.SetEmpty();
  }
  file.CloseAll();
  return 1;
}

// The name a specification gives whole: the text between its "<" and ">", else the text
// itself.
static TextString WholeName(const TextString& specification) {
  const int length = specification.GetLength();
  TextString name(specification);
  if (length >= 2 && specification.CharAt(0) == '<' && specification.CharAt(length - 1) == '>')
    name.AssignSubstring(specification, 1, length - 2);
  return name;
}

int ConvertFileSpecs(int steering, const TextString& steeringFileName,
                     const TextString& specification, const TextString& policyFileName,
                     Context& ctx, int listFlag) {
  if (steering) return ReadSteeringFile(ctx, steeringFileName);
  const TextString noSteeringLine;
  // A file's own name is taken as it is: its quotes, blanks, "<" or wildcard characters are
  // characters of the name, not a list or a pattern.
  const TextString whole = WholeName(specification);
  if (GetFileKind(whole.GetText()) == FileKind::Regular) {
    ExpandFileSpec(ctx, whole, policyFileName, noSteeringLine);
    return 1;
  }
  if (IsQuotedList(specification)) {
    ExpandQuotedList(ctx, specification, policyFileName, noSteeringLine);
    return 1;
  }
  // Names that hold a quote of their own are a list of names.
  if (whole.ContainsChar('"')) {
    // Split at blanks only: a quote here pairs with nothing.
    TextString name;
    for (int i = 0; i <= whole.GetLength(); ++i) {
      if (i < whole.GetLength() && !IsBlankChar(whole.CharAt(i))) {
        name.AppendChar(whole.CharAt(i));
        continue;
      }
      if (!name.IsEmpty()) ExpandFileSpec(ctx, name, policyFileName, noSteeringLine);
      name.SetEmpty();
    }
    return 1;
  }
  if (listFlag) {
    ExpandNameList(ctx, specification, policyFileName, noSteeringLine);
    return 1;
  }
  ExpandFileSpec(ctx, specification, policyFileName, noSteeringLine);
  return 1;
}
