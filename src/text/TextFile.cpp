#include "text/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/RunFiles.h"
#include "platform/TemporaryFiles.h"
#include "text/BinaryContent.h"
#include "text/Statement.h"

namespace {

enum class Mark { None, Utf16LE, Utf16BE, Utf8 };

Mark ByteOrderMarkOf(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return Mark::Utf16LE;
  if (bytes.starts_with("\xFE\xFF")) return Mark::Utf16BE;
  if (bytes.starts_with("\xEF\xBB\xBF")) return Mark::Utf8;
  return Mark::None;
}

bool HasByteOrderMark(std::string_view bytes) { return ByteOrderMarkOf(bytes) != Mark::None; }

}  // namespace

// Writable room for one read plus the terminator.
static char* PrepareBuffer(TextString& buffer) {
  // Room for one more UTF-16 unit after a full piece: the LF after a CR or the second half
  // of a surrogate pair (see ReadEncodedLine).
  buffer.Reserve(TextFile::kMaxRead + 3);
  buffer.SetEmpty();
  return buffer.GetBuffer();
}

static bool IsHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
static bool IsLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// NUL bytes are no text (they pad the pages of old documents) and would cut the line short
// wherever it is handled as a C string: they are left out. Returns the length that remains.
static int DropNulBytes(char* text, int length) {
  char* const end = text + length;
  char* nul = static_cast<char*>(std::memchr(text, 0, static_cast<std::size_t>(length)));
  if (nul == nullptr) return length;
  char* out = nul;
  for (const char* in = nul + 1; in < end; ++in) {
    if (*in != 0) *out++ = *in;
  }
  return static_cast<int>(out - text);
}

// The same over a delivered line.
static void DropNulBytes(TextString& line) {
  line.SetLength(DropNulBytes(line.GetBuffer(), line.GetLength()));
}

std::string DescribeFileError(int error) {
  switch (error) {
    case 0: return "unknown reason";
    case kRefusedReadByRun: return "it is a file this run reads";
    case kRefusedWrittenByRun: return "this run wrote it from another input";
    case kRefusedDevice: return "it is a device or lies among the devices, not a file";
    case kRefusedTwiceInConversion: return "another file of the same conversion has that name";
    case kRefusedSwapped: return "it is no longer the file this run read first";
    case kErrorForeignLink:
      return "a folder on its way is a link that another user made in a shared folder";
    case kRefusedNotRegular: return "it is not a regular file";
    case kRefusedChanged: return "the file changed while it was read";
    case kRefusedForeignLink:
      return "its name leads through a link that another user made in a shared folder";
    case kRefusedSystemFile: return "it is a file of the system (/proc, /sys), not a text";
    case kRefusedNotReadableByOwner:
      return "it is not readable by the owner of the file that includes it";
    default: return std::strerror(error);
  }
}

std::string NotReadableByOwnerOf(std::string_view includer) {
  const std::size_t slash = includer.find_last_of('/');
  return "not readable by the owner of " +
         std::string(slash == std::string_view::npos ? includer : includer.substr(slash + 1));
}

TextFile::TextFile() = default;

TextFile::~TextFile() {
  // Files still stacked are closed even when a failed open cleared the open flag; a file
  // opened by OpenForWrite is put in place.
  if (open_ || !handles_.empty()) TextFile::CloseAll();
  // A replacement never finished leaves nothing behind.
  if (IsReplacing()) (void)FinishReplacement(false);
}

void TextFile::CloseAll() {
  if (finishOnClose_) {
    // FinishReplacement closes everything (through this, with the mark cleared).
    (void)FinishReplacement(true);
    return;
  }
  while (!handles_.empty()) PopFile();
  Reset();
}

void TextFile::Reset() {
  names_.clear();
  handles_.clear();
  inputBuffers_.clear();
  belowEncodings_.clear();
  for (int& counter : counters_) counter = 0;
  open_ = 0;
}

bool TextFile::PopFile() {
  if (handles_.empty()) return true;
  if (!console_ && handles_.back()) std::fclose(handles_.back());
  handles_.pop_back();
  names_.pop_back();
  inputBuffers_.pop_back();
  // Reading goes on in the encoding of the file now on top.
  if (!belowEncodings_.empty()) {
    const Encoding below = belowEncodings_.back();
    belowEncodings_.pop_back();
    utf16LE_ = below.utf16LE;
    utf16BE_ = below.utf16BE;
    utf8_ = below.utf8;
  }
  return true;
}

