#include "convert/ConvertDriver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/HeadingLinks.h"
#include "analysis/HeadingRegistration.h"
#include "analysis/DirectivePreamble.h"
#include "engine/OutputMode.h"
#include "policy/ValueConversions.h"
#include "engine/AuxFileNames.h"
#include "engine/Context.h"
#include "convert/LineWindow.h"
#include "convert/ListFile.h"
#include "engine/StatisticsReport.h"
#include "platform/FileSystem.h"
#include "platform/MemoryReserve.h"
#include "platform/RunFiles.h"
#include "platform/TemporaryFiles.h"
#include "policy/FileControl.h"
#include "rtf/HelpFiles.h"
#include "rtf/RTFFile.h"
#include "tables/PreForm.h"
#include "rtf/RtfHelpers.h"
#include "text/BinaryContent.h"
#include "text/PathUtils.h"
#include "text/StringList.h"
#include "text/StatementTypes.h"

bool IsSameFile(const TextString& first, const TextString& second) {
  if (first.IsEmpty() || second.IsEmpty())
    return false;
  // Different spellings of one file (relative forms, links, "./") denote the same file.
  return first.Equals(second) || IsSameExistingFile(first.GetText(), second.GetText());
}

// ---- Small reporting helpers ----

static void ReportWithName(FileControl& fc, const char* text, const TextString& name, int level) {
  TextString message(text);
  AppendShownName(message, name);
  fc.ReportMessage(message.GetText(), level);
}

static void ProgressWithName(FileControl& fc, const char* text, const TextString& name) {
  TextString message(text);
  AppendShownName(message, name);
  fc.ReportProgress(message.GetText());
}

// The output named is refused: it is the input, under its own name or another (a link).
static void ReportSameAsInput(FileControl& fc, const TextString& outputName,
                              const TextString& inputName) {
  TextString message("ERROR: Output file has same name as input file - ");
  AppendShownName(message, outputName);
  if (!outputName.EqualsText(inputName, 1, 0)) {
    message.Append(" (the input ");
    AppendShownName(message, inputName);
    message.AppendChar(')');
  }
  fc.ReportMessage(message.GetText(), 10);
}

// "ERROR: " + text + name + ": " + why the file could not be opened for writing.
static void ReportOpenFailure(FileControl& fc, const char* text, const TextString& name,
                             int error) {
  TextString message(text);
  AppendShownName(message, name);
  message.Append(": ");
  message.Append(DescribeFileError(error).c_str());
  fc.ReportMessage(message.GetText(), 10);
}

static void SetPasses(Context& ctx, int analysis, int contents, int output) {
  ctx.AnalysisPass = analysis;
  ctx.ContentsPass = contents;
  ctx.OutputPass = output;
}

// A bare name lies in "Output directory"; a name that carries its folder is not resolved
// again (a relative folder would be doubled).
static void ResolveInOutputDirectory(const FileControl& fc, const TextString& name,
                                     TextString& resolved) {
  TextString folder, baseName, extension;
  SplitPath(name, folder, baseName, extension);
  if (!folder.IsEmpty()) {
    resolved = name;
    return;
  }
  ResolveRelativePath(fc.GetText(PolicyId::OutputDirectory), name, resolved);
}

// Opens a diagnostics file (list or statistics) under "Output directory". A name that would
// replace the input is refused. false when the file is not open. The file is written as a
// document is, whole or not at all (FinishDiagnosticsFile): a full disk leaves no half-written
// list file in place of an earlier one; batch (when given) holds it to be put in place with
// the conversion's other files.
static bool OpenDiagnosticsFile(FileControl& fc, const TextString& name,
                                const TextString& inputName, TextFile& file,
                                ReplacementBatch* batch) {
  TextString resolved;
  ResolveInOutputDirectory(fc, name, resolved);
  ProgressWithName(fc, "Generating diagnostics file ", resolved);
  if (IsSameFile(resolved, inputName)) {
    ReportSameAsInput(fc, resolved, inputName);
    return false;
  }
  file.SetReplacementBatch(batch);
  if (!file.OpenReplacement(resolved.GetText())) {
    ReportOpenFailure(fc, "ERROR: Can't open diagnostics file ", resolved, file.GetOpenError());
    return false;
  }
  return true;
}

// Reports an input that could not be opened for error (an errno or a FileRefusal): a file
// that is there but may not be read (another file, changed, no regular file) is named as one
// that cannot be read, not as one that cannot be found.
static void ReportInputNotOpened(FileControl& fc, const TextString& inputName, int error) {
  TextString message(error < 0 ? "ERROR: Can't read file " : "ERROR: Can't find file ");
  AppendShownName(message, inputName);
  if (error != 0) {
    message.Append(": ");
    message.Append(DescribeFileError(error).c_str());
  }
  fc.ReportMessage(message.GetText(), 10);
}

