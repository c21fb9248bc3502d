#include "app/BaseDialog.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/DialogTemplates.h"
#include "app/EngineRun.h"
#include "app/MainDialogSheets.h"
#include "app/ShellServices.h"
#include "app/StatusDialog.h"
#include "convert/ConvertDriver.h"
#include "convert/EarlierOutputs.h"
#include "engine/Context.h"
#include "engine/InputSpecs.h"
#include "lang/DialogTexts.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "platform/DesktopPlatform.h"
#include "platform/DialogTemplate.h"
#include "platform/FileSystem.h"
#include "platform/RunFiles.h"
#include "policy/ConfigFileCheck.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "text/PathUtils.h"
#include "text/ProductIdentity.h"
#include "text/StatementFile.h"
#include "text/StringList.h"
#include "text/TextFile.h"

static constexpr const char* kFallbackLogName = "kelvane.log";

std::string AbsolutePath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(name, error);
  return error ? name : full.lexically_normal().string();
}

namespace {
// Counts a run as going for the scope's life, also when it is left early.
class RunCount {
 public:
  explicit RunCount(int& depth) : depth_(depth) { ++depth_; }
  ~RunCount() { --depth_; }
  RunCount(const RunCount&) = delete;
  RunCount& operator=(const RunCount&) = delete;

 private:
  int& depth_;
};
}  // namespace

BaseDialog::BaseDialog(DesktopPlatform& platform, StatusDialog& status)
    : platform_(platform), status_(status) {
  for (auto& set : sets_)
    set = std::make_unique<FileControl>();
}

// The sets go before the Context they may point to.
BaseDialog::~BaseDialog() {
  sheets_.reset();
  for (int i = 6; i >= 0; --i)
    sets_[i].reset();
  if (context_ != nullptr)
    context_->GetLogErrorHandler().SetMessageCallback({});
  context_.reset();
}

int BaseDialog::GetOutputFormat() const { return ::GetOutputFormat(); }

void BaseDialog::CreateContext() {
  context_ = std::make_unique<Context>(GetProductId(), ::GetOutputFormat());
  // A run holds the interface thread from start to end; the windows are painted as it goes,
  // also through the long stretches in which it reports nothing.
  context_->BusyCallback = [this] { status_.WhileBusy(); };
  // The status window shows a run's progress (each file's start and each pass) however the
  // messages are filtered: a long pass is never a silent window.
  context_->GetLogErrorHandler().SetProgressUnfiltered(true);
}

// ---- Program settings ----

void BaseDialog::LoadSettings() {
  SettingsLoadHooks hooks;
  // A first start only looks: a desktop without a browser for web pages is told so when
  // the user asks to view one, not at start-up, where a question would hold up a conversion
  // given on the command line and speak before the interface language is known.
  hooks.findBrowserCommand = [this] {
    std::string command;
    (void)FindViewerCommand(command, ".html", ".htm");
    return command;
  };
  hooks.contextReplicatesTree = context_ != nullptr && context_->Commands.treeMatchesInput != 0;
  LoadProgramSettings(settings_, platform_.Settings(), hooks);
}

void BaseDialog::SaveSettings() { SaveProgramSettings(settings_, platform_.Settings()); }

// ---- The conversion run ----

// The errors a run reports are kept for the message that tells of its failure; a few are
// enough to say why, and the status window holds them all.
static constexpr int kKeptRunErrors = 4;

static bool ReadsAsError(std::string_view text) {
  return text.find("ERROR: ") != std::string_view::npos || text.ends_with(" ***");
}

std::function<void(const char*)> BaseDialog::StatusLog() {
  return [this](const char* text) {
    // Errors as the run counts them (the handler has counted a message when it shows it):
    // "ERROR: " after a place such as "Line 12 - " too, and a file the user named that could
    // not be used ("** Failed to open ... ***").
    // An error held back as a repeat is counted too: the text must also read as one.
    const int errors = context_ != nullptr ? context_->GetLogErrorHandler().GetErrorCount() : 0;
    const bool counted = errors != shownErrorCount_;
    shownErrorCount_ = errors;
    if (text != nullptr && counted && ReadsAsError(text)) {
      if (runErrorCount_ < kKeptRunErrors) {
        ++runErrorCount_;
        runErrors_ += "\n\r";
        runErrors_ += text;
      }
      if (keptPolicyProblems_ != nullptr)
        keptPolicyProblems_->emplace_back(text);
    }
    LogToStatusWindow(text);
  };
}