// Makes room in a stack for one more entry, growing it as push_back would, so that the push
// that follows cannot fail.
template <typename T>
static void RoomForOneMore(std::vector<T>& stack) {
  if (stack.size() == stack.capacity())
    stack.reserve(std::max<std::size_t>(4, 2 * stack.capacity()));
}

void TextFile::PushFile(std::FILE* handle, const char* name) {
  const char* text = name ? name : "";
  const std::size_t size = std::strlen(text) + 1;
  auto copy = std::make_unique<char[]>(size);
  std::memcpy(copy.get(), text, size);
  // Everything that takes memory comes first: memory that runs out leaves the stacks as they
  // were, all of one height, for PopFile and the destructor to take down.
  InputBuffer buffer;
  RoomForOneMore(names_);
  RoomForOneMore(handles_);
  RoomForOneMore(inputBuffers_);
  RoomForOneMore(belowEncodings_);
  names_.push_back(std::move(copy));
  if (!handles_.empty()) belowEncodings_.push_back({utf16LE_, utf16BE_, utf8_});
  handles_.push_back(handle);
  inputBuffers_.push_back(std::move(buffer));
  if (GetFileCount() > maxDepth_) maxDepth_ = GetFileCount();
}

bool TextFile::IsFileOpen(const char* name) const {
  if (!name) return false;
  for (const auto& stacked : names_) {
    if (std::strcmp(stacked.get(), name) == 0) return true;
  }
  return false;
}

const char* TextFile::GetTopFileName() const {
  return names_.empty() ? nullptr : names_.back().get();
}

bool TextFile::OpenForWrite(const char* name, int console, int binary) {
  console_ = console ? 1 : 0;
  if (!console_ && !sink_) {
    if (!name || !*name) {
      open_ = 0;
      return false;
    }
    if (!OpenReplacement(name)) return false;
    binaryOutput_ = binary ? 1 : 0;
    finishOnClose_ = true;
    return true;
  }
  open_ = 1;
  reading_ = 0;
  return true;
}

// Why the run under way forbids a new file under name: a FileRefusal, 0 when it does not.
static int RunRefusal(const char* name) {
  const RunFiles* run = ActiveRunFiles();
  if (run == nullptr) return 0;
  if (run->ReadFileAt(name) != nullptr) return kRefusedReadByRun;
  if (run->WrittenFileAt(name) != nullptr) return kRefusedWrittenByRun;
  return 0;
}

bool TextFile::OpenReplacement(const char* name) {
  if (IsReplacing()) (void)FinishReplacement(false);
  console_ = 0;
  open_ = 0;
  if (!name || !*name) return false;
  if (IsDeviceName(name)) {
    openError_ = kRefusedDevice;
    return false;
  }
  std::string target;
  if (!ReplacementTarget(name, target)) {
    openError_ = errno;
    return false;
  }
  if (const int refusal = RunRefusal(target.c_str())) {
    openError_ = refusal;
    return false;
  }
  std::string temporary;
  std::FILE* handle = CreateTemporaryFileFor(target.c_str(), temporary);
  if (!handle) {
    openError_ = errno;
    return false;
  }
  binaryOutput_ = 0;
  writeError_ = 0;
  PushFile(handle, temporary.c_str());
  replacedName_ = std::move(target);
  temporaryName_ = std::move(temporary);
  open_ = 1;
  reading_ = 0;
  return true;
}

