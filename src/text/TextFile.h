#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "text/StringList.h"
#include "text/TextString.h"

class ReplacementBatch;
class Statement;

// Lines held in memory that a reader takes in place of a file (not owned by the reader).
using StatementSource = std::vector<Statement*>;

// What a read met that its caller may report: bits of the value TakeNotices returns.
enum ReadNotice : unsigned {
  // A UTF-16 file ended in half a code unit, which was dropped.
  kNoticeStrayByte = 1u << 0,
  // A line longer than the longest statement was delivered in parts (StatementFile).
  kNoticeLineCut = 1u << 1,
};

// Why a file to be written was refused, beside the system's error numbers (which are
// positive).
enum FileRefusal : int {
  kRefusedReadByRun = -1,     // it is a file the run reads (RunFiles)
  kRefusedWrittenByRun = -2,  // the run wrote it from another input earlier
  kRefusedDevice = -3,        // a device, or a name among the devices (IsDeviceName)
  kRefusedTwiceInConversion = -4,  // another file of the same conversion has that name
  kRefusedSwapped = -5,  // read again, it is another file than the run read first (RunFiles)
  kRefusedNotRegular = -6,  // to be read, it is a folder, a device, a pipe or a socket
  kRefusedChanged = -7,  // read again, or to its end, its size or time of change is another
  // To be read, its name leads through a link another user planted in a shared folder
  // (kErrorForeignLinkOnRead).
  kRefusedForeignLink = -8,
  kRefusedSystemFile = -9,  // to be included, a file of the system's own (kErrorSystemFile)
  // To be included, a file the owner of the file that includes it could not read
  // (kErrorNotReadableByUser).
  kRefusedNotReadableByOwner = -10,
};
// The reason for error (an errno or a FileRefusal) in words; "unknown reason" for 0.
std::string DescribeFileError(int error);
// kRefusedNotReadableByOwner for the include of includer (a path) in words: "not readable by
// the owner of " and includer's last name.
std::string NotReadableByOwnerOf(std::string_view includer);

// Opens name for reading as every reader of a run does: only an ordinary file, told on the
// open descriptor before a byte is read (a pipe or a device put at the name meanwhile holds
// nothing up), and, while a run is under way, the file it read first under that name, in the
// state it had when the conversion first opened it (RunFiles::CheckRead). Null, with error
// (an errno or kRefusedNotRegular, kRefusedSwapped, kRefusedChanged, kRefusedForeignLink)
// saying why; opened receives what the descriptor is.
[[nodiscard]] std::FILE* OpenRunFileForReading(const char* name, OpenedFile& opened, int& error);
// The same, refusing besides what rules refuse (kRefusedSystemFile,
// kRefusedNotReadableByOwner).
[[nodiscard]] std::FILE* OpenRunFileForReading(const char* name, OpenedFile& opened, int& error,
                                               const ReadingRules& rules);

// Reads and writes text line by line.
//
// Reading keeps a stack of open files: an included file is pushed on top of its includer and
// reading returns to the includer when it ends. Every file opened for reading is recorded in
// the record of the run under way (RunFiles), so that no output replaces it. The encoding of
// each file opened, an include as well (its includer goes on in its own after it), is
// recognised from its first line: FF FE is UTF-16 little-endian, FE FF
// UTF-16 big-endian (both turned into UTF-8), EF BB BF UTF-8; a file without a mark whose
// first bytes read as UTF-16 of one byte order, by their NUL bytes or by their units
// (GuessUnmarkedEncoding, text/BinaryContent.h), is UTF-16 of that order; anything else
// (also a file whose byte order cannot be told) is single-byte text. Every line arrives as bytes
// without its line end (LF, CR LF or a lone CR, or the UTF-16 forms of them; a CR LF pair
// split between two reads of the file is still one line end); the byte-order mark is never
// part of a line. A physical line longer than 9,999 bytes arrives in pieces of 10,000 bytes,
// each piece before the line end carrying the over-long flag (a UTF-16 piece that would end
// between the two halves of a surrogate pair takes the second half too, as each piece is
// converted on its own). NUL bytes are no part of any line: they are left out (the content
// check of the input counts them for its warning). The newest lines are kept in a short list
// (GetRecentLine).
//
// Writing goes to the top file, to the standard output (console) or to an in-memory list of
// lines (the sink). Lines are written with a LF line end. A named file is always written
// whole under a temporary name and put in place when complete (OpenReplacement), never
// written in place or through a symbolic link of its name.
//
// Failures are return values; nothing here writes a message (see TakeNotices).
class TextFile {
 public:
  // Longest read, the line end included; a longer physical line arrives in pieces.
  static constexpr int kMaxRead = 10000;
  // More recent lines than this trigger trimming; trimming removes entries 0..kTrimEnd.
  static constexpr int kKeepLimit = 100;
  static constexpr int kTrimEnd = 90;
  // ReopenTop refuses once it has been called more often than this.
  static constexpr int kMaxReopens = 9;