void BaseDialog::HookStatusLog(FileControl& set) {
  ApplyToPolicies(set);
  Context* ctx = set.pGetContext();
  if (ctx == nullptr)
    return;
  ctx->GetLogErrorHandler().SetMessageCallback(StatusLog());
  ctx->GetLogErrorHandler().SetDiagnosticCallback(StatusLog());
}

std::string BaseDialog::FailureText() const {
  std::string text = GetMessageText(kMsgConversionFailed);
  if (tally_.files > 1)
    text += "\n\r" + TallyText();
  return text + runErrors_;
}

// Replaces the first occurrence of a placeholder by a number.
static void PutNumber(std::string& text, const char* placeholder, int number) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos)
    text.replace(at, std::strlen(placeholder), std::to_string(number));
}

std::string BaseDialog::TallyText() const {
  std::string text = GetMessageText(kMsgRunTally);
  PutNumber(text, "nnn", tally_.converted);
  PutNumber(text, "sss", tally_.skipped);
  PutNumber(text, "fff", tally_.failed);
  return text;
}

int BaseDialog::ReadPolicyFileInto(FileControl& set, bool& problem, bool* notWhole) {
  problem = false;
  StatementFile file;
  // A folder or a device is no policy file (a device could be read for ever).
  ConfigFileCheck check = ConfigFileCheck::kReadable;
  if (!OpenConfigFile(file, TextString(policyFileName_.c_str()), check))
    return 0;
  const int savedLocation = context_->CodeLocation;
  if (context_->CodeLocation == kLocationNone)
    context_->CodeLocation = kLocationAnalysis;
  set.ResetPolicies(0);
  set.GetPolicyList().ResetToDefaults();
  // The reader has reported each failure itself.
  int lost = 0;
  if (!set.ReadPolicyFile(file, nullptr, 1, &lost))
    problem = true;
  if (notWhole != nullptr)
    *notWhole = lost != 0;
  file.CloseAll();
  context_->CodeLocation = savedLocation;
  context_->Styles.ReadStylesFile(set);
  return 1;
}

void SplitInputText(const std::string& input, std::string& folder, std::string& spec) {
  const std::size_t quote = input.find('"');
  const std::size_t cut =
      quote != std::string::npos ? quote : input.find_last_of("/\\") + 1;  // npos + 1 = 0
  folder = input.substr(0, cut);
  spec = input.substr(cut);
}

void BaseDialog::DoWaitingRequests() {
  while (!IsRunning() && !waiting_.empty()) {
    const std::function<void()> request = std::move(waiting_.front());
    waiting_.pop_front();
    request();
  }
}