// Opens the input of a pass; false after reporting when it cannot be read.
static bool OpenPassInput(FileControl& fc, const TextString& inputName,
                          const StatementSource* source, RTFFile& reader) {
  reader.SetSource(source);
  if (reader.OpenForRead(inputName.GetText(), 0))
    return true;
  ReportInputNotOpened(fc, inputName, reader.GetOpenError());
  return false;
}

// False, after reporting, when a file the pass read (the input or an include) was written
// while the pass read it, or since an earlier pass did: the document would be made of text
// that the passes before never saw.
static bool ReadUnchanged(FileControl& fc, const TextFile& reader) {
  if (reader.GetChangedFile().empty())
    return true;
  ReportInputNotOpened(fc, TextString(reader.GetChangedFile().c_str()), kRefusedChanged);
  return false;
}

// The list file of a pass becomes the Context's current one while the pass writes it.
static void OpenPassListFile(FileControl& fc, Context& ctx, const TextString& listName,
                             const TextString& inputName, TextFile& listFile,
                             ReplacementBatch* batch) {
  ctx.ListFile = nullptr;
  if (listName.IsEmpty())
    return;
  if (OpenDiagnosticsFile(fc, listName, inputName, listFile, batch))
    ctx.ListFile = &listFile;
}

// A reader that met a UTF-8 or UTF-16 byte-order mark delivered UTF-8: the writer must know.
static void NoteInputEncoding(Context& ctx, const TextFile& reader) {
  if (reader.IsUtf8() || reader.IsUtf16())
    ctx.Utf8Input = 1;
}

// Puts a diagnostics file in place; one that could not be written whole is reported and
// removed.
static void FinishDiagnosticsFile(FileControl& fc, TextFile& file) {
  const std::string name = file.GetReplacedName();
  const TextFile::Replacement outcome = file.FinishReplacement(true);
  ReportReplacement(fc, outcome, name, file.GetReplacementError());
}

static void ClosePassListFile(FileControl& fc, Context& ctx, TextFile& listFile) {
  WriteListLegend(ctx.ListFile);
  FinishDiagnosticsFile(fc, listFile);
  ctx.ListFile = nullptr;
}

// ---- Passes ----

int RunAnalysisPass(FileControl& fc, Context& ctx, const TextString& inputName,
                    const TextString& listName, const TextString& statisticsName,
                    const StatementSource* source, ReplacementBatch* batch) {
  SetPasses(ctx, 1, 0, 0);
  ctx.ResetPassState();
  ctx.Statistics.Reset();
  RTFFile reader(ctx);
  RTFFile listFile(ctx);
  TextFile statisticsFile;
  if (!OpenPassInput(fc, inputName, source, reader))
    return 0;
  reader.SetSkipCount(fc.GetInt(PolicyId::LinesToIgnoreAtStartOfFile));
  OpenPassListFile(fc, ctx, listName, inputName, listFile, batch);

  // The main text is the block that holds everything outside a definition.
  ctx.CodeLocation = kLocationContents;
  (void)ctx.Defines.Add(fc, kDefineBlock, TextString("MAIN"), TextPosition(0, 0), 0, 1, nullptr,
                        0);
  ctx.CodeLocation = kLocationAnalysis;
  WriteDefaultDirectives(fc, reader);
  int status = RunLineWindow(1, reader, fc, ctx, ctx.ListFile, nullptr);
  if (!ReadUnchanged(fc, reader))
    status = 0;

  const bool utf16 = reader.IsUtf16();
  NoteInputEncoding(ctx, reader);
  reader.CloseAll();
  if (utf16) {
    TextString folder, baseName, extension;
    SplitFileName(inputName, folder, baseName, extension);
    TextString message("WARNING: File ");
    AppendShownName(message, baseName);
    AppendShownName(message, extension);
    message.Append(" is UNICODE.  Not all conversion options may work");
    fc.ReportMessage(message.GetText(), 10);
  }
  ClosePassListFile(fc, ctx, listFile);
  if (!statisticsName.IsEmpty() &&
      OpenDiagnosticsFile(fc, statisticsName, inputName, statisticsFile, batch)) {
    WriteStatistics(ctx.Statistics, statisticsFile);
    FinishDiagnosticsFile(fc, statisticsFile);
  }
  return status;
}