TextFile::Replacement TextFile::FinishReplacement(bool keep) {
  // What the stream still holds must reach the file before it takes its name; a write that
  // failed earlier left its mark on the stream.
  // The reason of the first step that fails is kept for the message (errno 0: none given).
  replacementError_ = 0;
  finishOnClose_ = false;
  std::FILE* handle = IsReplacing() ? GetTopHandle() : nullptr;
  errno = 0;
  bool written = handle == nullptr || (std::fflush(handle) == 0 && !std::ferror(handle));
  // A write that failed earlier left its mark on the stream, and its reason here.
  if (!written) replacementError_ = errno != 0 ? errno : writeError_;
  // The complete file is given its permissions on its descriptor, before it is closed.
  if (written && handle != nullptr && keep && !SetFinalMode(handle, replacedName_.c_str())) {
    written = false;
    replacementError_ = errno;
  }
  // Closed here, so that a close that fails (the last buffer refused) is seen too.
  if (handle != nullptr) {
    handles_.back() = nullptr;
    if (std::fclose(handle) != 0 && written) {
      written = false;
      replacementError_ = errno;
    }
  }
  CloseAll();
  if (!IsReplacing()) return Replacement::kNone;
  const std::string temporary = std::move(temporaryName_);
  const std::string target = std::move(replacedName_);
  temporaryName_.clear();
  replacedName_.clear();
  // A file of a conversion that cannot be kept fails the conversion: none of its files
  // replaces an earlier one.
  if (!keep || !written) {
    DiscardTemporaryFile(temporary.c_str());
    if (keep && batch_ != nullptr) batch_->MarkFailed();
    return keep ? Replacement::kWriteFailed : Replacement::kDropped;
  }
  // What the run read since the file was opened (an include, a styles file) is no output's
  // to replace either.
  if (const int refusal = RunRefusal(target.c_str())) {
    DiscardTemporaryFile(temporary.c_str());
    replacementError_ = refusal;
    if (batch_ != nullptr) batch_->MarkFailed();
    return Replacement::kRenameFailed;
  }
  if (batch_ != nullptr) {
    if (batch_->Hold(temporary, target)) return Replacement::kReplaced;
    replacementError_ = kRefusedTwiceInConversion;
    return Replacement::kRenameFailed;
  }
  if (ReplaceWithFile(temporary.c_str(), target.c_str())) return Replacement::kReplaced;
  replacementError_ = errno;
  return Replacement::kRenameFailed;
}

bool TextFile::OpenForAppend(const char* name, int fallBackToWrite) {
  if (!name || !*name || IsFileOpen(name)) return false;
  std::FILE* handle = OpenExistingForAppend(name);
  if (!handle) {
    if (fallBackToWrite) return OpenForWrite(name, 0, 0);
    open_ = 0;
    return false;
  }
  PushFile(handle, name);
  open_ = 1;
  reading_ = 0;
  linesRead_ = 0;
  return true;
}

// The FileRefusal for an error of OpenForReading beyond the system's numbers; others as
// they are.
static int ReadingRefusal(int error) {
  switch (error) {
    case kErrorForeignLinkOnRead: return kRefusedForeignLink;
    case kErrorSystemFile: return kRefusedSystemFile;
    case kErrorNotReadableByUser: return kRefusedNotReadableByOwner;
    default: return error;
  }
}

std::FILE* OpenRunFileForReading(const char* name, OpenedFile& opened, int& error) {
  return OpenRunFileForReading(name, opened, error, ReadingRules());
}

std::FILE* OpenRunFileForReading(const char* name, OpenedFile& opened, int& error,
                                 const ReadingRules& rules) {
  std::FILE* handle = OpenForReading(name, opened, rules);
  error = handle != nullptr ? 0 : ReadingRefusal(errno);
  if (handle != nullptr && !opened.regular) error = kRefusedNotRegular;
  RunFiles* run = ActiveRunFiles();
  if (error == 0 && run != nullptr) {
    switch (run->CheckRead(name, opened.identity, opened.version)) {
      case RunFiles::ReadCheck::kSame: break;
      case RunFiles::ReadCheck::kSwapped: error = kRefusedSwapped; break;
      case RunFiles::ReadCheck::kChanged: error = kRefusedChanged; break;
    }
  }
  if (error != 0 && handle != nullptr) {
    std::fclose(handle);
    handle = nullptr;
  }
  return handle;
}

bool TextFile::OpenForRead(const char* name, int binary) {
  (void)binary;  // no newline translation on this system
  return OpenStacked(name, ReadingRules(), readLimit_);
}

ReadingRules TextFile::NamedFileRules(std::uint32_t owner) {
  ReadingRules rules;
  rules.refuseSystemFiles = true;
  if (owner != RunningUser()) {
    rules.onlyWhatUserMayRead = true;
    rules.user = owner;
  }
  return rules;
}