int BaseDialog::RunConversion() {
  const RunCount running(runDepth_);
  SaveSettings();
  ApplyToContext();
  platform_.SetWaitCursor(true);
  if ((!commandLineRun_ || settings_.dropViewStatusWindow) && status_.Exists()) {
    status_.ClearStatus();
    if (settings_.displayStatusDialog) {
      status_.Show();
      status_.BringToTop();
    }
  }
  std::string folder;
  SplitInputText(GetInputFile(), folder, inputSpec_);
  SetInputDir(folder);
  // Only what this run writes is viewed: an earlier result's name would point into the
  // folder of this run's input.
  lastOutputFile_.clear();
  runErrors_.clear();
  runErrorCount_ = 0;
  tally_ = LastRunTally();

  Context& ctx = *context_;
  auto runSet = std::make_unique<FileControl>();
  runSet->AttachContext(&ctx);
  PolicyFilePolicies().AttachContext(&ctx);
  ctx.GetLogErrorHandler().SetMessageCallback(StatusLog());
  ctx.GetLogErrorHandler().SetDiagnosticCallback(StatusLog());
  LogErrorHandler& handler = ctx.GetLogErrorHandler();
  handler.SetRepeatBound(true);
  // The window was cleared: what the loading of the policy file said before the run is said
  // again when the run meets it, not held back as shown.
  handler.EndRepeats();
  const int errorsBefore = handler.GetErrorCount();
  for (FileControl* set : {&AnalysisPassPolicies(), &ContentsPassPolicies(), &SheetChanges(),
                           &PolicyFilePolicies(), &OutputPassPolicies(), &UserPolicies()})
    set->AttachContext(&ctx);

  // Each run says once that it cannot open a styles file, though the loading of the policy
  // file or an earlier run said so before: read again for the run, it counts as the run's.
  ctx.Styles.ForgetUnopenedStylesFile();
  if (settings_.alwaysReloadPolicy && !policyFileName_.empty()) {
    ctx.ClearDefinitionLists();
    std::vector<std::string> problems;
    keptPolicyProblems_ = &problems;
    bool notWhole = false;
    for (FileControl* set : {runSet.get(), &PolicyFilePolicies()}) {
      bool problem = false;
      bool lost = false;
      if (!ReadPolicyFileInto(*set, problem, &lost))
        LogToStatusWindow(("ERROR: Can't find master policy file " + policyFileName_).c_str());
      notWhole = notWhole || lost;
    }
    keptPolicyProblems_ = nullptr;
    if (policyFileLoaded_) {
      policyProblems_ = std::move(problems);
      policyNotWhole_ = notWhole;
    }
  } else if (policyFileLoaded_) {
    // The policies were read before the run, which uses them as far as they could be read.
    for (const std::string& line : policyProblems_)
      runSet->ReportMessage(line.c_str(), 10);
  }
  if (policyFileLoaded_)
    runSet->CopyPolicies(PolicyFilePolicies());
  if (sheetChangesPending_)
    runSet->MergePolicies(SheetChanges(), 1);
  runSet->Bool(PolicyId::UseHTMExtension).value = IsDefaultOutputType() ? 1 : 0;

  TextString policyFolder, policyBase, policyExtension;
  SplitPath(TextString(policyFileName_.c_str()), policyFolder, policyBase, policyExtension);
  const int savedLocation = ctx.CodeLocation;
  if (ctx.CodeLocation == kLocationNone)
    ctx.CodeLocation = kLocationOutput;
  TextString failure;
  if (!runSet->LoadConfigFiles(policyFolder, failure))
    runSet->ReportMessage(failure.GetText(), 10);
  ctx.CodeLocation = savedLocation;
  // A policy the run could not use whole (a value it could not read, a file it names that
  // is missing) makes the run fail, as it does the console program's; the files are still
  // converted with what could be used.
  const bool policyIncomplete =
      handler.GetErrorCount() != errorsBefore || (policyFileLoaded_ && policyNotWhole_);
  if (policyIncomplete && policyFileLoaded_)
    runSet->ReportMessage(
        MessageWithPlaceholder(kMsgPolicyNotWhole, "xxxxxx", policyFileName_).c_str(), 10);

  // A styles file this run already said it could not open is not said again by its passes.
  const TextString unopenedStyles = ctx.Styles.GetUnopenedStylesFile();
  ctx.ResetRunState();
  ctx.Styles.KeepUnopenedStylesFile(unopenedStyles);
  ctx.Commands.searchSubfolders = GetIncludeSubfolders();
  int failed = 0;
  status_.BeginRun();
  noFilesFound_ = !ConvertFileList(*runSet, TextString(policyFileName_.c_str()), failed);
  handler.EndRepeats();
  status_.EndRun();
  platform_.SetWaitCursor(false);
  if (policyIncomplete && !noFilesFound_)
    failed = 1;
  if (failed) {
    ReportFailedRun();
    return 0;
  }
  OutputPassPolicies().ReportProgress(GetMessageText(kMsgConversionComplete));
  if (!noFilesFound_)
    ++succeededRuns_;
  if (tally_.files > 1)
    LogToStatusWindow(TallyText().c_str());
  if (settings_.autoDismissStatusDialog)
    status_.Hide();
  const int view = commandLineRun_ ? settings_.dropViewResults : settings_.autoDdeUpdates;
  // The document viewed is the last one the run wrote, the one View Results opens too (in a
  // run of several files the output name kept is the first one's).
  const std::string result =
      lastWrittenFile_.empty() ? GetOutputDir() + lastOutputFile_ : lastWrittenFile_;
  if (GetConversionType() != kConversionToClipboard && view && !lastOutputFile_.empty() &&
      platform_.FileExists(result))
    OpenRtfFileInViewer(result, settings_.viewRtfCommand);
  return 1;
}

