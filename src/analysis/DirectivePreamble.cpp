/*
 * Queues onto a statement reader, ahead of the document's own lines, the directives that open an
 * HTML conversion and the text of the fragments file. WriteDefaultDirectives chooses what to queue
 * from the output type and the policies, and calls ProcessIncludeFiles last. AddClosingEndPre
 * queues the END_PRE that matches a queued BEGIN_PRE, under the same policy test. Each directive
 * is the policy's delimiter followed by a keyword. The fragments file is read through its own
 * StatementFile, which is looked for first in the input directory and then in the include search
 * folder.
 */
#include "analysis/DirectivePreamble.h"

#include <cerrno>
#include <cstdint>

#include "engine/Context.h"
#include "policy/ConfigFileCheck.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "platform/FileSystem.h"
#include "text/PathUtils.h"
#include "text/ProductIdentity.h"
#include "text/Statement.h"
#include "text/StatementFile.h"
#include "text/TextFile.h"

static constexpr int kErrorLevel = 10;

// One line of the folio defaults: a directive (the keyword after the delimiter) or an
// in-line text queued as it is.
struct PreambleLine {
  bool directive;
  const char* text;
};

// These rows are queued in this order for rule sets 1 and 2. Each DEFINE_BLOCK is closed by the
// END_BLOCK after its in-line text, so the rows must stay in their pairs.
static constexpr PreambleLine kFolioDefaults[] = {
    {true, "DEFINE_BLOCK DEFAULT_FOLIO_FOOTER"},
    {false, "[_[VARIABLE FOLIO_FOOTER_PAGE_NUMBER]_][_[QUAD C]_]"},
    {true, "END_BLOCK"},
    {true, "DEFINE_BLOCK DEFAULT_FOLIO_HR"},
    {false, "[_[LINERULE]_]"},
    {true, "END_BLOCK"},
    {true, "DEFINE_VARIABLE FOLIO_FORMAT_CODE,0"},
    {true, "DEFINE_VARIABLE FOLIO_TEMPLATE,\"[Folio]\""},
    {true, "RESET_BLOCK PAGE_HEAD"},
    {true, "RESET_BLOCK PAGHD"},
    {false, "[_[PAGE_MARKER]_]"},
};

// The delimiter in force and the keyword.
static TextString DirectiveLine(const FileControl& fc, const char* keyword) {
  // The line is built on each call from the delimiter the policy holds now: a delimiter D and
  // "END_PRE" give D followed by END_PRE.
  TextString line(fc.GetText(PolicyId::DirectiveDelimiter));
  line.Append(keyword);
  return line;
}

static void QueueDirective(const FileControl& fc, StatementFile& reader, const char* keyword) {
  reader.AddPendingPiece(DirectiveLine(fc, keyword).GetText());
}

static int OutputTypeOf(const FileControl& fc) {
  const Context* ctx = fc.pGetContext();
  // Without a context the global output format decides.
  return ctx != nullptr ? ctx->GetOutputType() : GetOutputFormat();
}

void WriteDefaultDirectives(FileControl& fc, StatementFile& reader) {
  const int outputType = OutputTypeOf(fc);
  const bool fragments = !fc.GetText(PolicyId::FragmentsFile).IsEmpty();
  // Plain text gets no directives, only the fragments, and only when a fragments file is named.
  if (outputType == kOutputPlainText) {
    if (fragments)
      ProcessIncludeFiles(fc, reader);
    return;
  }
  // Any other format gets nothing queued, not even the fragments.
  if (outputType != kOutputHtml)
    return;
  const int ruleSet = fc.GetRuleSet();
  if (ruleSet == 1 || ruleSet == 2) {
    for (const PreambleLine& line : kFolioDefaults) {
      if (line.directive)
        QueueDirective(fc, reader, line.text);
      else
        reader.AddPendingPiece(line.text);
    }
  }
  // BEGIN_PRE is queued after the folio defaults, so the defaults are read outside the PRE block.
  // AddClosingEndPre tests the same policy to close it.
  if (fc.GetInt(PolicyId::PreserveFileStructureUsingPRE) != 0)
    QueueDirective(fc, reader, "BEGIN_PRE");
  const Context* ctx = fc.pGetContext();
  if (ctx != nullptr && ctx->Commands.sourceIsHtml != 0)
    QueueDirective(fc, reader, "BEGIN_HTML");
  // The fragments come last, after BEGIN_PRE and BEGIN_HTML.
  if (fragments)
    ProcessIncludeFiles(fc, reader);
}

void AddClosingEndPre(FileControl& fc, StatementFile& file) {
  if (fc.GetInt(PolicyId::PreserveFileStructureUsingPRE) != 0)
    QueueDirective(fc, file, "END_PRE");
}

// ---- The fragments file ----

// folder with a separator at its end (an empty folder stays empty).
static TextString AsFolder(const TextString& folder) {
  TextString out(folder);
  const char last = out.CharAt(out.GetLength() - 1);
  // Either separator counts as already present: "in" becomes "in/", while "in\" stays as it is.
  if (!out.IsEmpty() && last != '/' && last != '\\')
    out.AppendChar('/');
  return out;
}