  TextFile();
  // Files, the stack and the sink belong to this object: no copies.
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  // Closes every file when open.
  virtual ~TextFile();

  // ---- Virtual operations ----
  // Pops every file, then Reset.
  virtual void CloseAll();
  // console: write to the standard output, open nothing. With an in-memory sink nothing is
  // opened either. Otherwise OpenReplacement, the new file put in place when it is closed
  // (CloseAll, or the end of this object) unless a write failed. binary: no newline
  // translation (on this system there is none anyway). False (and closed) when the file
  // cannot be created.
  [[nodiscard]] virtual bool OpenForWrite(const char* name, int console, int binary);
  // Opens name for writing as a whole: the lines go to a temporary file in name's folder,
  // which FinishReplacement puts in name's place (platform/TemporaryFiles.h); a symbolic link
  // of that name is replaced, never followed. False, with nothing open and GetOpenError saying
  // why, when name cannot be replaced (a folder, a read-only file), is a device or lies among
  // the devices, or a link there (kRefusedDevice, platform/FileSystem.h), its folder takes
  // no new file, or it is a file the run under way reads or wrote (a FileRefusal).
  [[nodiscard]] bool OpenReplacement(const char* name);
  // Ends what OpenReplacement opened. The file is closed; with keep, when every write reached
  // it, it takes the place of the file it replaces (or is held for the batch given by
  // SetReplacementBatch, which puts it there); otherwise it is removed, and an earlier file of
  // that name stays as it was. A file kept but not written whole, refused, or of a name the
  // batch holds already fails the batch (ReplacementBatch::MarkFailed): its conversion
  // replaces none of its files.
  enum class Replacement {
    kNone,          // no replacement was open (whatever was open is closed)
    kReplaced,      // the new file is in place, or held by the batch
    kDropped,       // not kept, as asked
    kWriteFailed,   // a write failed (a full disk): removed
    kRenameFailed,  // complete, but could not take its name (or may not): removed
  };
  [[nodiscard]] Replacement FinishReplacement(bool keep);
  // The batch that holds the files this object completes, instead of putting each in place
  // (not owned; null: each is put in place when complete).
  void SetReplacementBatch(ReplacementBatch* batch) { batch_ = batch; }
  // The system's reason (an errno) for the last FinishReplacement whose write or rename
  // failed; 0 when it gave none or nothing failed.
  int GetReplacementError() const { return replacementError_; }
  // Keeps the system's reason (an errno) of the first write to the open replacement that
  // failed, for FinishReplacement to give when the stream no longer knows it.
  void NoteWriteError(int error) {
    if (writeError_ == 0) writeError_ = error;
  }
  // The name of the file that the open replacement will replace; empty when none is open.
  const std::string& GetReplacedName() const { return replacedName_; }
  bool IsReplacing() const { return !temporaryName_.empty(); }
  // Appends to the named file, an ordinary file reached without a symbolic link; when it
  // cannot be opened and fallBackToWrite is set, the result of OpenForWrite(name, 0, 0).
  // Fails for a null or empty name or one on the stack.
  [[nodiscard]] virtual bool OpenForAppend(const char* name, int fallBackToWrite);
  // Pushes the named file for reading (an include when a file is open already). With an
  // in-memory source it only marks the object open for reading. Fails for a null or empty
  // name, a name already on the stack (an include of itself) or a file that cannot be opened
  // or read (OpenRunFileForReading; with a read limit, one that holds more: EFBIG).
  [[nodiscard]] virtual bool OpenForRead(const char* name, int binary);
  // Pushes the named file for reading as what a text includes (OpenForRead): only an ordinary
  // file that is no file of the system's own (kRefusedSystemFile: /proc, /sys), read whole at
  // its open, at most limit bytes and one more (EFBIG beyond, whatever size it reports), and,
  // when the file on top of the stack belongs to another user than the one running, only a
  // file that user could reach and read (kRefusedNotReadableByOwner): a text someone else
  // wrote takes into its output nothing its writer could not read.
  [[nodiscard]] bool OpenIncludeForRead(const char* name, std::uint64_t limit);
  // Pushes the named file for reading as what a file of owner's names (a file a policy
  // names): the checks of OpenIncludeForRead, with owner in place of the top file's owner.
  [[nodiscard]] bool OpenNamedForRead(const char* name, std::uint32_t owner, std::uint64_t limit);
  // Files opened for reading from now on are read whole at their open, at most limit bytes
  // and one more, and refused (EFBIG) when they hold more than limit, whatever size they
  // report (a file of the system under /proc reports none and may never end); 0 reads every
  // file as it goes, in blocks.
  void SetReadLimit(std::uint64_t limit) { readLimit_ = limit; }
  // The name of a file read to its end whose size or time of change was then another than
  // when it was opened (written meanwhile): its lines are not those of one state of it.
  // Empty when none; cleared when a new input (not an include) is opened.
  const std::string& GetChangedFile() const { return changedFile_; }
  // Opens name for reading in place of the top file, as what that file includes
  // (OpenIncludeForRead, with limit), and closes the top file once name is open; refuses
  // after 9 reopens. When name cannot be opened the top file stays open, where it was.
  [[nodiscard]] virtual bool ReopenTop(const char* name, std::uint64_t limit);
  // Forgets the stack without closing any file; counters and the open flag back to 0.
  virtual void Reset();
  // Closes the top file (not in console mode) and drops it from the stack. Returns 1, also
  // when the stack is empty.
  virtual bool PopFile();
  // Puts an open handle on top of the stack under name (copied).
  virtual void PushFile(std::FILE* handle, const char* name);
  // True when name equals (bytes and length) a name on the stack.
  virtual bool IsFileOpen(const char* name) const;
  // ReadNextLine, then out = the newest recent line. False at the end of input.
  [[nodiscard]] virtual bool ReadLine(TextString& out, int* overLong);
  // Reads the next line into the recent lines. False at the end of input or when not
  // reading; *overLong (when given) tells whether the line goes on in the next piece.
  [[nodiscard]] virtual bool ReadNextLine(int* overLong);
  // One line through WriteLine.
  virtual bool WriteString(const TextString& text);
  virtual bool WriteText(const char* text);
  virtual bool IsOpen() const { return open_ != 0; }