void BaseDialog::ReportFailedRun() {
  const std::string line = std::string("%%%%%%%%%%%%%%%%%%% ") +
                           GetMessageText(kMsgConversionFailed) + " %%%%%%%%%%%%%%%%%%";
  LogToStatusWindow(line.c_str());
  if (tally_.files > 1)
    LogToStatusWindow(TallyText().c_str());
  // A command-line start tells of the failure itself; a run from the dialog says it here
  // unless the status window shows it.
  if (!commandLineRun_ && !status_.IsShown())
    ShowMessageText(platform_, FailureText(), kMsgCaptionConvert);
}

// A "SESSION: " line of the run: kept for the log, and shown in the status window instead of
// on a console the desktop program does not have.
static void SessionLine(Context& ctx, const std::string& text) {
  const int display = ctx.Commands.displayMessages;
  ctx.Commands.displayMessages = 0;
  ctx.SessionMessage(text.c_str());
  ctx.Commands.displayMessages = display;
  LogToStatusWindow(("SESSION: " + text).c_str());
}

// The log of a run: the requested name, else the fallback name in the output folder (unless
// a file of that name is there that is no log of these programs: the user's own
// "kelvane.log" is never replaced), else none. 1 when a log is open; -1, after saying so on
// standard error (and in the status window), when the name lies among the devices: the run
// is refused then, as the console program refuses it.
static int OpenLogWithFallback(Context& ctx, TextFile& log, const std::string& outputDir) {
  LogErrorHandler& handler = ctx.GetLogErrorHandler();
  TextString folder, baseName, extension;
  SplitPath(ctx.Commands.logFileName, folder, baseName, extension);
  std::string name = folder.IsEmpty() ? outputDir : std::string(folder.GetText());
  name += baseName.GetText();
  name += extension.GetText();
  if (IsDeviceName(name.c_str())) {
    TextString line("ERROR: A log file cannot go to a device: ");
    AppendShownName(line, name.c_str());
    WriteToStandardError(line.GetText());
    if (GlobalStatusWindow().Exists())
      LogToStatusWindow(line.GetText());
    return -1;
  }
  if (!OpenRunLog(handler, log, name.c_str())) {
    SessionLine(ctx, MessageWithPlaceholder(kMsgLogFileFailed, "ffffff", name));
    name = outputDir + kFallbackLogName;
    const bool usersOwn = GetFileKind(name.c_str()) != FileKind::Missing &&
                          !HoldsEarlierOutput(kRunLogRole, name.c_str());
    if (!usersOwn)
      SessionLine(ctx, MessageWithPlaceholder(kMsgLogFileInstead, "ffffff", name));
    if (usersOwn || !OpenRunLog(handler, log, name.c_str())) {
      SessionLine(ctx, MessageWithPlaceholder(kMsgLogFileFailed, "ffffff", name));
      return 0;
    }
  }
  // What the session said before the log existed goes in first.
  if (!ctx.PendingSessionText.IsEmpty() &&
      handler.WriteLogLine(ctx.PendingSessionText.GetText()) != 0)
    ctx.PendingSessionText.SetEmpty();
  return 1;
}

// Why a run found nothing to convert, for its message box: a folder, one empty file and a
// pattern of empty files are each said as what they are; else no file was found.
static std::string NothingToConvertText(const Context& ctx, const std::string& spec) {
  const StringList& unmatched = ctx.UnmatchedSpecs;
  const std::string name =
      unmatched.GetCount() == 1 ? std::string(unmatched.GetItem(0)->text.GetText()) : spec;
  std::uint64_t size = 0;
  const FileKind kind = GetFileKind(name.c_str(), size);
  std::error_code error;
  if (kind == FileKind::Other && std::filesystem::is_directory(name, error))
    return MessageWithPlaceholder(kMsgInputIsFolder, "xxxxxx", name);
  if (kind == FileKind::Regular && size == 0)
    return MessageWithPlaceholder(kMsgInputFileEmpty, "xxxxxx", name);
  if (ctx.FileLister.GetEmptyFileCount() > 0)
    return GetMessageText(kMsgFilesAllEmpty);
  return MessageWithPlaceholder(kMsgNoFilesFound, "xxxxxx", name);
}