int RunContentsPass(FileControl& fc, Context& ctx, const TextString& inputName,
                    const StatementSource* source) {
  SetPasses(ctx, 0, 1, 0);
  // The contents pass builds no tables.
  fc.Bool(PolicyId::AttemptTABLEGeneration).value = 0;
  ctx.ResetPassState();
  ctx.Statistics.Reset();
  if (fc.GetInt(PolicyId::GenerateExternalContentsFile))
    (void)fc.MakeContentsFileName(inputName);

  const int savedLocation = ctx.CodeLocation;
  if (ctx.CodeLocation == kLocationNone)
    ctx.CodeLocation = kLocationOutput;
  // Split files are named after the output; a pass run on its own names them after the input.
  if (ctx.OutputBaseName.IsEmpty()) {
    TextString folder, extension;
    SplitFileName(inputName, folder, ctx.OutputBaseName, extension);
  }
  if (ctx.OutputExtension.IsEmpty())
    ctx.OutputExtension = fc.GetWorkingExtension();
  TextString splitName, splitExtension;
  MakeSplitFileName(nullptr, 0, fc, ctx, splitName, splitExtension);
  if (!splitName.IsEmpty()) {
    splitName.Append(splitExtension);
    (void)ctx.SplitFiles.Add(ctx, splitName);
  }
  ctx.CodeLocation = savedLocation;

  RTFFile reader(ctx);
  if (!OpenPassInput(fc, inputName, source, reader))
    return 0;
  WriteDefaultDirectives(fc, reader);
  int status = RunLineWindow(0, reader, fc, ctx, nullptr, nullptr);
  if (!ReadUnchanged(fc, reader))
    status = 0;
  NoteInputEncoding(ctx, reader);
  reader.CloseAll();
  return status;
}

// The file the output pass writes: the first split file in the output's folder, else the
// output name.
static void OutputTarget(const Context& ctx, const TextString& outputName, TextString& target) {
  const SplitFileRecord* first = ctx.SplitFiles.GetItem(0);
  if (first != nullptr && !first->fileName.IsEmpty()) {
    // The folder of a file of this system: a backslash in the output's name is part of it.
    TextString baseName, extension;
    SplitFileName(outputName, target, baseName, extension);
    target.Append(first->fileName);
    return;
  }
  target = outputName;
}

// A contents list made for the document itself becomes a contents field at its start, unless
// the document places its contents where it wants them (the contents override).
static bool AsksForContentsField(const Context& ctx) {
  if (ctx.ContentsOverride)
    return false;
  switch (ctx.OutputContentsMode) {
    case ContentsMode::SingleFile:
    case ContentsMode::GeneratedSingleFile:
    case ContentsMode::GeneratedSeveralFiles:
      return true;
    case ContentsMode::None:
    case ContentsMode::UseExisting:
    case ContentsMode::External:
      return false;
  }
  return false;
}

int RunOutputPass(FileControl& fc, Context& ctx, const TextString& inputName,
                  const TextString& outputName, const TextString& listName, int /*passThrough*/,
                  RTFFile& writer, const StatementSource* source, StringList* sink,
                  int /*passThrough2*/, ReplacementBatch* batch) {
  SetPasses(ctx, 0, 0, 1);
  ctx.ResetPassState();
  ctx.Statistics.Reset();
  SetOutputModeFlags(fc);
  // Fonts, styles file and records, before anything can write a style.
  ctx.Styles.PrepareForOutput(fc);
  writer.SetSink(sink);
  // A writer given a maker of its own (one that notes each region's decision) keeps it.
  if (writer.GetRegionMaker() == nullptr)
    writer.SetRegionMaker(MakePreFormRegion);

  TextString target;
  OutputTarget(ctx, outputName, target);
  TextString derived;
  const bool toFile = sink == nullptr && !ctx.Commands.consoleOutput;
  // Checked before anything is opened for writing: the input must survive.
  if (writer.MakeFileName(inputName, fc, derived) != 0 && IsSameFile(derived, inputName)) {
    ReportSameAsInput(fc, derived, inputName);
    return 0;
  }
  if (toFile && IsSameFile(target, inputName)) {
    ReportSameAsInput(fc, target, inputName);
    return 0;
  }

  RTFFile reader(ctx);
  if (!OpenPassInput(fc, inputName, source, reader))
    return 0;
  reader.SetSkipCount(fc.GetInt(PolicyId::LinesToIgnoreAtStartOfFile));
  // The writer collects the document and keeps its braces balanced.
  ctx.RtfPass = 1;
  writer.SetBraceTracking(1);
  writer.SetReplacementBatch(batch);
  if (!writer.Open(target.GetText(), fc, ctx.Commands.consoleOutput)) {
    writer.SetReplacementBatch(nullptr);
    ctx.RtfPass = 0;
    reader.CloseAll();
    return 0;
  }
  RTFFile listFile(ctx);
  OpenPassListFile(fc, ctx, listName, inputName, listFile, batch);
  if (AsksForContentsField(ctx))
    (void)WriteTocField(fc, writer, fc.GetInt(PolicyId::MaximumLevelToShowInContents), 1);

  WriteDefaultDirectives(fc, reader);
  int status = RunLineWindow(0, reader, fc, ctx, ctx.ListFile, &writer);
  if (!ReadUnchanged(fc, reader))
    status = 0;
  if (!writer.EndDocument(fc))
    status = 0;
  reader.CloseAll();
  // A partial or empty file would claim a conversion that did not happen: the document takes
  // its name only when complete, and a failed one leaves an earlier file as it was.
  if (!writer.FinishDocument(fc, status != 0))
    status = 0;
  writer.SetReplacementBatch(nullptr);
  ctx.RtfPass = 0;
  ClosePassListFile(fc, ctx, listFile);
  if (status == 0)
    return 0;
  // The help compiler finds its project and contents files beside the RTF file they name;
  // output that is no file has none.
  if (toFile && ctx.GetOutputType() == kOutputRtf &&
      fc.GetInt(PolicyId::MakeWindowsHelpSourceFile)) {
    (void)WriteHelpProjectFile(fc, target, batch);
    (void)WriteHelpContentsFile(fc, target, batch);
  }
  return status;
}

