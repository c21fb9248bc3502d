#include "rtf/RTFFile.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "rtf/RtfCharacters.h"
#include "rtf/RtfHelpers.h"
#include "text/PathUtils.h"

// An RTF control word is never split from its backslash, so the backslash breaks before;
// plus, minus, double quote and semicolon do not break at all.
static constexpr const char* kBlanks = "\n\t ";
static constexpr const char* kBreakBefore = "\\([{<!=";
static constexpr const char* kBreakAfter = ")]}>,";

RTFFile::RTFFile(Context& ctx) : ctx_(ctx) {
  SetWidth(kWrapWidth);
  SetBreakCharacters(kBlanks, kBreakBefore, kBreakAfter);
  ResetDocumentState();
}

// A document never finished leaves no file behind under its temporary name.
RTFFile::~RTFFile() { DropTemporaryFile(); }

void RTFFile::DropTemporaryFile() {
  if (!IsReplacing())
    return;
  documentOpen_ = 0;
  (void)FinishReplacement(false);
}

void RTFFile::ResetDocumentState() {
  lineContexts_ = LineContexts();
  lineContexts_.lastReal = LineContext::Blank();
  lineContexts_.lastNonBlank = LineContext::Blank();
  lineContexts_.previous = LineContext::Blank();
  styleCode_ = 1;
  styleLevel_ = 0;
  browseNumber_ = kFirstBrowseNumber;
  ResetStatementState();
  braceLevel_ = 0;
  documentEnding_ = 0;
  braceRepairs_ = 0;
  writeFailed_ = 0;
  writeError_ = 0;
  pending_.SetEmpty();
  pendingNeeds_ = RtfTidyNeeds();
}

// ---- Naming and opening ----

// The parts of the command line's output-name pattern that name something.
static void PatternParts(const TextString& pattern, TextString& folder, TextString& baseName,
                         TextString& extension) {
  SplitPath(pattern, folder, baseName, extension);
  if (folder.ContainsNoCase("[*]"))
    folder.SetEmpty();
  if (baseName.Compare("*", 1, 0))
    baseName.SetEmpty();
  if (extension.ContainsNoCase(".*"))
    extension.SetEmpty();
}

// name less its extension and less the deeper of inputFolder and outputFolder that holds it
// (less its whole folder when neither does): sub-folders below the input folder are kept, and
// an output name given whole is not put in its folder twice. Only a leading folder counts: the
// same text deeper in the path is a different folder.
static void NameBelowFolders(const TextString& name, const TextString& inputFolder,
                             const TextString& outputFolder, TextString& out) {
  TextString folder, baseName, extension;
  SplitPath(name, folder, baseName, extension);
  // A name that neither folder holds keeps no folder.
  int cut = folder.GetLength();
  int deepest = 0;
  for (const TextString* holder : {&inputFolder, &outputFolder}) {
    const int length = holder->GetLength();
    if (length > deepest && folder.StartsWith(holder->GetText(), 1)) {
      deepest = length;
      cut = length;
    }
  }
  out.AssignSubstring(folder.GetText(), cut, -1);
  out.Append(baseName);
}

int RTFFile::MakeFileName(const TextString& baseName, FileControl& fc, TextString& out) {
  out.SetEmpty();
  TextString patternFolder, patternBase, patternExtension;
  PatternParts(ctx_.Commands.outputSpec, patternFolder, patternBase, patternExtension);
  // The folder of the name stands in for an unset "Output directory"; the policy set is left
  // as it is, since one set may name the outputs of many inputs.
  TextString outputFolder(fc.GetText(PolicyId::OutputDirectory));
  if (outputFolder.IsEmpty())
    ExtractFolder(baseName, outputFolder);
  TextString relative;
  NameBelowFolders(baseName, fc.GetText(PolicyId::InputDirectory), outputFolder, relative);
  if (relative.IsEmpty() && patternBase.IsEmpty())
    return 0;
  out.Assign(patternFolder.IsEmpty() ? outputFolder : patternFolder);
  out.Append(patternBase.IsEmpty() ? relative : patternBase);
  out.Append(patternExtension.IsEmpty() ? TextString(".rtf") : patternExtension);
  return 1;
}