// The status line of a specification of the run that gave no file to convert, as the console
// program says it.
static std::string UnmatchedLine(const TextString& spec) {
  std::uint64_t size = 0;
  if (GetFileKind(spec.GetText(), size) == FileKind::Regular && size == 0) {
    TextString line("ERROR: File is empty ");
    AppendShownName(line, spec);
    return line.GetText();
  }
  TextString line("ERROR: Can't find or open ");
  AppendShownName(line, spec);
  if (const char* reason = NotAFileReason(spec.GetText())) {
    line.Append(": ");
    line.Append(reason);
  }
  return line.GetText();
}

int BaseDialog::ConvertFileList(FileControl& runSet, const TextString& policyFileName,
                                int& failed) {
  Context& ctx = *context_;
  // What the run reads and writes, so that no output replaces either (the policy file was
  // read before the run).
  RunFiles runFiles;
  runFiles.NoteRead(policyFileName.GetText());
  RTFFile writer(ctx);
  StringList lines;
  TextFile log;
  const int logOpen = ctx.Commands.logRequested ? OpenLogWithFallback(ctx, log, GetOutputDir()) : 0;
  if (logOpen < 0) {
    failed = 1;
    return 1;
  }

  runSet.Text(PolicyId::InputDirectory).value = GetInputDir().c_str();
  runSet.Text(PolicyId::OutputDirectory).value = GetOutputDir().c_str();
  HookStatusLog(runSet);

  const std::string spec = GetInputDir() + inputSpec_;
  (void)ConvertFileSpecs(0, TextString(), TextString(spec.c_str()), policyFileName, ctx, 0);
  // No conversion replaces a file that a later input includes.
  NoteIncludedFiles(ctx, {});
  const int count = ctx.InputFiles.GetCount();
  if (count > 100 && !PolicyFilePolicies().IsSet(PolicyId::ErrorReportingLevel)) {
    PolicyFilePolicies().Int(PolicyId::ErrorReportingLevel).value = 1;
    PolicyFilePolicies().Int(PolicyId::ErrorReportingLevel).set = 1;
    PolicyFilePolicies().Bool(PolicyId::SuppressINFOMessages).value = 1;
    PolicyFilePolicies().Bool(PolicyId::SuppressINFOMessages).set = 1;
  }
  if (count == 0) {
    status_.Hide();
    const std::string text = NothingToConvertText(ctx, spec);
    ShowMessageText(platform_, text, kMsgCaptionFileSelection);
    LogToStatusWindow(("ERROR: " + text).c_str());
    if (logOpen)
      CloseRunLog(ctx.GetLogErrorHandler(), log);
    return 0;
  }

  // A file of the list that went (or was emptied) since it was chosen is one the run could
  // not convert: named, and counted as failed.
  const StringList& unmatched = ctx.UnmatchedSpecs;
  for (int i = 0; i < unmatched.GetCount(); ++i) {
    PolicyFilePolicies().ReportMessage(UnmatchedLine(unmatched.GetItem(i)->text).c_str(), 10);
    ++tally_.failed;
    failed = 1;
  }
  ctx.FileCounter = 0;
  tally_.files = count + unmatched.GetCount();
  for (int i = 0; i < count; ++i) {
    ++ctx.FileCounter;
    const TextString inputName(ctx.InputFiles.GetItem(i)->text);
    if (inputName.IsEmpty())
      break;
    ctx.FirstFile = i == 0 ? 1 : 0;
    TextString folder, baseName, extension;
    SplitPath(inputName, folder, baseName, extension);
    PolicyFilePolicies().MergePolicies(runSet, 1);
    PolicyFilePolicies().Bool(PolicyId::MakeDirectory).value =
        runSet.Bool(PolicyId::MakeDirectory).value;
    PolicyFilePolicies().Text(PolicyId::DirectoryFilename).value =
        runSet.Text(PolicyId::DirectoryFilename).value;
    PolicyFilePolicies().AttachContext(&ctx);
    if (i > 0)
      convertedOnce_ = 0;
    TextString path(folder);
    path.Append(baseName);
    path.Append(extension);
    TextString fileName(baseName);
    fileName.Append(extension);
    switch (ConvertOneFile(path, fileName, lines, writer)) {
      case kFileConverted:
        convertedOnce_ = 1;
        convertedAnyFile_ = 1;
        ++tally_.converted;
        break;
      case kFileSkipped:
        ++tally_.skipped;
        failed = 1;
        break;
      case kFileFailed:
        ++tally_.failed;
        failed = 1;
        break;
    }
  }
  if (logOpen)
    CloseRunLog(ctx.GetLogErrorHandler(), log);
  return 1;
}