ReadingRules TextFile::IncludeRules() const { return NamedFileRules(GetTopOwner()); }

std::uint32_t TextFile::GetTopOwner() const {
  return inputBuffers_.empty() ? RunningUser() : inputBuffers_.back().owner;
}

bool TextFile::OpenIncludeForRead(const char* name, std::uint64_t limit) {
  return OpenStacked(name, IncludeRules(), limit);
}

bool TextFile::OpenNamedForRead(const char* name, std::uint32_t owner, std::uint64_t limit) {
  return OpenStacked(name, NamedFileRules(owner), limit);
}

bool TextFile::OpenStacked(const char* name, const ReadingRules& rules, std::uint64_t limit,
                           bool replaceTop) {
  if (source_) {
    open_ = 1;
    reading_ = 1;
    return true;
  }
  if (!name || !*name) return false;
  // The top file being replaced may be opened again under its own name.
  const std::size_t replaced = replaceTop && !names_.empty() ? 1 : 0;
  for (std::size_t i = 0; i + replaced < names_.size(); ++i) {
    if (std::strcmp(names_[i].get(), name) == 0) return false;
  }
  // Opened once, without waiting for a pipe's writer; a name read earlier in the run must
  // still be the file it was then (an input is opened again for each pass).
  OpenedFile opened;
  int error = 0;
  std::FILE* handle = OpenRunFileForReading(name, opened, error, rules);
  if (!handle) {
    openError_ = error;
    // An include read by an earlier pass in another state fails the pass that reads it now.
    if (error == kRefusedChanged && !handles_.empty() && changedFile_.empty())
      changedFile_ = name;
    // An include that cannot be opened leaves its includer open.
    open_ = handles_.empty() ? 0 : 1;
    linesRead_ = 0;
    return false;
  }
  if (handles_.size() == replaced) {
    // A fresh input: the encoding of an earlier file does not carry over.
    utf16LE_ = utf16BE_ = utf8_ = 0;
    sevenBit_ = 1;
    changedFile_.clear();
  }
  PushFile(handle, name);
  inputBuffers_.back().opened = opened.version;
  inputBuffers_.back().owner = opened.owner;
  if (limit > 0 && !ReadWhole(limit)) {
    openError_ = EFBIG;
    PopFile();
    open_ = handles_.empty() ? 0 : 1;
    linesRead_ = 0;
    return false;
  }
  // A file read whole is at its end: one written while it was read is named now.
  if (limit > 0) CheckUnchangedAtEnd();
  if (replaced != 0) DropBelowTop();
  // An include is read in its own encoding, told by its own mark or bytes; its includer's
  // is taken up again when it ends.
  utf16LE_ = utf16BE_ = utf8_ = 0;
  open_ = 1;
  reading_ = 1;
  linesRead_ = 0;
  firstLine_ = true;
  return true;
}

bool TextFile::ReadWhole(std::uint64_t limit) {
  InputBuffer& in = inputBuffers_.back();
  std::FILE* handle = handles_.back();
  // Read in blocks of the buffer's size, which files of the system that take only aligned
  // reads accept; the whole is at most the limit and one byte.
  std::string content;
  std::size_t got = 0;
  do {
    const std::size_t before = content.size();
    content.resize(before + InputBuffer::kSize);
    got = std::fread(content.data() + before, 1, InputBuffer::kSize, handle);
    content.resize(before + got);
  } while (got > 0 && content.size() <= limit);
  if (content.size() > limit) return false;
  const std::size_t room = std::max<std::size_t>(content.size(), InputBuffer::kSize);
  in.bytes = std::make_unique<char[]>(room + InputBuffer::kKeep);
  std::memcpy(in.bytes.get() + InputBuffer::kKeep, content.data(), content.size());
  in.begin = InputBuffer::kKeep;
  in.end = InputBuffer::kKeep + static_cast<int>(content.size());
  in.whole = true;
  return true;
}

void TextFile::CheckUnchangedAtEnd() {
  InputBuffer& in = inputBuffers_.back();
  if (in.endChecked) return;
  in.endChecked = true;
  FileVersion now;
  if (GetFileVersion(handles_.back(), now) && !(now == in.opened) && changedFile_.empty())
    changedFile_ = names_.back().get();
}

