#pragma once

#include <memory>
#include <vector>

#include "text/TextFile.h"
#include "text/TextString.h"

class Context;
class FileControl;
class ReplacementBatch;
class RTFFile;
class StringList;

// The per-file conversion: up to three passes (analysis, contents, output) over one input,
// each through the 40-line window, with the policy calculation after the analysis pass and,
// on request, a policy file of the policies in force.

// Converts inputName into one output file. userSet holds the option choices (its explicit
// marks say what the user chose), policyFileSet the policy file's; the three pass sets receive
// the merged layers. The output, list and statistics names come from MakeAuxFileNames with
// inputSpec (the specification inputName was found through) and outputPattern (parts holding
// "*" left open). writer is the output writer; source (null: read inputName) supplies the
// input lines; sink (null: write the file) receives the output lines. The input and the
// output are never the same file: such an output is refused before anything is written. Nor
// is an output that this run wrote from another input (RunFiles), nor a file that an input of
// the run includes (NoteIncludedFiles), nor two files of the conversion (or one and the run's
// log) under one name (ConversionPlanner): that input is refused before anything is read. The files of the conversion (document, list, statistics,
// policy and help files) are held under temporary names until its end and then put in place
// together: a run ended half-way leaves the earlier set whole, and so does a conversion that
// fails (a pass that cannot complete, a file that cannot be written whole, memory that runs
// out), which replaces none of its files.
// Returns 1 when every enabled pass completed, else 0 after reporting which pass failed. A
// conversion whose passes completed returns 0 all the same when it reported a "PROGRAM ERROR"
// or the writer had to repair the document's braces; its output is kept.
// Memory that runs out during the conversion ends it with "ERROR: out of memory converting "
// + inputName (level 10, through outputSet) and 0; the writer's document is given up
// (RTFFile::AbandonDocument), so the caller can go on with the next file.
[[nodiscard]] int ConvertInputFile(FileControl& userSet, FileControl& policyFileSet,
                                   FileControl& analysisSet, FileControl& contentsSet,
                                   FileControl& outputSet, Context& ctx,
                                   const TextString& inputName, const TextString& inputSpec,
                                   const TextString& outputPattern,
                                   int passThrough, RTFFile& writer,
                                   const StatementSource* source, StringList* sink,
                                   int passThrough2);

// The passes. Each returns 1 when it completed, 0 when its input could not be opened or a
// write failed.
// batch (when given) holds the files a pass completes, to be put in place together.
[[nodiscard]] int RunAnalysisPass(FileControl& fc, Context& ctx, const TextString& inputName,
                                  const TextString& listName, const TextString& statisticsName,
                                  const StatementSource* source,
                                  ReplacementBatch* batch = nullptr);
[[nodiscard]] int RunContentsPass(FileControl& fc, Context& ctx, const TextString& inputName,
                                  const StatementSource* source);
// outputName is the file written when the split-file list names none. The output takes its
// name only when the pass completed (RTFFile::FinishDocument): a failed pass leaves no
// partial file and an earlier output as it was.
[[nodiscard]] int RunOutputPass(FileControl& fc, Context& ctx, const TextString& inputName,
                                const TextString& outputName, const TextString& listName,
                                int passThrough, RTFFile& writer, const StatementSource* source,
                                StringList* sink, int passThrough2,
                                ReplacementBatch* batch = nullptr);

// One file a conversion writes: what it is to the user ("document", "list file", ...) and
// its name.
struct ConversionOutput {
  const char* role;
  TextString name;
};
// The role of the run's log among the files of a conversion.
inline constexpr const char* kRunLogRole = "log file of this run";

// The files the conversions of a run write to disk, input by input, as ConvertInputFile names
// them from userSet and policyFileSet before its passes. Nothing on disk is touched. A
// directive of a document that asks for more files is not seen.
class ConversionPlanner {
 public:
  ConversionPlanner(const FileControl& userSet, const FileControl& policyFileSet, Context& ctx);
  ~ConversionPlanner();
  // The policy set and the Context are shared with the run: no copies.
  ConversionPlanner(const ConversionPlanner&) = delete;
  ConversionPlanner& operator=(const ConversionPlanner&) = delete;

  // The files the conversion of inputName (found through inputSpec, sent to outputPattern)
  // writes, in the order it opens them (the run's log, which the conversion writes into,
  // comes first): its list, statistics and policy files, its document and its help project
  // and contents files, each that is asked for.
  void Plan(const TextString& inputName, const TextString& inputSpec,
            const TextString& outputPattern, std::vector<ConversionOutput>& outputs);

 private:
  // The user's choices under the policy file's, made once for every input.
  std::unique_ptr<FileControl> working_;
  Context& ctx_;
};

// Records in the run under way (RunFiles) every file that the inputs of ctx.InputFiles after
// the first include (ListIncludedFiles), each as read by its input, before any of them is
// converted: no conversion of the run replaces a file that a later one reads. Each input read
// is recorded as read too. An input whose leftOut entry is set (the vector may be shorter than
// the list) is passed over.
void NoteIncludedFiles(const Context& ctx, const std::vector<bool>& leftOut);

// True when the two names denote the same file: equal ignoring ASCII case, or resolving to
// the same existing file (links and relative forms included).
bool IsSameFile(const TextString& first, const TextString& second);