int RTFFile::OpenFile(const char* baseName, FileControl& fc, int /*ignored*/, RTFFile* previous,
                      int console) {
  fc_ = &fc;
  if (previous != nullptr)
    (void)previous->EndDocument(fc);
  DropTemporaryFile();
  if (IsOpen())
    CloseAll();
  documentOpen_ = 1;
  ResetDocumentState();

  const TextString name(baseName);
  TextPolicy& outputDirectory = fc.Text(PolicyId::OutputDirectory);
  if (outputDirectory.value.IsEmpty())
    ExtractFolder(name, outputDirectory.value);
  NameBelowFolders(name, fc.GetText(PolicyId::InputDirectory), outputDirectory.value,
                   outputName_);
  TextPolicy& dosRoot = fc.Text(PolicyId::DOSFilenameRoot);
  if (fc.GetInt(PolicyId::UseDOSFilenames) && dosRoot.value.IsEmpty())
    dosRoot.value = outputName_;

  TextString fileName;
  (void)MakeFileName(name, fc, fileName);
  if (GetSink() == nullptr) {
    TextString progress("Generating RTF file ");
    AppendShownName(progress, fileName);
    fc.ReportProgress(progress.GetText());
  }
  TextString folder, baseNamePart, extension;
  SplitPath(fileName, folder, baseNamePart, extension);
  ctx_.CurrentOutputFileName = baseNamePart;
  ctx_.CurrentOutputFileName.Append(extension);
  if (ctx_.FirstOutputFileName.IsEmpty())
    ctx_.FirstOutputFileName = fileName;

  // The document is written under a temporary name and takes its own only when complete
  // (FinishDocument): a run that fails or is killed half-way leaves no part of a document
  // where a result is expected, nor in place of an earlier one.
  const bool toFile = console == 0 && GetSink() == nullptr;
  const bool opened = toFile ? OpenReplacement(fileName.GetText())
                             : OpenForWrite(fileName.GetText(), console, 0);
  if (!opened) {
    // One line says which file and why.
    TextString message("ERROR: Can't open file \"");
    AppendShownName(message, fileName);
    message.AppendChar('"');
    if (toFile) {
      message.Append(": ");
      message.Append(DescribeFileError(GetOpenError()).c_str());
    }
    fc.ReportMessage(message.GetText(), 10);
    documentOpen_ = 0;
    return 0;
  }
  WritePrologue(fc);
  return 1;
}

// ---- Writing ----

static bool HasHighByte(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80)
      return true;
  }
  return false;
}

bool RTFFile::IsUtf8Input(FileControl& fc) const {
  return ctx_.Utf8Input != 0 || fc.GetText(PolicyId::CharacterEncoding).Compare("utf-8", 0, 0);
}

// Single-byte input read as Windows-1252: no "Character encoding", or a Western one, and no
// Japanese text. Other code pages give bytes 0x80-0x9F other meanings (lead bytes of
// double-byte sets).
static bool IsWesternInput(FileControl& fc) {
  if (fc.GetInt(PolicyId::InputFileContainsJapaneseCharacters))
    return false;
  const TextString& encoding = fc.GetText(PolicyId::CharacterEncoding);
  return encoding.IsEmpty() || encoding.Compare("ascii", 0, 0) ||
         encoding.Compare("iso-8859-1", 0, 0);
}

void RTFFile::PrepareCharacters(FileControl& fc) {
  const TextString& encoding = fc.GetText(PolicyId::CharacterEncoding);
  if (encoding.Compare("koi8-r", 0, 0))
    lineWork_.ConvertKoi8rToCp1251();
  MapControlBytes(lineWork_, characterWork_);
  // Box drawing before the hex escapes, which would hide its bytes.
  if (fc.GetInt(PolicyId::InputFileContainsDOSCharacters) &&
      !fc.GetInt(PolicyId::AttemptTABLEGeneration))
    MapBoxDrawing(lineWork_, characterWork_);
  EscapeHighBytes(fc, lineWork_);
}