bool TextFile::ReopenTop(const char* name, std::uint64_t limit) {
  ++reopenCount_;
  if (reopenCount_ > kMaxReopens) return false;
  return OpenStacked(name, IncludeRules(), limit, true);
}

void TextFile::DropBelowTop() {
  const std::size_t below = handles_.size() - 2;
  if (!console_ && handles_[below]) std::fclose(handles_[below]);
  const auto at = static_cast<std::ptrdiff_t>(below);
  handles_.erase(handles_.begin() + at);
  names_.erase(names_.begin() + at);
  inputBuffers_.erase(inputBuffers_.begin() + at);
  // The encoding saved for it when the top file was pushed: the top file is read in its own.
  belowEncodings_.pop_back();
}

bool TextFile::ReadLine(TextString& out, int* overLong) {
  if (!ReadNextLine(overLong)) return false;
  out.Assign(GetLastLine());
  return true;
}

const char* TextFile::GetLastLine() const {
  const TextString* newest = NewestLine();
  return newest ? newest->GetText() : "";
}

const char* TextFile::GetRecentLine(int n) const {
  if (n <= 0 || n > recentCount_) return nullptr;
  return recentLines_[static_cast<std::size_t>((recentFirst_ + n - 1) % kKeepLimit)].GetText();
}

// The slot of the line about to be kept. Past the limit the oldest lines go in a block
// (entries 0..kTrimEnd of the list): trimming in blocks keeps the cost per line constant.
// The new line takes the oldest slot, which is among those dropped.
static TextString& NextRecentSlot(std::unique_ptr<TextString[]>& ring, int& first, int& count) {
  if (!ring) ring = std::make_unique<TextString[]>(TextFile::kKeepLimit);
  TextString& slot = ring[static_cast<std::size_t>((first + count) % TextFile::kKeepLimit)];
  if (count < TextFile::kKeepLimit) {
    ++count;
  } else {
    first = (first + TextFile::kTrimEnd + 1) % TextFile::kKeepLimit;
    count = count + 1 - (TextFile::kTrimEnd + 1);
  }
  return slot;
}

void TextFile::KeepLine(const char* text) {
  NextRecentSlot(recentLines_, recentFirst_, recentCount_).Assign(text);
}

void TextFile::KeepReadLine() {
  NextRecentSlot(recentLines_, recentFirst_, recentCount_)
      .AssignBytes(lineBuffer_.GetText(), lineBuffer_.GetLength());
}

int TextFile::NextByte() {
  InputBuffer& in = inputBuffers_.back();
  if (in.begin < in.end) return static_cast<unsigned char>(in.bytes[in.begin++]);
  if (in.whole) return EOF;
  // Refill, keeping the last bytes taken in front for UnreadByte.
  const int keep = in.end < InputBuffer::kKeep ? in.end : InputBuffer::kKeep;
  std::memmove(in.bytes.get(), in.bytes.get() + in.end - keep, static_cast<std::size_t>(keep));
  const std::size_t got = std::fread(in.bytes.get() + keep, 1, InputBuffer::kSize, handles_.back());
  in.begin = keep;
  in.end = keep + static_cast<int>(got);
  if (got == 0) {
    CheckUnchangedAtEnd();
    return EOF;
  }
  return static_cast<unsigned char>(in.bytes[in.begin++]);
}

// The length of the line end (LF 1, CR LF 2, a lone CR 1; NUL bytes between a CR and its
// LF, which are no text, belong to it) at bytes[begin] when it lies whole before end; 0 for
// any other byte, a CR whose LF may follow in the next read, and begin at end.
static int LineEndAt(const char* bytes, int begin, int end) {
  if (begin >= end) return 0;
  if (bytes[begin] == '\n') return 1;
  if (bytes[begin] != '\r') return 0;
  int after = begin + 1;
  while (after < end && bytes[after] == '\0') ++after;
  if (after >= end) return 0;
  return bytes[after] == '\n' ? after - begin + 1 : 1;
}