// ---- The per-file driver ----

static void SetTextPolicy(FileControl& fc, PolicyId id, const TextString& value) {
  fc.Text(id).value = value;
}

static void MergeLayers(FileControl& target, const FileControl& userSet,
                        const FileControl& policyFileSet, int marks) {
  // The user's settings, then the policy file's; directives in the document change the
  // policies while the passes read them.
  target.MergePolicies(userSet, 1);
  target.MergePolicies(policyFileSet, marks);
}

static void AnnounceFile(FileControl& userSet, const Context& ctx, const TextString& folder,
                         const TextString& baseName, const TextString& extension) {
  userSet.ReportProgress(std::string(50, '%').c_str());
  TextString line("Processing : \"");
  AppendShownName(line, folder);
  AppendShownName(line, baseName);
  AppendShownName(line, extension);
  line.AppendChar('"');
  if (ctx.Commands.policyFileInUse) {
    TextString policyFolder, policyBase, policyExtension;
    SplitPath(ctx.Commands.policyFileName, policyFolder, policyBase, policyExtension);
    if (!policyBase.IsEmpty() && !policyExtension.IsEmpty()) {
      line.Append(" using policy file \"");
      AppendShownName(line, policyBase);
      AppendShownName(line, policyExtension);
      line.AppendChar('"');
    }
  }
  userSet.ReportProgress(line.GetText());
}

static void PreparePassSet(FileControl& fc, Context& ctx, const AuxFileNames& names) {
  fc.AttachContext(&ctx);
  fc.ApplyCommandSettings(ctx);
  SetTextPolicy(fc, PolicyId::InputDirectory, names.inputFolder);
  SetTextPolicy(fc, PolicyId::OutputDirectory, names.outputFolder);
}

// Writes the policies in force when asked, held by batch with the conversion's other files.
// A file that cannot be opened (among them the policy file the run reads) is reported and
// nothing is announced as generated.
static void WriteRequestedPolicyFile(FileControl& outputSet, Context& ctx,
                                     const TextString& inputName, ReplacementBatch& batch) {
  if (!ctx.Commands.createPolicyFile && !outputSet.GetInt(PolicyId::OutputPolicyFile))
    return;
  TextString name;
  ResolveInOutputDirectory(outputSet, outputSet.MakePolicyFileName(inputName), name);
  if (IsSameFile(name, inputName)) {
    ReportSameAsInput(outputSet, name, inputName);
    return;
  }
  // One policy file named for the whole run (/CREATE_POLICY=p.pol) is written by its first
  // conversion; the later ones are no less converted for it.
  const RunFiles* run = ActiveRunFiles();
  const bool namedForTheRun =
      ctx.Commands.createPolicyFile && !ctx.Commands.policyOutputFileName.IsEmpty();
  const std::string* writer =
      run != nullptr && namedForTheRun ? run->WrittenFileAt(name.GetText()) : nullptr;
  if (writer != nullptr) {
    TextString note("Policy file ");
    AppendShownName(note, name);
    note.Append(" was written from ");
    AppendShownName(note, writer->c_str());
    note.Append(" in this run");
    outputSet.ReportProgress(note.GetText());
    return;
  }
  TextFile file;
  file.SetReplacementBatch(&batch);
  if (!file.OpenReplacement(name.GetText())) {
    ReportOpenFailure(outputSet, "ERROR: Can't open policy file ", name, file.GetOpenError());
    return;
  }
  ProgressWithName(outputSet, "Generating policy file ", name);
  outputSet.WritePolicyFile(file, 1);
  const std::string replaced = file.GetReplacedName();
  const TextFile::Replacement outcome = file.FinishReplacement(true);
  ReportReplacement(outputSet, outcome, replaced, file.GetReplacementError());
}

static int CountLevelHeadings(const HeadingList& headings) {
  int count = 0;
  for (int i = 0; i < headings.GetCount(); ++i) {
    const HeadingEntry* entry = headings.GetEntry(i);
    if (entry != nullptr && IsLevelHeadingType(entry->kind))
      ++count;
  }
  return count;
}