void RTFFile::EscapeHighBytes(FileControl& fc, TextString& text) {
  // UTF-8 bytes escaped one by one would come out as one Windows-1252 character each.
  if (IsUtf8Input(fc)) {
    EscapeUtf8Characters(text, characterWork_);
    return;
  }
  // Typographic quotes and dashes of a Western text keep their form for every reader.
  if (IsWesternInput(fc))
    EscapeWindowsPunctuation(text, characterWork_);
  // RTF is 7-bit: every other byte above 127 becomes a hex escape, whatever the encoding.
  text.EscapeHighCharacters();
}

void RTFFile::NoteWriteFailure() {
  if (writeFailed_ == 0)
    writeError_ = errno;
  writeFailed_ = 1;
}

bool RTFFile::WriteOneLine(const char* text) {
  // A line written while a batch goes out in runs comes after the batch's lines before it.
  WriteBatchRun(batchLine_);
  if (::WriteLine(this, text))
    return true;
  NoteWriteFailure();
  return false;
}

int RTFFile::WriteLine(FileControl& fc, TextFile* file, const char* text, int noWrap) {
  assert((file == nullptr || file == this) && "an RTFFile writes only to itself");
  (void)file;
  if (documentOpen_ && ctx_.RtfPass) {
    // The character preparation changes only bytes above 127 and control bytes: a line
    // without one joins the buffer as it is.
    const std::size_t length = std::strlen(text);
    const char* prepared = text;
    int preparedLength = static_cast<int>(length);
    if (HasControlOrHighByte(text, length)) {
      lineWork_.Assign(text);
      PrepareCharacters(fc);
      prepared = lineWork_.GetText();
      preparedLength = lineWork_.GetLength();
    }
    int result = 1;
    if (pending_.GetLength() > kFlushThreshold)
      result = FlushBuffer(fc, this, 0);
    const int start = pending_.GetLength();
    pending_.AppendBytes(prepared, preparedLength);
    pending_.AppendChar('\n');
    NoteTidyNeeds(std::string_view(pending_.GetText() + start,
                                   static_cast<std::size_t>(pending_.GetLength() - start)),
                  pendingNeeds_);
    return result;
  }
  lineWork_.Assign(text);
  PrepareCharacters(fc);
  if (documentOpen_)
    (void)FlushBuffer(fc, this, 0);
  if (braceTracking_)
    TrackBraces(fc, lineWork_.GetText());
  const int japanese = fc.GetInt(PolicyId::InputFileContainsJapaneseCharacters);
  if (WriteWrappedStatement(this, lineWork_, noWrap, japanese))
    return 1;
  NoteWriteFailure();
  return 0;
}

int RTFFile::WriteRaw(FileControl& fc, TextFile* file, const char* text) {
  assert((file == nullptr || file == this) && "an RTFFile writes only to itself");
  (void)file;
  const char* raw = text != nullptr ? text : "";
  if (documentOpen_ && ctx_.RtfPass)
    return WriteLine(fc, this, raw, 0);
  if (HasHighByte(raw) || HasControlByte(raw, std::strlen(raw))) {
    rawWork_.Assign(raw);
    MapControlBytes(rawWork_, characterWork_);
    EscapeHighBytes(fc, rawWork_);
    raw = rawWork_.GetText();
  }
  if (documentOpen_)
    (void)FlushBuffer(fc, this, 0);
  if (braceTracking_)
    TrackBraces(fc, raw);
  return WriteOneLine(raw) ? 1 : 0;
}

std::FILE* RTFFile::BatchStream() const {
  if (GetSink() != nullptr)
    return nullptr;
  if (IsConsole())
    return stdout;
  return IsOpen() ? GetTopHandle() : nullptr;
}

void RTFFile::WriteBatchRun(char* upTo) {
  if (batchStream_ == nullptr || upTo == batchUnwritten_)
    return;
  const auto size = static_cast<std::size_t>(upTo - batchUnwritten_);
  if (batchWritten_)
    batchWritten_ = std::fwrite(batchUnwritten_, 1, size, batchStream_) == size;
  batchUnwritten_ = upTo;
}

