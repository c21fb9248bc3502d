#include "app/ConsoleRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ShellServices.h"
#include "engine/CommandLine.h"
#include "engine/Context.h"
#include "convert/ConvertDriver.h"
#include "convert/EarlierOutputs.h"
#include "engine/InputSpecs.h"
#include "platform/FileSystem.h"
#include "platform/RunFiles.h"
#include "policy/ConfigFileCheck.h"
#include "policy/ErrorHandler.h"
#include "rtf/RTFFile.h"
#include "text/ProductIdentity.h"
#include "text/StatementFile.h"
#include "text/TextFile.h"
#include "text/PathUtils.h"

int ConvertOneFile(RunPolicySets& sets, Context& ctx, const TextString& inputName,
                   const TextString& inputSpec, RTFFile& writer) {
  for (FileControl* set : {&sets.analysis, &sets.contents, &sets.output}) {
    set->ResetPolicies(0);
    set->CopyHandlerSettings(sets.user);
  }
  ctx.BuildTextCommands(&sets.user);
  ctx.Commands.contentsPassEnabled = 1;
  ctx.Commands.outputPassEnabled = 1;
  return ConvertInputFile(sets.user, sets.policyFile, sets.analysis, sets.contents, sets.output,
                          ctx, inputName, inputSpec, ctx.Commands.outputSpec, 0,
                          writer, nullptr, nullptr, 0);
}

static void ReportRunError(RunPolicySets& sets, const char* text, const TextString& name) {
  TextString message(text);
  AppendShownName(message, name);
  sets.user.ReportMessage(message.GetText(), 10);
}

// Loads name into the policy-file set unless it is loaded already; false after reporting when
// it cannot be read.
static bool LoadPolicyFile(RunPolicySets& sets, Context& ctx, const TextString& name) {
  if (name.IsEmpty() || name.EqualsText(sets.loadedPolicyFile, 1, 0))
    return true;
  sets.policyFile.ResetPolicies(0);
  sets.loadedPolicyFile.SetEmpty();
  // A folder holds no lines and a device or pipe never ends (/dev/zero would be read for
  // ever): only an ordinary file of a size settings may have is taken as a policy file.
  ConfigFileCheck check = ConfigFileCheck::kReadable;
  StatementFile file;
  if (!OpenConfigFile(file, name, check)) {
    if (!IsRefused(check)) {
      // Swapped since the check (for a pipe, a folder, another file), it says why.
      TextString shown(name);
      if (file.GetOpenError() != 0) {
        shown.Append(": ");
        shown.Append(DescribeFileError(file.GetOpenError()).c_str());
      }
      ReportRunError(sets, "ERROR: Can't open policy file ", shown);
      return false;
    }
    TextString text("ERROR: Policy file is ");
    text.Append(ConfigFileProblem(check));
    text.Append(": ");
    ReportRunError(sets, text.GetText(), name);
    return false;
  }
  // The reader reports each fault as it meets it; the run goes on with what it read, and
  // fails: what the file asked for is not all in force.
  TextString failure;
  int notWhole = 0;
  (void)sets.policyFile.ReadPolicyFile(file, &failure, 1, &notWhole);
  if (notWhole) {
    // The reader's messages say what each fault was; this line names the place of the last.
    TextString text("ERROR: Policy file ");
    AppendShownName(text, name);
    text.Append(" could not be used whole");
    int placeEnd = -1;
    if (failure.StartsWith("Line ", 1) && failure.Find(0, " - ", &placeEnd, 1, 0) && placeEnd > 0) {
      TextString place;
      place.AssignSubstring(failure.GetText(), 0, placeEnd);
      text.Append(" (");
      text.Append(place);
      text.Append(")");
    }
    sets.user.ReportMessage(text.GetText(), 10);
  }
  file.CloseAll();
  sets.loadedPolicyFile = name;
  ctx.Commands.policyFileInUse = 1;
  ctx.Commands.policyFileName = name;
  return true;
}

// The text of entry i; empty when the list is shorter.
static TextString ItemText(const StringList& list, int i) {
  const StringListEntry* entry = list.GetItem(i);
  return entry != nullptr ? entry->text : TextString();
}