// Opens name on reader, found in "Input directory" or else in the include search folder; an
// include of the file on top of reader as a text's INCLUDE is (TextFile::OpenIncludeForRead),
// and otherwise as a file the policies name (the fragments file): read whole, at most as much
// as a file of settings, never a file of the system, and for a policy file of another user
// only a file that user could read (FileControl::GetSettingsNamer).
static bool OpenInFolders(FileControl& fc, StatementFile& reader, const TextString& name,
                          bool include) {
  const std::uint32_t owner = ReaderOf(fc.GetSettingsNamer());
  const auto open = [&reader, include, owner](const TextString& resolved) {
    return include ? reader.OpenIncludeForRead(resolved.GetText(), kMaxConfigFileBytes)
                   : reader.OpenNamedForRead(resolved.GetText(), owner, kMaxConfigFileBytes);
  };
  TextString resolved;
  // The input directory is tried first. The include search folder is tried only when that open
  // fails and the context names a folder, so a file of the same name in the input directory wins.
  ResolveRelativePath(AsFolder(fc.GetText(PolicyId::InputDirectory)), name, resolved);
  if (open(resolved))
    return true;
  const Context* ctx = fc.pGetContext();
  if (ctx == nullptr || ctx->IncludeSearchFolder.IsEmpty())
    return false;
  ResolveRelativePath(AsFolder(ctx->IncludeSearchFolder), name, resolved);
  return open(resolved);
}

static bool PassIsRunning(const FileControl& fc) {
  const Context* ctx = fc.pGetContext();
  return ctx != nullptr && (ctx->AnalysisPass != 0 || ctx->ContentsPass != 0 || ctx->OutputPass != 0);
}

static void FollowInclude(FileControl& fc, StatementFile& reader, const Statement& line) {
  TextString name;
  (void)line.GetField(2, ' ', name);
  // The include is opened on the reader passed in, so its lines are read next from that same
  // reader. An empty name opens nothing and counts as a failure.
  const bool opened = !name.IsEmpty() && OpenInFolders(fc, reader, name, true);
  // Outside a pass nothing is reported, whether or not the open succeeded.
  if (!PassIsRunning(fc))
    return;
  TextString message(opened ? "INFO: Opened include file \"" : "ERROR: Failed to open include file \"");
  message.Append(name);
  message.AppendChar('"');
  if (opened)
    fc.ReportProgress(message.GetText());
  else
    fc.ReportMessage(message.GetText(), kErrorLevel);
}

// What a line of the fragments file does.
enum class FragmentLine { Opens, Closes, Include, OtherDirective, Text };

static FragmentLine ClassifyFragmentLine(const FileControl& fc, const Statement& line) {
  const TextString& delimiter = fc.GetText(PolicyId::DirectiveDelimiter);
  // With an empty delimiter every line would match as a prefix, so every line is taken as text
  // instead.
  if (delimiter.IsEmpty() || !line.StartsWith(delimiter.GetText(), 0))
    return FragmentLine::Text;
  TextString word;
  (void)line.GetField(1, ' ', word);
  const auto is = [&](const char* keyword) {
    // The whole first field must equal the delimiter plus the keyword; any other word after the
    // delimiter is an other directive.
    return word.EqualsText(DirectiveLine(fc, keyword), 0, 0);
  };
  if (is("DEFINE_HTML_FRAGMENT") || is("DEFINE_TEXT_FRAGMENT"))
    return FragmentLine::Opens;
  if (is("END_BLOCK") || is("RESET_HTML_FRAGMENT") || is("RESET_TEXT_FRAGMENT"))
    return FragmentLine::Closes;
  if (is("INCLUDE"))
    return FragmentLine::Include;
  return FragmentLine::OtherDirective;
}

void ProcessIncludeFiles(FileControl& fc, StatementFile& reader) {
  const TextString& fileName = fc.GetText(PolicyId::FragmentsFile);
  if (fileName.IsEmpty())
    return;
  StatementFile fragments;
  if (!OpenInFolders(fc, fragments, fileName, false)) {
    TextString message("ERROR: Can't find file ");
    message.Append(fileName);
    // A file that is there but may not be read says why.
    const int error = fragments.GetOpenError();
    // Only negative codes and EFBIG get a reason appended; any other positive code gives the bare
    // message.
    if (error < 0 || error == EFBIG) {
      message.Append(" - ");
      if (error == kRefusedNotReadableByOwner && !fc.GetSettingsNamer().file.IsEmpty())
        message.Append(NotReadableByOwnerOf(fc.GetSettingsNamer().file.GetText()).c_str());
      else if (error == EFBIG)
        message.Append(ConfigFileProblem(ConfigFileCheck::kTooLarge));
      else
        message.Append(DescribeFileError(error).c_str());
    }
    fc.ReportMessage(message.GetText(), kErrorLevel);
    return;
  }
  const StatementReadRules rules;
  InputRuleState state;
  Statement line;
  bool inFragment = false;
  while (true) {
    line.SetEmpty();
    if (!fragments.ReadStatementWith(line, rules, state))
      break;
    const FragmentLine kind = ClassifyFragmentLine(fc, line);
    switch (kind) {
      case FragmentLine::Opens:
      case FragmentLine::Closes:
        // Open and close lines are queued once here and skip the queueing below. A close line ends
        // the fragment, so later lines are dropped until the next open; a close line met outside a
        // fragment is queued all the same.
        inFragment = kind == FragmentLine::Opens;
        reader.AddPendingPiece(line.GetText());
        continue;
      case FragmentLine::Include:
        // The included lines are then read from fragments like its own. The INCLUDE line itself is
        // still queued below when inside a fragment.
        FollowInclude(fc, fragments, line);
        break;
      case FragmentLine::OtherDirective: {
        // The line is reported, and it is still queued below when it stands inside a fragment.
        TextString message("TAG ERROR: fragment file contains : ");
        message.Append(line);
        fc.ReportMessage(message.GetText(), kErrorLevel);
        break;
      }
      case FragmentLine::Text:
        break;
    }
    // Text outside any fragment is dropped.
    if (inFragment)
      reader.AddPendingPiece(line.GetText());
  }
  fragments.CloseAll();
}