int RTFFile::FlushBuffer(FileControl& fc, TextFile* file, int /*ignored*/) {
  assert((file == nullptr || file == this) && "an RTFFile writes only to itself");
  (void)file;
  if (pending_.IsEmpty())
    return 1;
  if (ctx_.RtfPass)
    TidyRtfText(pending_, pendingNeeds_);
  pendingNeeds_ = RtfTidyNeeds();
  // Each line's braces are counted with the line cut in place at its newline. A stream takes
  // the lines in runs, each run in one write, broken only where the count writes a repair
  // line; a list of lines takes them one by one.
  char* const begin = pending_.GetBuffer();
  char* const end = begin + pending_.GetLength();
  batchStream_ = BatchStream();
  batchUnwritten_ = begin;
  batchWritten_ = true;
  bool written = true;
  bool lastEndsLine = true;
  for (char* line = begin; line < end;) {
    char* lineEnd = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    if (lineEnd == nullptr) {
      lineEnd = end;
      lastEndsLine = false;
    }
    *lineEnd = '\0';
    if (braceTracking_) {
      batchLine_ = line;
      TrackBraces(fc, line);
    }
    if (batchStream_ == nullptr && written)
      written = ::WriteLineUnflushed(this, line);
    if (lineEnd < end)
      *lineEnd = '\n';
    line = lineEnd + 1;
  }
  if (batchStream_ != nullptr) {
    WriteBatchRun(end);
    if (!lastEndsLine && batchWritten_)
      batchWritten_ = std::fputc('\n', batchStream_) != EOF;
    written = batchWritten_;
  }
  batchStream_ = nullptr;
  batchUnwritten_ = nullptr;
  batchLine_ = nullptr;
  pending_.SetEmpty();
  // The batch reaches the disk at once; a failed write shows at the latest here.
  written = ::FlushLines(this) && written;
  if (!written)
    NoteWriteFailure();
  return written ? 1 : 0;
}

int RTFFile::EndDocument(FileControl& fc) {
  // A region still open when the document ends is written before the document closes.
  if (fc.CollectingRegion || regionOpen_) {
    const int location = ctx_.CodeLocation;
    EndRegion(fc, regionCode_, true);
    ctx_.CodeLocation = location;
  }
  // Pre-formatted and table paragraphs leave no group open for the closing below: a body
  // paragraph takes their place.
  if (styleCode_ == kParagraphPreformatted || styleCode_ == kParagraphTable)
    ChangeStyle(fc, styleCode_, kParagraphBody, 0);
  // Only the document's own closing may close its outer group: what was written before it
  // is counted first.
  (void)FlushBuffer(fc, this, 0);
  documentEnding_ = 1;
  (void)WriteRaw(fc, this, "\\par}");
  (void)WriteRaw(fc, this, "}}");
  (void)FlushBuffer(fc, this, 0);
  if (braceLevel_ > 0) {
    const int missing = braceLevel_;
    ++braceRepairs_;
    TextString message("PROGRAM ERROR: ");
    message.AppendNumber('1', missing, 0);
    message.Append(" missing close braces.  Adding extra, but file may not be correct");
    fc.ReportMessage(message.GetText(), 10);
    if (fc.GetInt(PolicyId::ShowTagsInOutput))
      (void)WriteRaw(fc, this, "(Added extra close braces here)");
    for (int i = 0; i < missing; ++i)
      (void)WriteRaw(fc, this, "}");
    (void)FlushBuffer(fc, this, 0);
  }
  return writeFailed_ ? 0 : 1;
}

void ReportReplacement(FileControl& fc, TextFile::Replacement outcome, const std::string& name,
                       int error) {
  const char* text = nullptr;
  switch (outcome) {
    case TextFile::Replacement::kNone:
    case TextFile::Replacement::kReplaced:
    case TextFile::Replacement::kDropped: return;
    case TextFile::Replacement::kWriteFailed: text = "ERROR: Can't write file \""; break;
    case TextFile::Replacement::kRenameFailed: text = "ERROR: Can't replace file \""; break;
  }
  TextString message(text);
  AppendShownName(message, name.c_str());
  message.AppendChar('"');
  if (error != 0) {
    message.Append(": ");
    message.Append(DescribeFileError(error).c_str());
  }
  fc.ReportMessage(message.GetText(), 10);
}