static void CheckNumberedHeadings(FileControl& userSet, FileControl& outputSet, Context& ctx) {
  if (!outputSet.GetInt(PolicyId::ExpectNumberedHeadings))
    return;
  if (CountLevelHeadings(ctx.Headings) > 0)
    return;
  outputSet.ReportMessage("WARNING: Failed to find any numbered headings to match contents list",
                          8);
  if (userSet.IsSet(PolicyId::ExpectNumberedHeadings))
    return;
  outputSet.ReportProgress("INFO: Disabling search for numbered headings");
  BoolPolicy& expect = outputSet.Bool(PolicyId::ExpectNumberedHeadings);
  expect.value = 0;
  expect.set = 1;
}

// False (the file refused, with one message) when the input is not text; a text that holds
// NUL bytes gets one warning.
static bool CheckInputContent(FileControl& fc, const TextString& inputName) {
  const FileContent content = InspectFile(inputName.GetText());
  // What cannot be checked is not read: the passes would read what no check saw.
  if (!content.readable) {
    ReportInputNotOpened(fc, inputName, content.openError);
    return false;
  }
  if (content.verdict.binary) {
    // A file whose characters read as UTF-16 of no byte order that can be told is no more
    // converted than a binary one, but the message says what to do about it.
    const bool maybeUtf16 = content.verdict.maybeUtf16;
    TextString message(maybeUtf16 ? "ERROR: File may be UTF-16 without a byte-order mark ("
                                  : "ERROR: File looks binary (");
    message.Append(content.verdict.reason.c_str());
    message.Append(maybeUtf16 ? "), not converted (save it with a byte-order mark): "
                              : "), not text: ");
    AppendShownName(message, inputName);
    fc.ReportMessage(message.GetText(), 10);
    return false;
  }
  if (content.nuls.count == 0)
    return true;
  TextString message("WARNING: ");
  message.Append(std::to_string(content.nuls.count).c_str());
  message.Append(content.nuls.count == 1 ? " NUL byte" : " NUL bytes");
  message.Append(" left out of the text, the first on line ");
  message.Append(std::to_string(content.nuls.firstLine).c_str());
  message.Append(" of ");
  AppendShownName(message, inputName);
  fc.ReportMessage(message.GetText(), 10);
  return true;
}

// Fails the conversion; message says which pass failed unless an error reported since the
// conversion began (errorsBefore errors) said why already, naming the file.
static int FailConversion(FileControl& outputSet, Context& ctx, int errorsBefore,
                          const char* message) {
  if (ctx.GetLogErrorHandler().GetErrorCount() == errorsBefore)
    outputSet.ReportMessage(message, 10);
  return 0;
}

// False, after naming both inputs, when the output target was written from another input
// earlier in this run: a run never replaces what it made (two inputs of one name in
// different folders sent to one output folder, or "doc.txt" and "doc.asc" side by side).
static bool CheckOutputNotWrittenByRun(FileControl& fc, const TextString& target,
                                       const TextString& inputName) {
  const RunFiles* run = ActiveRunFiles();
  const std::string* earlier = run != nullptr ? run->WrittenFileAt(target.GetText()) : nullptr;
  if (earlier == nullptr)
    return true;
  TextString message("ERROR: Not converted: ");
  AppendShownName(message, inputName);
  message.Append(" would replace ");
  AppendShownName(message, target);
  message.Append(", written from ");
  AppendShownName(message, earlier->c_str());
  message.Append(" in this run");
  fc.ReportMessage(message.GetText(), 10);
  return false;
}

// False, after naming the three, when a file of the conversion would replace a file that an
// input of the run includes: the earlier file stays for that input to read. The run's log,
// no file of the conversion, is checked as it is put in place.
static bool CheckOutputsReplaceNoInclude(FileControl& fc,
                                         const std::vector<ConversionOutput>& outputs,
                                         const TextString& inputName) {
  const RunFiles* run = ActiveRunFiles();
  if (run == nullptr)
    return true;
  for (const ConversionOutput& output : outputs) {
    const std::string* reader = std::string_view(output.role) == kRunLogRole
                                    ? nullptr
                                    : run->ReaderAt(output.name.GetText());
    if (reader == nullptr)
      continue;
    TextString message("ERROR: Not converted: ");
    AppendShownName(message, inputName);
    message.Append(" would replace ");
    AppendShownName(message, output.name);
    message.Append(", which ");
    AppendShownName(message, reader->c_str());
    message.Append(" includes");
    fc.ReportMessage(message.GetText(), 10);
    return false;
  }
  return true;
}