  // ---- Recent lines ----
  // The n-th kept line (1 = oldest kept); null when n <= 0 or beyond the count.
  const char* GetRecentLine(int n) const;
  int GetRecentLineCount() const { return recentCount_; }
  // The newest line read, empty when none.
  const char* GetLastLine() const;

  // ---- State ----
  bool IsReading() const { return reading_ != 0; }
  int GetFileCount() const { return static_cast<int>(handles_.size()); }
  int GetMaxDepth() const { return maxDepth_; }
  // Handle of the file on top of the stack, null when none.
  std::FILE* GetTopHandle() const { return handles_.empty() ? nullptr : handles_.back(); }
  // Name of the file on top of the stack, null when none.
  const char* GetTopFileName() const;
  // The user the file on top of the stack belongs to; the running user when none is open.
  std::uint32_t GetTopOwner() const;
  int GetLinesRead() const { return linesRead_; }
  bool IsUtf16LE() const { return utf16LE_ != 0; }
  bool IsUtf16BE() const { return utf16BE_ != 0; }
  bool IsUtf16() const { return utf16LE_ != 0 || utf16BE_ != 0; }
  bool IsUtf8() const { return utf8_ != 0; }
  // Cleared once a line arrives from UTF-8 input or a UTF-16 line holds a unit of 0x80 up.
  bool IsSevenBit() const { return sevenBit_ != 0; }
  bool IsConsole() const { return console_ != 0; }
  // Why the last open that failed did (an errno or a FileRefusal): OpenForWrite that could
  // not create its file, OpenForRead that could not open it.
  int GetOpenError() const { return openError_; }
  // Records why a file to be written was refused before it was opened.
  void SetOpenError(int error) { openError_ = error; }
  bool IsBinaryOutput() const { return binaryOutput_ != 0; }
  // Raw reading: lines are read byte by byte up to LF.
  void SetRaw(int raw) { raw_ = raw; }
  // The ReadNotice bits raised since the last call; they are cleared.
  unsigned TakeNotices() {
    const unsigned notices = notices_;
    notices_ = 0;
    return notices;
  }