// True when a name stands for several files (a pattern or a quoted list).
// The line after an existing output's error: names the overwrite check box as the main dialog
// shows it in the interface language.
static std::string OverwriteHintLine() {
  constexpr int kMayOverwriteCheck = 9100;
  std::string label = ControlTextAsNamed(kDialogMain, kMayOverwriteCheck);
  // Before any language filled the dialog texts the window shows its template's text.
  for (const ControlTemplate& row : FindDialogTemplate(kDialogMain)->controls) {
    if (label.empty() && row.id == kMayOverwriteCheck)
      label = row.text;
  }
  return "======: " + MessageWithPlaceholder(kMsgEnableOverwriteLine, "xxxxxx", label);
}

static bool IsNamePattern(const TextString& name) {
  return name.ContainsChar('*') || name.ContainsChar('%') || name.Find(0, "\" \"", nullptr, 1, 0);
}

FileOutcome BaseDialog::ConvertOneFile(const TextString& inputPath, const TextString& fileName,
                                       StringList& lines, RTFFile& writer) {
  TakeFromControls();
  Context& ctx = *context_;
  const int outputKind = GetOutputFormat();
  for (FileControl* set : {&AnalysisPassPolicies(), &ContentsPassPolicies(), &OutputPassPolicies()})
    set->ResetPolicies(0);
  for (FileControl* set : {&PolicyFilePolicies(), &AnalysisPassPolicies(), &OutputPassPolicies()})
    HookStatusLog(*set);
  ctx.Commands.contentsPassEnabled = 1;
  ctx.Commands.outputPassEnabled = 1;

  if (!MayOverwrite()) {
    // No output name means the input's name with the output extension, which is what the
    // engine then writes: that file is checked too.
    std::string outputText = GetOutputFile();
    if (outputText.empty())
      outputText = derivedOutputName_.empty() ? std::string("*") : derivedOutputName_;
    TextString folder, baseName, extension;
    SplitPath(TextString(outputText.c_str()), folder, baseName, extension);
    if (IsNamePattern(baseName)) {
      TextString inputFolder, inputExtension;
      SplitPath(fileName, inputFolder, baseName, inputExtension);
    }
    if (extension.IsEmpty())
      GetDefaultOutputExtension(extension);
    // Output beside its source: a file of a list from several folders is checked in its own.
    if (folder.IsEmpty())
      folder = GetOutputDir().c_str();
    if (folder.IsEmpty())
      ExtractFolder(inputPath, folder);
    TextString path(folder);
    path.Append(baseName);
    path.Append(extension);
    if (!baseName.IsEmpty() && GetFileKind(path.GetText()) == FileKind::Regular) {
      // The status window says why before the box stands over it, and the box names the file.
      TextString line("ERROR: ");
      line.Append(GetMessageText(kMsgOutputExistsLine));
      line.Append(" ");
      line.Append(path);
      PolicyFilePolicies().ReportMessage(line.GetText(), 10);
      PolicyFilePolicies().ReportMessage(OverwriteHintLine().c_str(), 10);
      // A run of several files goes on with the next; its closing lines count the skipped.
      if (tally_.files <= 1) {
        status_.ShowPendingLines();
        ShowMessageText(platform_,
                        MessageWithPlaceholder(kMsgOutputFileExists, "ffffff", path.GetText()),
                        kMsgCaptionOutputFile);
      }
      return kFileSkipped;
    }
  }

  const int type = GetConversionType();
  StringList* collector = nullptr;
  if (type == kConversionToClipboard) {
    lines.Clear();
    collector = &lines;
  }
  BoolPolicy& concatenate = SheetChanges().Bool(PolicyId::ConcatenateResultsIntoOneFile);
  concatenate.value = type == kConversionConcatenated ? 1 : 0;
  concatenate.set = 1;

  TextString policyFolder, policyBase, policyExtension;
  SplitPath(TextString(policyFileName_.c_str()), policyFolder, policyBase, policyExtension);
  TextString failure;
  if (!SheetChanges().LoadConfigFiles(policyFolder, failure))
    SheetChanges().ReportMessage(failure.GetText(), 10);
  UserPolicies().MergePolicies(SheetChanges(), 1);
  HookStatusLog(UserPolicies());

  // The document of this file: the run's first output name is kept for the run, and the
  // name this conversion writes is taken aside, so that View shows the last document written.
  const TextString runFirstOutput = ctx.FirstOutputFileName;
  ctx.FirstOutputFileName.SetEmpty();
  const int converted =
      RunEngineOnFile(PolicyFilePolicies(), UserPolicies(), AnalysisPassPolicies(),
                      ContentsPassPolicies(), OutputPassPolicies(), ctx, inputPath,
                      TextString(GetInputFile().c_str()), TextString(derivedOutputName_.c_str()),
                      outputKind, writer, collector);
  const std::string written = ctx.FirstOutputFileName.GetText();
  if (!runFirstOutput.IsEmpty())
    ctx.FirstOutputFileName = runFirstOutput;
  if (collector == nullptr && !written.empty() &&
      GetFileKind(written.c_str()) == FileKind::Regular)
    lastWrittenFile_ = AbsolutePath(written);
  if (!converted)
    return kFileFailed;

  TextString outFolder, outBase, outExtension;
  SplitPath(ctx.FirstOutputFileName, outFolder, outBase, outExtension);
  lastOutputFile_ = std::string(outBase.GetText()) + outExtension.GetText();
  LoadFromPolicies(OutputPassPolicies(), UserPolicies());

  if (type == kConversionToClipboard) {
    TextString text;
    lines.Join(text, "\n");
    // The clipboard is the only output of this conversion: losing it is a failure.
    if (!platform_.SetClipboardText(std::string(text.GetText(), text.GetLength()))) {
      TextString line("ERROR: Can't put the output of ");
      line.Append(fileName);
      line.Append(" on the clipboard");
      PolicyFilePolicies().ReportMessage(line.GetText(), 10);
      return kFileFailed;
    }
  }
  return kFileConverted;
}