int RTFFile::FinishDocument(FileControl& fc, bool keep) {
  if (documentOpen_)
    (void)FlushBuffer(fc, this, 0);
  documentOpen_ = 0;
  const bool complete = keep && writeFailed_ == 0;
  if (!IsReplacing()) {
    CloseAll();
    return complete ? 1 : 0;
  }
  const std::string target = GetReplacedName();
  const Replacement outcome = FinishReplacement(complete);
  // A write that failed is reported whether or not the document was to be kept, with the
  // reason of the first write that failed.
  if (writeFailed_ != 0)
    ReportReplacement(fc, Replacement::kWriteFailed, target,
                      writeError_ != 0 ? writeError_ : GetReplacementError());
  else
    ReportReplacement(fc, outcome, target, GetReplacementError());
  return outcome == Replacement::kReplaced ? 1 : 0;
}

void RTFFile::AbandonDocument() {
  documentOpen_ = 0;
  DropTemporaryFile();
  if (IsOpen())
    OutFile::CloseAll();
  // Memory ran out: what the document held goes at once, not when the next one starts.
  pending_ = TextString();
  region_.reset();
  regionOpen_ = 0;
}

void RTFFile::CloseAll() {
  if (fc_ != nullptr && documentOpen_)
    (void)FlushBuffer(*fc_, this, 0);
  documentOpen_ = 0;
  OutFile::CloseAll();
}

// ---- Brace balance ----

// Calls step(c) for every group brace c of text; a backslash and the byte after it are
// skipped, so escaped braces and backslashes are not braces.
template <typename Step>
static void ForEachBrace(const char* text, Step step) {
  for (const char* p = text;; ++p) {
    // Most bytes of a line are neither a backslash nor a brace: the library passes over them.
    p = std::strpbrk(p, "\\{}");
    if (p == nullptr)
      return;
    if (*p == '\\') {
      if (p[1] == '\0')
        return;
      ++p;
      continue;
    }
    step(*p);
  }
}

void RTFFile::TrackBraces(FileControl& fc, const char* text) {
  // In a document, before its end, the level stays at 1 at least: a close that would take it
  // lower closes the document's outer group, and every reader would stop there. The repair
  // goes ahead of the whole text, so that no brace of it closes too much.
  const int floor = documentOpen_ && !documentEnding_ ? 1 : 0;
  int level = braceLevel_;
  int lowest = std::numeric_limits<int>::max();  // after a close brace
  bool reachedZero = false;
  ForEachBrace(text, [&](char c) {
    level += c == '{' ? 1 : -1;
    if (c == '}')
      lowest = std::min(lowest, level);
    reachedZero |= level == 0;
  });
  if (lowest < floor) {
    ++braceRepairs_;
    TextString message("ERROR: Too many close braces.  Level = ");
    message.AppendNumber('1', lowest, 0);
    fc.ReportMessage(message.GetText(), 10);
    const int extra = 1 - lowest;
    TextString repair;
    for (int i = 0; i < extra; ++i)
      repair.AppendChar('{');
    TextString warning("WARNING: Inserting extra braces \"");
    warning.Append(repair);
    warning.Append("\".  Results may not be as expected");
    fc.ReportMessage(warning.GetText(), 10);
    if (fc.GetInt(PolicyId::ShowTagsInOutput))
      repair.Append("(extra braces added here) ");
    (void)WriteOneLine(repair.GetText());
    // The text is walked again from the repaired level (a repair is rare; the usual text is
    // walked once).
    level = braceLevel_ + extra;
    reachedZero = false;
    ForEachBrace(text, [&](char c) {
      level += c == '{' ? 1 : -1;
      reachedZero |= level == 0;
    });
  }
  braceLevel_ = level;
  if (braceLevel_ > 0 && reachedZero)
    fc.ReportMessage("PROGRAM ERROR: Brace level reached zero.  Document will terminate prematurely",
                     10);
}

int RTFFile::WriteContentsField(FileControl& fc, int level, int write) {
  return WriteTocField(fc, *this, level, write);
}