void NoteIncludedFiles(const Context& ctx, const std::vector<bool>& leftOut) {
  RunFiles* run = ActiveRunFiles();
  if (run == nullptr)
    return;
  std::vector<std::string> included;
  // The first input's includes are read before any conversion writes (its own files are
  // checked against what it read as they are put in place): only the later ones are read now.
  bool first = true;
  for (int i = 0; i < ctx.InputFiles.GetCount(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    const StringListEntry* item = ctx.InputFiles.GetItem(i);
    if ((at < leftOut.size() && leftOut[at]) || item == nullptr)
      continue;
    if (std::exchange(first, false))
      continue;
    ListIncludedFiles(ctx, item->text, included);
    for (const std::string& name : included)
      run->NoteReadFor(name.c_str(), item->text.GetText());
  }
}

// The set a conversion names its files with: the user's choices under the policy file's.
static std::unique_ptr<FileControl> MakeWorkingSet(const FileControl& userSet,
                                                   const FileControl& policyFileSet,
                                                   Context& ctx) {
  auto working = std::make_unique<FileControl>();
  working->AttachContext(&ctx);
  working->ApplyCommandSettings(ctx);
  SetTextPolicy(*working, PolicyId::InputDirectory, TextString());
  SetTextPolicy(*working, PolicyId::OutputDirectory, TextString());
  MergeLayers(*working, userSet, policyFileSet, 0);
  return working;
}

static bool WritesToFile(const Context& ctx, const StringList* sink) {
  return sink == nullptr && !ctx.Commands.consoleOutput;
}

// The files of one conversion named by working and names, as ConversionPlanner::Plan lists
// them. working's output folder becomes names' (as the pass sets have it).
static void ListOutputs(FileControl& working, Context& ctx, const TextString& inputName,
                        const AuxFileNames& names, bool toFile,
                        std::vector<ConversionOutput>& outputs) {
  outputs.clear();
  const TextString& log = ctx.GetLogErrorHandler().GetLogFileName();
  if (!log.IsEmpty())
    outputs.push_back({kRunLogRole, log});
  if (!names.analysisListName.IsEmpty())
    outputs.push_back({"diagnostics file", names.analysisListName});
  if (!names.statisticsName.IsEmpty())
    outputs.push_back({"statistics file", names.statisticsName});
  SetTextPolicy(working, PolicyId::OutputDirectory, names.outputFolder);
  if (ctx.Commands.createPolicyFile || working.GetInt(PolicyId::OutputPolicyFile)) {
    TextString policy;
    ResolveInOutputDirectory(working, working.MakePolicyFileName(inputName), policy);
    outputs.push_back({"policy file", policy});
  }
  if (!toFile)
    return;
  TextString document(names.outputFolder);
  document.Append(names.outputBaseName);
  document.Append(names.outputExtension);
  outputs.push_back({"document", document});
  if (!names.outputListName.IsEmpty())
    outputs.push_back({"list file", names.outputListName});
  if (ctx.GetOutputType() != kOutputRtf || !working.GetInt(PolicyId::MakeWindowsHelpSourceFile))
    return;
  for (const auto& [role, extension] : {std::pair{"help project file", ".hpj"},
                                        std::pair{"help contents file", ".cnt"}}) {
    TextString companion(names.outputFolder);
    companion.Append(names.outputBaseName);
    companion.Append(extension);
    outputs.push_back({role, companion});
  }
}

ConversionPlanner::ConversionPlanner(const FileControl& userSet,
                                     const FileControl& policyFileSet, Context& ctx)
    : working_(MakeWorkingSet(userSet, policyFileSet, ctx)), ctx_(ctx) {}

ConversionPlanner::~ConversionPlanner() = default;

void ConversionPlanner::Plan(const TextString& inputName, const TextString& inputSpec,
                             const TextString& outputPattern,
                             std::vector<ConversionOutput>& outputs) {
  // The names are derived as ConvertFile derives them, before the output folder is set.
  SetTextPolicy(*working_, PolicyId::OutputDirectory, TextString());
  AuxFileNames names;
  DeriveAuxFileNames(inputName, inputSpec, outputPattern, *working_, ctx_, names);
  ListOutputs(*working_, ctx_, inputName, names, WritesToFile(ctx_, nullptr), outputs);
}

// False, after naming both, when two files of the conversion would take one name: the later
// would replace the earlier, which would be lost although announced.
static bool CheckOutputsHaveNamesOfTheirOwn(FileControl& fc,
                                           const std::vector<ConversionOutput>& outputs,
                                           const TextString& inputName) {
  std::vector<std::string> keys;
  keys.reserve(outputs.size());
  for (const ConversionOutput& output : outputs)
    keys.push_back(OutputNameKey(output.name.GetText()));
  for (std::size_t later = 1; later < outputs.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (keys[earlier] != keys[later])
        continue;
      TextString message("ERROR: Not converted: ");
      AppendShownName(message, inputName);
      message.Append(": its ");
      message.Append(outputs[later].role);
      message.Append(" would take the name of the ");
      message.Append(outputs[earlier].role);
      message.Append(", ");
      AppendShownName(message, outputs[later].name);
      fc.ReportMessage(message.GetText(), 10);
      return false;
    }
  }
  return true;
}