int BaseDialog::MakeOutputName(const std::string& inputName, std::string& outputName) {
  const std::string full = GetInputDir() + inputName;
  int result = 1;
  if (full.empty() || full.front() == '"' || full.front() == ' ' ||
      full.find_first_of("\"*") != std::string::npos) {
    outputName = "*";
    result = 0;
  } else {
    const std::size_t dot = full.find_last_of('.');
    const std::size_t separator = full.find_last_of("/\\");
    const bool dotInName = dot != std::string::npos && dot > 0 &&
                           (separator == std::string::npos || dot > separator);
    outputName = dotInName ? full.substr(0, dot) : full;
  }
  outputName += ".rtf";
  const std::size_t separator = outputName.find_last_of("/\\");
  if (separator != std::string::npos)
    outputName.erase(0, separator + 1);
  derivedOutputName_ = outputName;
  return result;
}

// ---- Policy files and the option sheets ----

int BaseDialog::LoadPolicyFile(int quiet) {
  SheetChanges().ResetPolicies(0);
  sheetChangesPending_ = 0;
  if (policyFileName_.empty()) {
    PolicyFilePolicies().ResetPolicies(0);
    policyFileLoaded_ = 0;
    policyInForce_.clear();
    policyProblems_.clear();
    policyNotWhole_ = false;
    return 0;
  }
  if (GetFileKind(policyFileName_.c_str()) != FileKind::Regular) {
    ShowMessageText(platform_, MessageWithPlaceholder(kMsgPolicyFileNotFound, "xxxxxx", policyFileName_),
                    kMsgCaptionPolicyFile);
    return 0;
  }
  platform_.SetWaitCursor(true);
  PolicyFilePolicies().AttachContext(context_.get());
  HookStatusLog(PolicyFilePolicies());
  // A command-line start keeps what its arguments reported (a qualifier refused) in view.
  if (!commandLineRun_)
    status_.ClearStatus();
  if (!quiet)
    PolicyFilePolicies().ReportProgress(("Loading policy file " + policyFileName_).c_str());
  context_->ClearDefinitionLists();
  bool problem = false;
  bool notWhole = false;
  std::vector<std::string> problems;
  keptPolicyProblems_ = &problems;
  const int read = ReadPolicyFileInto(PolicyFilePolicies(), problem, &notWhole);
  keptPolicyProblems_ = nullptr;
  if (problem) {
    status_.Show();
    status_.BringToTop();
  }
  platform_.SetWaitCursor(false);
  if (!read) {
    ShowMessageText(platform_, MessageWithPlaceholder(kMsgPolicyFileNotFound, "xxxxxx", policyFileName_),
                    kMsgCaptionPolicyFile);
    return 0;
  }
  policyFileLoaded_ = 1;
  policyInForce_ = policyFileName_;
  policyProblems_ = std::move(problems);
  policyNotWhole_ = notWhole;
  PutToControls();
  TakeFromPolicies(PolicyFilePolicies());
  LoadFromPolicies(PolicyFilePolicies(), UserPolicies());
  PutToControls();
  return 1;
}