bool TextFile::ReadPlainLine(int* overLong) {
  char* buffer = PrepareBuffer(lineBuffer_);
  int length = 0;
  bool readAny = false;
  bool reachedEnd = false;
  *overLong = 0;
  while (length < kMaxRead) {
    // The bytes of the line up to its end or the buffer's are taken straight from the read
    // buffer, found and copied by the library's byte search and copy; a line end, a CR and
    // a refill take the byte road below.
    InputBuffer& in = inputBuffers_.back();
    const char* bytes = in.bytes.get() + in.begin;
    auto span = static_cast<std::size_t>(std::min(in.end - in.begin, kMaxRead - length));
    if (span > 0) {
      if (const void* lineFeed = std::memchr(bytes, '\n', span))
        span = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes);
      if (const void* carriageReturn = std::memchr(bytes, '\r', span))
        span = static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - bytes);
      std::memcpy(buffer + length, bytes, span);
      length += DropNulBytes(buffer + length, static_cast<int>(span));
      in.begin += static_cast<int>(span);
      if (span > 0) readAny = true;
    }
    if (length == kMaxRead) break;
    // A line end (LF or CR LF) that lies whole in the read buffer is stepped over here.
    const int lineEnd = LineEndAt(in.bytes.get(), in.begin, in.end);
    if (lineEnd > 0) {
      in.begin += lineEnd;
      readAny = true;
      reachedEnd = true;
      break;
    }
    int c = NextByte();
    if (c == EOF) break;
    readAny = true;
    if (c == '\r') {
      // A CR LF pair ends the line like a lone LF, and so does a lone CR (old Mac text).
      int following = NextByte();
      while (following == 0) following = NextByte();
      if (following != '\n' && following != EOF) UnreadByte();
      c = '\n';
    }
    if (c == '\n') {
      reachedEnd = true;
      break;
    }
    if (c != 0) buffer[length++] = static_cast<char>(c);
  }
  if (!readAny) return false;
  if (!reachedEnd && length == kMaxRead) {
    // Only a line that really goes on is a piece: a last line of exactly the maximum
    // length without a line end must not wait for a piece that never comes.
    const int following = NextByte();
    if (following != EOF) {
      UnreadByte();
      *overLong = 1;
    }
  }
  buffer[length] = '\0';
  lineBuffer_.SetLength(length);
  return true;
}

bool TextFile::KeepWholeLine() {
  InputBuffer& in = inputBuffers_.back();
  const char* bytes = in.bytes.get() + in.begin;
  const auto size = static_cast<std::size_t>(std::min(in.end - in.begin, kMaxRead));
  const void* lineFeed = size > 0 ? std::memchr(bytes, '\n', size) : nullptr;
  if (lineFeed == nullptr) return false;
  auto length = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes);
  const std::size_t taken = length + 1;
  if (length > 0 && bytes[length - 1] == '\r') --length;
  if (std::memchr(bytes, '\r', length) != nullptr || std::memchr(bytes, '\0', length) != nullptr)
    return false;
  NextRecentSlot(recentLines_, recentFirst_, recentCount_)
      .AssignBytes(bytes, static_cast<int>(length));
  in.begin += static_cast<int>(taken);
  return true;
}