// False, after naming it, when the name of a file of the conversion is longer than the
// system takes (FitsAsOutputName): the conversion is refused before anything is written.
static bool CheckOutputNamesFit(FileControl& fc, const std::vector<ConversionOutput>& outputs,
                                const TextString& inputName) {
  for (const ConversionOutput& output : outputs) {
    if (std::string_view(output.role) == kRunLogRole || FitsAsOutputName(output.name.GetText()))
      continue;
    TextString message("ERROR: Not converted: ");
    AppendShownName(message, inputName);
    message.Append(": the name of its ");
    message.Append(output.role);
    message.Append(" is longer than the system takes: ");
    AppendShownName(message, output.name);
    fc.ReportMessage(message.GetText(), 10);
    return false;
  }
  return true;
}

// ConvertInputFile without its guard against running out of memory. complete is set once
// every pass has completed: the conversion's files may then be put in place.
static int ConvertFile(FileControl& userSet, FileControl& policyFileSet, FileControl& analysisSet,
                       FileControl& contentsSet, FileControl& outputSet, Context& ctx,
                       const TextString& inputName, const TextString& inputSpec,
                       const TextString& outputPattern, int passThrough, RTFFile& writer,
                       const StatementSource* source, StringList* sink, int passThrough2,
                       ReplacementBatch& batch, TextString& target, bool& complete) {
  const int programErrorsBefore = ctx.GetLogErrorHandler().GetProgramErrorCount();
  const int errorsBefore = ctx.GetLogErrorHandler().GetErrorCount();
  const std::unique_ptr<FileControl> working = MakeWorkingSet(userSet, policyFileSet, ctx);

  AuxFileNames names;
  // The folders are made once the conversion is known to go ahead: a file refused makes none.
  DeriveAuxFileNames(inputName, inputSpec, outputPattern, *working, ctx, names);
  TextString inputFolder, inputBase, inputExtension;
  SplitFileName(inputName, inputFolder, inputBase, inputExtension);
  TextString announcedFolder(inputFolder);
  // The file is announced relative to the output folder.
  (void)announcedFolder.ReplaceFrom(0, names.outputFolder.GetText(), "", 1, 1, nullptr, nullptr,
                                    0);
  AnnounceFile(userSet, ctx, announcedFolder, inputBase, inputExtension);
  // Converting a binary file writes pages of garbage and a message for nearly every line:
  // it is refused once, plainly. The NUL bytes of a text are left out by the reader; the
  // user hears once how many and where the first stands.
  // The passes of this conversion read the input, and its includes, in the state its first
  // reading finds them in (RunFiles::CheckRead).
  if (RunFiles* run = ActiveRunFiles())
    run->ForgetVersions();
  if (source == nullptr && !CheckInputContent(userSet, inputName))
    return 0;

  for (FileControl* set : {&analysisSet, &contentsSet, &outputSet})
    PreparePassSet(*set, ctx, names);
  ctx.ResetForFile(inputName);
  ctx.ResetStyleSheet();

  TextString inputShort(inputBase);
  inputShort.Append(inputExtension);
  TextString outputShort(names.outputBaseName);
  outputShort.Append(names.outputExtension);
  ctx.DocumentInfo[static_cast<std::size_t>(DocInfo::InputFileName)] = inputShort;
  ctx.DocumentInfo[static_cast<std::size_t>(DocInfo::OutputFileName)] = outputShort;
  target = names.outputFolder;
  target.Append(outputShort);
  const bool toFile = WritesToFile(ctx, sink);
  if (toFile && !CheckOutputNotWrittenByRun(userSet, target, inputName))
    return 0;
  std::vector<ConversionOutput> outputs;
  ListOutputs(*working, ctx, inputName, names, toFile, outputs);
  if (!CheckOutputNamesFit(userSet, outputs, inputName) ||
      !CheckOutputsHaveNamesOfTheirOwn(userSet, outputs, inputName) ||
      !CheckOutputsReplaceNoInclude(userSet, outputs, inputName))
    return 0;
  MakeAuxFileFolders(names);
  ctx.OutputBaseName = names.outputBaseName;
  ctx.OutputExtension = names.outputExtension;
  ctx.CurrentOutputFileName = outputShort;

  MergeLayers(analysisSet, userSet, policyFileSet, 0);
  if (ctx.Commands.analysisPassEnabled) {
    analysisSet.ReportProgress("---- Making First Pass ----");
    if (!RunAnalysisPass(analysisSet, ctx, inputName, names.analysisListName,
                         names.statisticsName, source, &batch))
      return FailConversion(outputSet, ctx, errorsBefore,
                            "ERROR: Failed to complete analysis pass");
  }

  outputSet.ResetFileState(0);
  // Both sets take the same decisions from the same statistics; the user hears them once,
  // from the set that holds the user's own settings at this point.
  analysisSet.CalculatePolicies(1);
  outputSet.CalculatePolicies(0);
  MergeLayers(outputSet, userSet, policyFileSet, 1);
  WriteRequestedPolicyFile(outputSet, ctx, inputName, batch);

  if (ctx.Commands.contentsPassEnabled && outputSet.GenerateContents) {
    contentsSet.ResetFileState(0);
    contentsSet.CalculatePolicies(0);
    MergeLayers(contentsSet, userSet, policyFileSet, 1);
    outputSet.ReportProgress("---- Making Second Pass ----");
    if (!RunContentsPass(contentsSet, ctx, inputName, source))
      return FailConversion(outputSet, ctx, errorsBefore,
                            "ERROR: Failed to complete contents pass");
    MarkPartTitles(ctx, outputSet.GetInt(PolicyId::FirstSectionNumber));
    PlanOutlineLevels(ctx);
    CheckNumberedHeadings(userSet, outputSet, ctx);
  }

  if (ctx.Commands.outputPassEnabled) {
    outputSet.ReportProgress("---- Starting Output pass ----");
    if (!RunOutputPass(outputSet, ctx, inputName, target, names.outputListName, passThrough,
                       writer, source, sink, passThrough2, &batch))
      return FailConversion(outputSet, ctx, errorsBefore,
                            "ERROR: Failed to complete output pass");
  }
  complete = true;
  // The document is kept, but a conversion that met a fault of the program or had to mend
  // its braces did not succeed.
  if (ctx.Commands.outputPassEnabled && writer.GetBraceRepairs() > 0)
    return 0;
  // Nor did one that reported an error (an include or a list file it could not open): the
  // document is kept as written, and the run says it did not do all it was asked.
  const LogErrorHandler& handler = ctx.GetLogErrorHandler();
  return handler.GetProgramErrorCount() == programErrorsBefore &&
                 handler.GetErrorCount() == errorsBefore
             ? 1
             : 0;
}