void BaseDialog::ReloadPolicyFile() {
  if (policyFileName_.empty())
    return;
  PolicyFilePolicies().AttachContext(context_.get());
  bool problem = false;
  bool notWhole = false;
  std::vector<std::string> problems;
  keptPolicyProblems_ = &problems;
  const int read = ReadPolicyFileInto(PolicyFilePolicies(), problem, &notWhole);
  keptPolicyProblems_ = nullptr;
  if (read) {
    policyInForce_ = policyFileName_;
    policyProblems_ = std::move(problems);
    policyNotWhole_ = notWhole;
  }
  if (!read) {
    LogToStatusWindow(("ERROR: Can't find policy file " + policyFileName_).c_str());
    return;
  }
  LoadFromPolicies(PolicyFilePolicies(), UserPolicies());
}

void BaseDialog::AnalyseInput(const std::string& inputName) {
  TakeFromControls();
  if (inputName.empty()) {
    ShowMessageText(platform_, kMsgChooseFileFirst, kMsgCaptionNoFileSelected);
    return;
  }
  Context& ctx = *context_;
  if (!ctx.Commands.analysisPassEnabled) {
    ShowMessageText(platform_, kMsgNoAnalysisNeeded, kMsgCaptionNoAnalysisNecessary);
    return;
  }
  ctx.Commands.contentsPassEnabled = 0;
  ctx.Commands.outputPassEnabled = 0;
  UserPolicies().MergePolicies(SheetChanges(), 1);
  const RunCount running(runDepth_);
  RTFFile writer(ctx);
  const TextString name(inputName.c_str());
  status_.BeginRun();
  const int analysed = RunEngineOnFile(PolicyFilePolicies(), UserPolicies(), AnalysisPassPolicies(),
                                       ContentsPassPolicies(), OutputPassPolicies(), ctx, name,
                                       name, TextString(), GetOutputFormat(), writer, nullptr);
  status_.EndRun();
  if (analysed) {
    std::string derived;
    (void)MakeOutputName(ctx.FirstOutputFileName.GetText(), derived);
    lastOutputFile_ = derived;
    LoadFromPolicies(OutputPassPolicies(), UserPolicies());
  }
  ctx.Commands.analysisPassEnabled = 0;
}

int BaseDialog::NotePolicyChange(int category) {
  if (context_ == nullptr)
    return 0;
  if (category == 2) {
    context_->Commands.analysisPassEnabled = 1;
    return 0;
  }
  if (category == 4) {
    context_->Commands.contentsPassEnabled = 1;
    context_->Commands.outputPassEnabled = 1;
    return 1;
  }
  return 0;
}

void BaseDialog::OnPolicyChanged(const CorePolicy& policy) { (void)NotePolicyChange(policy.category); }

MainDialogSheets& BaseDialog::Sheets() {
  if (sheets_ == nullptr)
    sheets_ = std::make_unique<MainDialogSheets>(*this);
  return *sheets_;
}