bool TextFile::ReadEncodedLine(int* overLong) {
  char* buffer = PrepareBuffer(lineBuffer_);
  const bool utf16 = IsUtf16();
  int length = 0;
  bool reachedEnd = false;
  *overLong = 0;
  // The unit (one byte, or a UTF-16 unit in the byte order of the file) that starts at bytes.
  const auto unitAt = [&](const char* bytes) {
    if (!utf16) return static_cast<int>(static_cast<unsigned char>(bytes[0]));
    const auto low = static_cast<unsigned char>(utf16LE_ ? bytes[0] : bytes[1]);
    const auto high = static_cast<unsigned char>(utf16LE_ ? bytes[1] : bytes[0]);
    return (high << 8) | low;
  };
  const int unit = utf16 ? 2 : 1;
  while (length < kMaxRead) {
    const int c = NextByte();
    if (c == EOF) break;
    buffer[length++] = static_cast<char>(c);
    if (length % unit != 0) continue;
    const int last = unitAt(buffer + length - unit);
    if (last == '\n') {
      reachedEnd = true;
      break;
    }
    if (last != '\r') continue;
    // A CR ends the line, with the LF after it (CR LF) or alone (old Mac text); the LF is
    // looked for across a refill of the read buffer.
    char next[2] = {};
    int got = 0;
    for (int b = 0; got < unit && (b = NextByte()) != EOF;) next[got++] = static_cast<char>(b);
    if (got == unit && unitAt(next) == '\n') {
      for (int i = 0; i < unit; ++i) buffer[length++] = next[i];
    } else {
      for (int i = 0; i < got; ++i) UnreadByte();
    }
    reachedEnd = true;
    break;
  }
  if (length == 0) return false;
  // Lines end on whole units, so only the end of the file can leave half of one.
  if (utf16 && length % 2 != 0) notices_ |= kNoticeStrayByte;
  if (!reachedEnd && length == kMaxRead) {
    const int lastUnit = utf16 ? unitAt(buffer + length - 2) : 0;
    char next[2] = {};
    int got = 0;
    for (int c = 0; got < unit && (c = NextByte()) != EOF;) next[got++] = static_cast<char>(c);
    // Each piece is converted on its own: the two halves of a surrogate pair stay together.
    const bool pairSplit = utf16 && got == unit && IsHighSurrogate(lastUnit) &&
                           IsLowSurrogate(unitAt(next));
    if (pairSplit) {
      for (int i = 0; i < unit; ++i) buffer[length++] = next[i];
      // The line goes on unless the file ends right after the pair.
      if (NextByte() != EOF) {
        UnreadByte();
        *overLong = 1;
      }
    } else if (got > 0) {
      for (int i = 0; i < got; ++i) UnreadByte();
      *overLong = 1;
    }
  }
  buffer[length] = '\0';
  lineBuffer_.SetLength(length);
  return true;
}

// Removes the line end (LF, CR LF or CR, as bytes or as UTF-16 units) from the end of line.
static void DropLineEnd(TextString& line, int unitSize, int bigEndian) {
  const auto endsWithUnit = [&](char c) {
    const int n = line.GetLength();
    if (n < unitSize) return false;
    if (unitSize == 1) return line.CharAt(n - 1) == c;
    const char low = bigEndian ? line.CharAt(n - 1) : line.CharAt(n - 2);
    const char high = bigEndian ? line.CharAt(n - 2) : line.CharAt(n - 1);
    return low == c && high == 0;
  };
  if (endsWithUnit('\n')) line.SetLength(line.GetLength() - unitSize);
  // A CR that ends a read is always a line end: within a line a CR ends the read.
  if (endsWithUnit('\r')) line.SetLength(line.GetLength() - unitSize);
}

bool TextFile::DetectByteOrderMark() {
  const Mark mark = ByteOrderMarkOf(
      std::string_view(lineBuffer_.GetText(), static_cast<std::size_t>(lineBuffer_.GetLength())));
  if (mark == Mark::None) return false;
  utf16LE_ = mark == Mark::Utf16LE ? 1 : 0;
  utf16BE_ = mark == Mark::Utf16BE ? 1 : 0;
  utf8_ = mark == Mark::Utf8 ? 1 : 0;
  InputBuffer& in = inputBuffers_.back();
  if (in.whole) {
    // Its bytes are all in the buffer, never refilled: reading starts again there.
    in.begin = InputBuffer::kKeep;
    return true;
  }
  std::rewind(handles_.back());
  in.begin = in.end = 0;
  in.endChecked = false;
  return true;
}

bool TextFile::DetectUnmarkedUtf16() {
  // The read buffer is filled by taking one byte and giving it back.
  if (NextByte() == EOF) return false;
  UnreadByte();
  const InputBuffer& in = inputBuffers_.back();
  static_assert(InputBuffer::kSize >= kEncodingSampleBytes, "one read holds the sample");
  const std::string_view sample(
      in.bytes.get() + in.begin,
      std::min<std::size_t>(static_cast<std::size_t>(in.end - in.begin), kEncodingSampleBytes));
  // A file with a mark is read by its mark.
  if (HasByteOrderMark(sample)) return false;
  const UnmarkedEncoding encoding = GuessUnmarkedEncoding(sample).encoding;
  if (encoding != UnmarkedEncoding::kUtf16LE && encoding != UnmarkedEncoding::kUtf16BE)
    return false;
  utf16LE_ = encoding == UnmarkedEncoding::kUtf16LE ? 1 : 0;
  utf16BE_ = encoding == UnmarkedEncoding::kUtf16BE ? 1 : 0;
  return true;
}