  // ---- In-memory source and sink (not owned; null turns them off) ----
  void SetSource(const StatementSource* source) {
    source_ = source;
    sourcePosition_ = 0;
  }
  const StatementSource* GetSource() const { return source_; }
  void SetSink(StringList* sink) { sink_ = sink; }
  StringList* GetSink() const { return sink_; }

 protected:
  // Reads one line end-to-end from the top file into lineBuffer_ (raw, UTF-8 and UTF-16
  // input); false when nothing could be read.
  bool ReadEncodedLine(int* overLong);
  // Reads one text line from the top file into lineBuffer_; false when nothing was read.
  bool ReadPlainLine(int* overLong);
  // Keeps the next text line as the newest recent line when it lies whole in the read buffer,
  // shorter than a piece, ends in LF or CR LF and holds no CR or NUL byte of its own: what
  // ReadPlainLine would read, taken without the line buffer. False, with nothing taken, for
  // any other line.
  bool KeepWholeLine();
  // Tests the first line read after an open for a byte-order mark; on a match sets the
  // encoding and opens the top file again from its start.
  bool DetectByteOrderMark();
  // Before the first line of a file is read: takes a file without a mark whose first bytes
  // read as UTF-16 of one byte order (GuessUnmarkedEncoding) as UTF-16 of that order. True
  // when it did.
  bool DetectUnmarkedUtf16();
  // Appends a delivered line to the recent lines, trimming the oldest when over the limit.
  void KeepLine(const char* text);
  // The same for the line just read into lineBuffer_, which holds no NUL byte: its length
  // is known, so it is copied without being measured.
  void KeepReadLine();
  // The newest kept line; null when none is kept.
  const TextString* NewestLine() const {
    if (recentCount_ == 0) return nullptr;
    return &recentLines_[static_cast<std::size_t>((recentFirst_ + recentCount_ - 1) % kKeepLimit)];
  }
  // ReadNextLine for a line that KeepWholeLine does not take: the first of a file, one of
  // another encoding or of a statement source, one that does not lie whole in the read buffer.
  bool ReadLineOfAnyKind(int* overLong);
  // The next byte of the top file (EOF at its end), read through its buffer.
  int NextByte();
  // Steps back over the last byte taken (at most two in a row).
  void UnreadByte() { --inputBuffers_.back().begin; }