// Puts the files batch holds in place, each recorded as written from inputName; false after
// reporting each that could not take its name.
static bool PutConversionFilesInPlace(FileControl& fc, ReplacementBatch& batch,
                                      const TextString& inputName) {
  RunFiles* run = ActiveRunFiles();
  bool all = true;
  for (const ReplacementBatch::Outcome& outcome : batch.PutInPlace()) {
    if (!outcome.keptAs.empty()) {
      // A later file failed and this one's earlier file could not be put back either: the
      // user learns where it is.
      TextString message("ERROR: Can't put back the earlier file \"");
      AppendShownName(message, outcome.target.c_str());
      message.Append("\": ");
      message.Append(DescribeFileError(outcome.error).c_str());
      message.Append("; it is kept as \"");
      AppendShownName(message, outcome.keptAs.c_str());
      message.Append("\"");
      fc.ReportMessage(message.GetText(), 10);
      all = false;
      continue;
    }
    if (outcome.error != 0) {
      ReportReplacement(fc, TextFile::Replacement::kRenameFailed, outcome.target, outcome.error);
      all = false;
      continue;
    }
    if (run != nullptr)
      run->NoteWritten(outcome.target.c_str(), inputName.GetText());
  }
  return all;
}

int ConvertInputFile(FileControl& userSet, FileControl& policyFileSet, FileControl& analysisSet,
                     FileControl& contentsSet, FileControl& outputSet, Context& ctx,
                     const TextString& inputName, const TextString& inputSpec,
                     const TextString& outputPattern,
                     int passThrough, RTFFile& writer, const StatementSource* source,
                     StringList* sink, int passThrough2) {
  int converted = 0;
  // The files of the conversion are held until its end and put in place together.
  ReplacementBatch batch;
  TextString target;
  bool complete = false;
  try {
    converted = ConvertFile(userSet, policyFileSet, analysisSet, contentsSet, outputSet, ctx,
                            inputName, inputSpec, outputPattern, passThrough, writer, source,
                            sink, passThrough2, batch, target, complete);
  } catch (const std::bad_alloc&) {
    // What the passes held is freed by now (the writer's document here), so the message and
    // the next file have room; the failed file leaves no part of a document behind.
    writer.AbandonDocument();
    ctx.RtfPass = 0;
    ctx.ListFile = nullptr;
    ReportWithName(outputSet, "ERROR: out of memory converting ", inputName, 10);
    // The memory kept aside for reporting was given back to report this: it is taken anew
    // for the next file.
    (void)KeepMemoryReserve();
  }
  // A conversion that failed replaces none of its files: the earlier set stays whole.
  if (!complete)
    batch.Discard();
  if (!PutConversionFilesInPlace(outputSet, batch, inputName))
    converted = 0;
  // The messages of one file say what they left out before the next file's begin.
  ctx.GetLogErrorHandler().EndRepeats();
  return converted;
}