bool TextFile::ReadNextLine(int* overLong) {
  // Most lines of a plain file after its first lie whole in the read buffer: they are taken
  // before the frame of the other roads is set up. The first line is read into the line
  // buffer, where its byte-order mark is looked for.
  if (reading_ && source_ == nullptr && !firstLine_ && !IsUtf16() && !utf8_ && !raw_ &&
      !handles_.empty() && KeepWholeLine()) {
    if (overLong != nullptr) *overLong = 0;
    ++linesRead_;
    return true;
  }
  return ReadLineOfAnyKind(overLong);
}

bool TextFile::ReadLineOfAnyKind(int* overLong) {
  int localOverLong = 0;
  int* flag = overLong ? overLong : &localOverLong;
  *flag = 0;
  if (!reading_) return false;
  if (source_) {
    if (sourcePosition_ < 0 || sourcePosition_ >= static_cast<int>(source_->size())) return false;
    const Statement* item = (*source_)[sourcePosition_++];
    KeepLine(item ? item->GetText() : "");
    ++linesRead_;
    return true;
  }

  bool markPending = false;
  for (;;) {
    if (handles_.empty()) return false;
    bool gotLine = false;
    if (firstLine_ && !IsUtf16() && !utf8_ && !raw_ && DetectUnmarkedUtf16()) firstLine_ = false;
    if (IsUtf16() || utf8_ || raw_) {
      gotLine = ReadEncodedLine(flag);
    } else {
      gotLine = ReadPlainLine(flag);
      if (gotLine && firstLine_) {
        firstLine_ = false;
        if (DetectByteOrderMark()) {
          markPending = true;
          continue;
        }
      }
    }
    firstLine_ = false;
    if (gotLine) break;
    // An included file has ended: go on with its includer.
    if (GetFileCount() <= 1) return false;
    PopFile();
  }

  if (IsUtf16()) {
    DropLineEnd(lineBuffer_, 2, utf16BE_);
    if (markPending) lineBuffer_.KeepFrom(2);
    if (!lineBuffer_.Utf16ToUtf8(utf16BE_)) sevenBit_ = 0;
    DropNulBytes(lineBuffer_);
  } else if (utf8_ || raw_) {
    DropLineEnd(lineBuffer_, 1, 0);
    if (utf8_) {
      sevenBit_ = 0;
      if (markPending) lineBuffer_.KeepFrom(3);
    }
    DropNulBytes(lineBuffer_);
  }
  KeepReadLine();
  ++linesRead_;
  return true;
}

bool TextFile::WriteString(const TextString& text) { return WriteText(text.GetText()); }

bool TextFile::WriteText(const char* text) { return WriteLine(this, text); }

bool WriteLine(TextFile* file, const char* text) {
  return WriteLineUnflushed(file, text) && FlushLines(file);
}

bool FlushLines(TextFile* file) {
  if (!file) return false;
  if (file->GetSink()) return true;
  if (file->IsConsole()) return std::fflush(stdout) == 0;
  std::FILE* handle = file->GetTopHandle();
  if (!file->IsOpen() || !handle) return false;
  errno = 0;
  if (std::fflush(handle) == 0 && !std::ferror(handle)) return true;
  file->NoteWriteError(errno);
  return false;
}

bool WriteLineUnflushed(TextFile* file, const char* text) {
  if (!file) return false;
  const char* line = text ? text : "";
  if (StringList* sink = file->GetSink()) {
    sink->Append(line);
    return true;
  }
  if (file->IsConsole())
    return std::fputs(line, stdout) >= 0 && std::fputc('\n', stdout) != EOF;
  std::FILE* handle = file->GetTopHandle();
  if (!file->IsOpen() || !handle) return false;
  errno = 0;
  if (std::fputs(line, handle) >= 0 && std::fputc('\n', handle) != EOF) return true;
  file->NoteWriteError(errno);
  return false;
}