// Why the entry of the input list, naming something that is there, is no file to convert (a
// pipe, a folder, a device); null when it names an ordinary file or nothing.
static const char* NotAFileReason(const TextString& entry) {
  TextString name(entry);
  const int length = name.GetLength();
  if (length >= 2 && name.CharAt(0) == '<' && name.CharAt(length - 1) == '>')
    name.AssignSubstring(entry, 1, length - 2);
  return NotAFileReason(name.GetText());
}

// True when input i was found by a wildcard, not named as it is.
static bool FoundByWildcard(const Context& ctx, int i) {
  return !ItemText(ctx.InputSpecs, i).Equals(ItemText(ctx.InputFiles, i));
}

// Which inputs to leave out (true), after an INFO line for each: a file found by a wildcard
// that a conversion of this run writes and whose content shows it is an earlier output of
// that kind (HoldsEarlierOutput: the RTF of an earlier run in the same folder, found by "*";
// a list, statistics, policy or help file, or the log, whose names the run gives) is an
// output, not an input. Any other file found or named stays an input: the conversion that
// would replace it is refused instead (RefuseConversionsReplacingInputs), be it a text
// "b.txt" found by "*.txt" that "/OUTPUT=b.txt" would replace or a user's own "a.lis" that
// "/LIST" would.
static std::vector<bool> LeaveOutFilesOfTheRun(RunPolicySets& sets, Context& ctx) {
  const int count = ctx.InputFiles.GetCount();
  std::vector<bool> leftOut(static_cast<std::size_t>(count), false);
  bool anyFound = false;
  for (int i = 0; i < count && !anyFound; ++i)
    anyFound = FoundByWildcard(ctx, i);
  if (!anyFound)
    return leftOut;
  // The output names of every input, each with the first input whose conversion writes it.
  // An input whose output is the input itself (a.rtf found by "*" would become a.rtf) is
  // refused as such when converted; that is no reason to leave it out.
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    keys.push_back(OutputNameKey(ItemText(ctx.InputFiles, i).GetText()));
  struct Writer {
    int input;
    const char* role;
  };
  std::map<std::string, std::vector<Writer>> writers;
  std::vector<ConversionOutput> outputs;
  ConversionPlanner planner(sets.user, sets.policyFile, ctx);
  for (int i = 0; i < count; ++i) {
    planner.Plan(ItemText(ctx.InputFiles, i), ItemText(ctx.InputSpecs, i),
                 ctx.Commands.outputSpec, outputs);
    for (const ConversionOutput& output : outputs) {
      std::string key = OutputNameKey(output.name.GetText());
      if (key != keys[static_cast<std::size_t>(i)])
        writers[std::move(key)].push_back(Writer{i, output.role});
    }
  }
  std::vector<const std::vector<Writer>*> foundWriters(static_cast<std::size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    const auto found = writers.find(keys[static_cast<std::size_t>(i)]);
    if (!FoundByWildcard(ctx, i) || found == writers.end())
      continue;
    const TextString name(ItemText(ctx.InputFiles, i));
    // Each kind the name is written as is tried once (every conversion writes the log).
    std::vector<std::string_view> tried;
    for (const Writer& writer : found->second) {
      if (std::find(tried.begin(), tried.end(), writer.role) != tried.end())
        continue;
      tried.push_back(writer.role);
      if (HoldsEarlierOutput(writer.role, name.GetText())) {
        leftOut[static_cast<std::size_t>(i)] = true;
        foundWriters[static_cast<std::size_t>(i)] = &found->second;
        break;
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    const std::vector<Writer>* found = foundWriters[static_cast<std::size_t>(i)];
    if (found == nullptr)
      continue;
    // The conversion named is one the run makes (a.txt's, not that of an a.lis left out).
    int writer = found->front().input;
    for (const Writer& candidate : *found) {
      if (!leftOut[static_cast<std::size_t>(candidate.input)]) {
        writer = candidate.input;
        break;
      }
    }
    TextString message("INFO: Left out ");
    AppendShownName(message, ItemText(ctx.InputFiles, i));
    message.Append(": the conversion of ");
    AppendShownName(message, ItemText(ctx.InputFiles, writer));
    message.Append(" writes it");
    sets.user.ReportMessage(message.GetText(), 10);
  }
  return leftOut;
}

// Which inputs not to convert (true), after one ERROR line for each input of the run that
// their conversions would replace: "'*.txt' /OUTPUT=b.txt" would replace b.txt from every
// input, b.txt's own conversion too, and is refused in one line, not once per input. An input
// whose own conversion alone would replace it is refused as such when converted. The run's
// log is no file of a conversion (LogReplacesAnInput).
static std::vector<bool> RefuseConversionsReplacingInputs(RunPolicySets& sets, Context& ctx,
                                                          const std::vector<bool>& leftOut) {
  const int count = ctx.InputFiles.GetCount();
  std::vector<bool> refused(static_cast<std::size_t>(count), false);
  std::map<std::string, int> inputs;
  for (int i = 0; i < count; ++i) {
    if (!leftOut[static_cast<std::size_t>(i)])
      (void)inputs.emplace(OutputNameKey(ItemText(ctx.InputFiles, i).GetText()), i);
  }
  // The inputs whose conversions write each input, in the order of the run.
  std::map<int, std::vector<int>> writersOf;
  std::vector<ConversionOutput> outputs;
  ConversionPlanner planner(sets.user, sets.policyFile, ctx);
  for (int i = 0; i < count; ++i) {
    if (leftOut[static_cast<std::size_t>(i)])
      continue;
    planner.Plan(ItemText(ctx.InputFiles, i), ItemText(ctx.InputSpecs, i),
                 ctx.Commands.outputSpec, outputs);
    for (const ConversionOutput& output : outputs) {
      if (std::string_view(output.role) == kRunLogRole)
        continue;
      const auto input = inputs.find(OutputNameKey(output.name.GetText()));
      if (input == inputs.end())
        continue;
      std::vector<int>& writers = writersOf[input->second];
      if (writers.empty() || writers.back() != i)
        writers.push_back(i);
    }
  }
  for (const auto& [input, writers] : writersOf) {
    if (writers.size() == 1 && writers.front() == input)
      continue;
    for (const int writer : writers)
      refused[static_cast<std::size_t>(writer)] = true;
    TextString message("ERROR: Not converted: ");
    AppendShownName(message, ItemText(ctx.InputFiles, writers.front()));
    if (writers.size() > 1) {
      const std::size_t others = writers.size() - 1;
      message.Append(" and ");
      message.Append(std::to_string(others).c_str());
      message.Append(others == 1 ? " other input" : " other inputs");
    }
    message.Append(" would replace ");
    AppendShownName(message, ItemText(ctx.InputFiles, input));
    message.Append(", an input of this run");
    sets.user.ReportMessage(message.GetText(), 10);
  }
  return refused;
}

// True when the run's log takes the name of an input of the run: the log must not replace it.
static bool LogReplacesAnInput(Context& ctx, const std::vector<bool>& leftOut) {
  const TextString& log = ctx.GetLogErrorHandler().GetLogFileName();
  if (log.IsEmpty())
    return false;
  const std::string logKey = OutputNameKey(log.GetText());
  for (int i = 0; i < ctx.InputFiles.GetCount(); ++i) {
    if (!leftOut[static_cast<std::size_t>(i)] &&
        OutputNameKey(ItemText(ctx.InputFiles, i).GetText()) == logKey)
      return true;
  }
  return false;
}

// True when the run's log takes the name of a file a conversion of the run writes: the
// conversion is refused for it, and the log must not replace that file either.
static bool LogNamedLikeAnOutput(RunPolicySets& sets, Context& ctx,
                                 const std::vector<bool>& leftOut) {
  const TextString& log = ctx.GetLogErrorHandler().GetLogFileName();
  if (log.IsEmpty())
    return false;
  const std::string logKey = OutputNameKey(log.GetText());
  std::vector<ConversionOutput> outputs;
  ConversionPlanner planner(sets.user, sets.policyFile, ctx);
  for (int i = 0; i < ctx.InputFiles.GetCount(); ++i) {
    if (leftOut[static_cast<std::size_t>(i)])
      continue;
    planner.Plan(ItemText(ctx.InputFiles, i), ItemText(ctx.InputSpecs, i),
                 ctx.Commands.outputSpec, outputs);
    // The first output planned is the log itself.
    for (std::size_t k = 1; k < outputs.size(); ++k) {
      if (OutputNameKey(outputs[k].name.GetText()) == logKey)
        return true;
    }
  }
  return false;
}

void ConvertFileList(RunPolicySets& sets, Context& ctx, RunTally& tally) {
  // Said once, however many there were; the run goes on with the files named.
  if (ctx.Commands.emptyArguments > 0) {
    sets.user.ReportMessage(kEmptyArgumentMessage, 10);
    ++tally.filesFailed;
  }
  std::vector<TextString> entries;
  SplitCommandWords(ctx.Commands.inputList, entries);
  const TextString runPolicyFile(ctx.Commands.policyFileName);
  for (const TextString& entry : entries) {
    const int before = ctx.InputFiles.GetCount();
    (void)ConvertFileSpecs(0, TextString(), entry, runPolicyFile, ctx, 1);
    if (ctx.InputFiles.GetCount() != before)
      continue;
    // A file found that cannot be opened was reported with its reason as it was found.
    if (ctx.FileLister.GetFileCount() > 0) {
      ++tally.filesFailed;
      continue;
    }
    // The lister leaves empty files out (warning at a level the default filter hides):
    // "not found" would send the user looking for a file that is there.
    const bool onlyEmpty = ctx.FileLister.GetEmptyFileCount() > 0;
    TextString shown(entry);
    if (const char* reason = onlyEmpty ? nullptr : NotAFileReason(entry)) {
      shown.Append(": ");
      shown.Append(reason);
    }
    ReportRunError(sets, onlyEmpty ? "ERROR: File is empty " : "ERROR: Can't find or open ",
                   shown);
    // The run goes on with the other entries, but it did not do all it was asked.
    ++tally.filesFailed;
  }

  const std::vector<bool> leftOut = LeaveOutFilesOfTheRun(sets, ctx);
  tally.logNamedLikeAnOutput = LogNamedLikeAnOutput(sets, ctx, leftOut);
  tally.logReplacesAnInput = LogReplacesAnInput(ctx, leftOut);
  const std::vector<bool> refused = RefuseConversionsReplacingInputs(sets, ctx, leftOut);
  // Every input is a file the run reads from now on, and so is every file an input includes,
  // so that no conversion replaces a file that a later one reads (kvlcons a.txt b.txt
  // /OUTPUT=b.txt; b.txt including a.rtf).
  if (RunFiles* run = ActiveRunFiles()) {
    for (int i = 0; i < ctx.InputFiles.GetCount(); ++i) {
      if (!leftOut[static_cast<std::size_t>(i)])
        run->NoteRead(ItemText(ctx.InputFiles, i).GetText());
    }
  }
  NoteIncludedFiles(ctx, leftOut);

  RTFFile writer(ctx);
  for (int i = 0; i < ctx.InputFiles.GetCount(); ++i) {
    if (leftOut[static_cast<std::size_t>(i)])
      continue;
    const TextString inputName(ItemText(ctx.InputFiles, i));
    const TextString inputSpec(ItemText(ctx.InputSpecs, i));
    ++tally.filesFound;
    if (refused[static_cast<std::size_t>(i)]) {
      ++tally.filesFailed;
      continue;
    }
    if (!LoadPolicyFile(sets, ctx, ItemText(ctx.InputPolicyFiles, i))) {
      ++tally.filesFailed;
      continue;
    }
    if (ConvertOneFile(sets, ctx, inputName, inputSpec, writer))
      ++tally.filesConverted;
    else
      ++tally.filesFailed;
  }
}

// Writes text as one line of standard error, its control characters escaped (a file name
// holding a line end forges no line of its own).
static void ErrorLine(const char* text) { WriteToStandardError(text); }

// True, after saying which, when an output name of the command line is a device, a link to
// one or a name among the devices (IsDeviceName): nothing is converted then.
static bool NamesADevice(const CommandSettings& commands) {
  const struct {
    bool asked;
    const TextString& name;
    const char* message;
  } kOutputs[] = {
      {true, commands.outputSpec, "ERROR: Output name names a device, not a file: "},
      {commands.logRequested != 0, commands.logFileName,
       "ERROR: A log file cannot go to a device: "},
      {commands.createPolicyFile != 0, commands.policyOutputFileName,
       "ERROR: A policy file cannot go to a device: "},
  };
  bool refused = false;
  for (const auto& output : kOutputs) {
    if (!output.asked || !IsDeviceName(output.name.GetText()))
      continue;
    ErrorLine((output.message + std::string(output.name.GetText())).c_str());
    refused = true;
  }
  return refused;
}

int RunConversion(const std::vector<std::string>& args) {
  // What the run reads and writes, so that no output replaces either.
  const RunFiles runFiles;
  auto ctx = std::make_unique<Context>(GetProductId(), GetOutputFormat());
  ctx->ResetRunState();
  const int rejected = ParseCommandLine(*ctx, args);
  if (ctx->Commands.helpRequested)
    return 0;
  if (ctx->Commands.versionRequested) {
    PrintVersionLine();
    return 0;
  }
  // Any qualifier the parser could not take means the command line was wrong.
  if (rejected > 0) {
    ErrorLine("ERROR: Unrecognised or invalid qualifiers: nothing converted");
    return 1;
  }
  // A device takes no file of a run: "/dev/null.rtf" would be made as a file among the
  // devices, a log named "/dev/stderr" would take the place of the system's link.
  if (NamesADevice(ctx->Commands))
    return 1;
  if (ctx->Commands.inputList.IsEmpty()) {
    if (ctx->Commands.emptyArguments > 0)
      ErrorLine(kEmptyArgumentMessage);
    ErrorLine("ERROR: No input file given");
    PrintUsage(*ctx);
    return 1;
  }

  // Built by the sets' own constructors, which set all they read: the block is not zeroed
  // first.
  auto sets = std::make_unique_for_overwrite<RunPolicySets>();
  sets->user.AttachContext(ctx.get());
  // The policy file's set reads through the run's Context: the configuration files it names
  // (definitions, text commands) are loaded only with one.
  sets->policyFile.AttachContext(ctx.get());
  sets->user.ApplyCommandSettings(*ctx);
  LogErrorHandler& handler = ctx->GetLogErrorHandler();
  handler.SetRepeatBound(true);
  TextFile log;
  int logFailed = 0;
  if (ctx->Commands.logRequested) {
    if (OpenRunLog(handler, log, ctx->Commands.logFileName.GetText())) {
      // What the command line said before the log was open goes in first.
      if (!ctx->PendingSessionText.IsEmpty() &&
          handler.WriteLogLine(ctx->PendingSessionText.GetText()) != 0)
        ctx->PendingSessionText.SetEmpty();
    } else {
      TextString name(ctx->Commands.logFileName);
      name.Append(": ");
      name.Append(DescribeFileError(log.GetOpenError()).c_str());
      ReportRunError(*sets, "ERROR: Can't open log file ", name);
      logFailed = 1;
    }
  }

  RunTally tally;
  if (LoadPolicyFile(*sets, *ctx, ctx->Commands.policyFileName))
    ConvertFileList(*sets, *ctx, tally);
  else
    tally.filesFailed = 1;
  if (tally.filesFound == 0 && tally.filesFailed == 0)
    sets->user.ReportMessage("ERROR: No files found to convert", 10);
  handler.EndRepeats();
  if (ctx->Commands.logRequested && !logFailed &&
      (tally.logNamedLikeAnOutput || tally.logReplacesAnInput)) {
    // The file of that name stays as it was.
    handler.SetLogFile(nullptr);
    (void)log.FinishReplacement(false);
    TextString name(ctx->Commands.logFileName);
    name.Append(": ");
    name.Append(DescribeFileError(tally.logReplacesAnInput ? kRefusedReadByRun
                                                           : kRefusedTwiceInConversion)
                    .c_str());
    ReportRunError(*sets, "ERROR: Can't open log file ", name);
    logFailed = 1;
  }
  if (ctx->Commands.logRequested && !logFailed) {
    const std::string logName = log.GetReplacedName();
    if (CloseRunLog(handler, log) == 0) {
      ReportReplacement(sets->user, TextFile::Replacement::kRenameFailed, logName,
                        log.GetReplacementError());
      logFailed = 1;
    }
  }
  // A run that reported an error (a policy value it could not read, too) did not do all it
  // was asked.
  const bool failed = logFailed || tally.filesFailed > 0 || tally.filesFound == 0 ||
                      handler.GetErrorCount() > 0;
  return failed ? 1 : 0;
}