  // Bytes read ahead from one stacked file, so that a line costs no call into the C library
  // per byte. The two bytes before begin survive a refill, so that UnreadByte always works.
  // A file read whole at its open (SetReadLimit) holds all its bytes here and is never read
  // again. The version of the file when it was opened is compared with its version at its end.
  struct InputBuffer {
    static constexpr int kSize = 1 << 16;
    static constexpr int kKeep = 2;
    // Left unset: a byte is read only once a read or the kept bytes of a refill set it.
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kSize + kKeep);
    int begin = 0;
    int end = 0;
    bool whole = false;
    bool endChecked = false;
    FileVersion opened;
    std::uint32_t owner = 0;  // of the file read
  };
  // OpenForRead with rules, read whole when limit is not 0 (SetReadLimit). With replaceTop,
  // the file opened takes the place of the top file, closed once the new one is open.
  bool OpenStacked(const char* name, const ReadingRules& rules, std::uint64_t limit,
                   bool replaceTop = false);
  // What an include of the top file may read (OpenIncludeForRead).
  ReadingRules IncludeRules() const;
  // What a file that a file of owner's names may read (OpenNamedForRead).
  static ReadingRules NamedFileRules(std::uint32_t owner);
  // Closes the file below the top one and takes it off the stack.
  void DropBelowTop();
  // Reads the rest of the open top file into its buffer; false (EFBIG) beyond limit.
  bool ReadWhole(std::uint64_t limit);
  // At the end of the top file: notes it in changedFile_ when it changed since its open.
  void CheckUnchangedAtEnd();

  int console_ = 0;
  int openError_ = 0;
  int maxDepth_ = 0;
  std::vector<std::unique_ptr<char[]>> names_;
  std::vector<std::FILE*> handles_;
  std::vector<InputBuffer> inputBuffers_;  // one per stacked file
  int open_ = 0;
  int reading_ = 0;
  int raw_ = 0;
  int utf16LE_ = 0;
  int utf16BE_ = 0;
  int utf8_ = 0;
  // The encoding of each file below the top of the stack, for reading to go on in it when the
  // file above it (an include, read in its own encoding) ends.
  struct Encoding {
    int utf16LE = 0;
    int utf16BE = 0;
    int utf8 = 0;
  };
  std::vector<Encoding> belowEncodings_;
  int sevenBit_ = 1;
  int reopenCount_ = 0;
  int linesRead_ = 0;
  int limit1_ = 62;
  int limit2_ = 15000;
  // The recent lines: a ring of kKeepLimit texts (made with the first line kept) whose room
  // every later line reuses, so keeping a line allocates nothing; the oldest kept line is
  // at recentFirst_.
  std::unique_ptr<TextString[]> recentLines_;
  int recentFirst_ = 0;
  int recentCount_ = 0;
  int setting_ = 20;
  int counters_[6] = {};
  const StatementSource* source_ = nullptr;
  StringList* sink_ = nullptr;
  int sourcePosition_ = 0;
  int binaryOutput_ = 0;
  // The first line after an open is tested for a byte-order mark.
  bool firstLine_ = false;
  unsigned notices_ = 0;
  // Reused for every read, so the read loop allocates nothing per line.
  TextString lineBuffer_;
  TextString workText_;

 private:
  // The file an open replacement replaces and the temporary file it is written to; both
  // empty when none is open.
  std::string replacedName_;
  int replacementError_ = 0;
  int writeError_ = 0;  // see NoteWriteError
  std::string temporaryName_;
  // The replacement was opened by OpenForWrite: closing puts it in place.
  bool finishOnClose_ = false;
  std::uint64_t readLimit_ = 0;
  std::string changedFile_;
  ReplacementBatch* batch_ = nullptr;
};


// Writes text as one line: to the sink, the standard output (flushed) or the top file
// (flushed). False for a null file, when nothing is open or the stream reports an error.
bool WriteLine(TextFile* file, const char* text);
// WriteLine without the flush of a file: the line stays in the stream's buffer until
// FlushLines. Used for a batch of lines that reaches the disk at once.
bool WriteLineUnflushed(TextFile* file, const char* text);
// Flushes what WriteLineUnflushed left in the top file's buffer. False for a null file, when
// nothing is open or the stream reports an error (a write that failed since the last flush).
bool FlushLines(TextFile* file);
