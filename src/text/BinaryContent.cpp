#include "text/BinaryContent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A binary format recognised by the bytes it starts with.
struct Signature {
  std::string_view bytes;
  const char* what;
};

// Signatures whose bytes no text starts with.
constexpr Signature kSignatures[] = {
    {std::string_view("\x7F" "ELF", 4), "an ELF program"},
    {std::string_view("\xCF\xFA\xED\xFE", 4), "a Mach-O program"},
    {std::string_view("\xCE\xFA\xED\xFE", 4), "a Mach-O program"},
    {std::string_view("\xCA\xFE\xBA\xBE", 4), "a Java class or Mach-O program"},
    {std::string_view("\0asm", 4), "a WebAssembly program"},
    {std::string_view("!<arch>\n", 8), "a library archive"},
    {std::string_view("\x89PNG\r\n\x1A\n", 8), "a PNG image"},
    {std::string_view("\xFF\xD8\xFF", 3), "a JPEG image"},
    {std::string_view("GIF87a", 6), "a GIF image"},
    {std::string_view("GIF89a", 6), "a GIF image"},
    {std::string_view("II*\0", 4), "a TIFF image"},
    {std::string_view("MM\0*", 4), "a TIFF image"},
    {std::string_view("%PDF-", 5), "a PDF document"},
    {std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "an OLE compound document"},
    {std::string_view("PK\x03\x04", 4), "a ZIP archive"},
    {std::string_view("\x1F\x8B", 2), "a gzip archive"},
    {std::string_view("BZh", 3), "a bzip2 archive"},
    {std::string_view("\xFD" "7zXZ\0", 6), "an xz archive"},
    {std::string_view("7z\xBC\xAF\x27\x1C", 6), "a 7-Zip archive"},
    {std::string_view("Rar!\x1A\x07", 6), "a RAR archive"},
    {std::string_view("SQLite format 3\0", 16), "an SQLite database"},
    {std::string_view("OggS\0", 5), "an Ogg media file"},
    {std::string_view("\x1A\x45\xDF\xA3", 4), "a Matroska media file"},
};

// Control bytes that text holds: bell, backspace, tab, line feed, vertical tab, form feed,
// carriage return, shift out and in, the DOS end-of-file mark and escape (printer codes).
bool IsTextControl(unsigned char byte) {
  switch (byte) {
    case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x0E: case 0x0F: case 0x1A: case 0x1B:
      return true;
    default:
      return false;
  }
}

bool IsForeignControl(unsigned char byte) {
  return byte != 0 && byte < 0x20 && !IsTextControl(byte);
}

bool HasUtf16Mark(std::string_view head) {
  return head.size() >= 2 && ((head[0] == '\xFF' && head[1] == '\xFE') ||
                              (head[0] == '\xFE' && head[1] == '\xFF'));
}

// A bzip2 stream goes on "BZh" with its block size, a digit 1-9, and the block magic.
bool MatchesSignature(std::string_view head, const Signature& signature) {
  if (head.substr(0, signature.bytes.size()) != signature.bytes)
    return false;
  if (signature.bytes == "BZh")
    return head.size() >= 10 && head[3] >= '1' && head[3] <= '9' &&
           head.substr(4, 6) == std::string_view("1AY&SY");
  return true;
}

// UTF-16 text, with a byte-order mark or by its NUL bytes.
bool IsUtf16Text(std::string_view head) {
  return HasUtf16Mark(head) || GuessUtf16Order(head) != Utf16Order::kNone;
}

// The units of UTF-16 text without a mark (of order) that no text holds: NUL units and the
// foreign control characters.
std::size_t ForeignUnits(std::string_view head, Utf16Order order) {
  std::size_t foreign = 0;
  const bool little = order == Utf16Order::kLittleEndian;
  for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
    const auto low = static_cast<unsigned char>(little ? head[i] : head[i + 1]);
    const auto high = static_cast<unsigned char>(little ? head[i + 1] : head[i]);
    if (high == 0 && (low == 0 || IsForeignControl(low)))
      ++foreign;
  }
  return foreign;
}

bool TooManyForeign(std::size_t foreign, std::size_t size) {
  return foreign >= kFewestControlBytes && foreign * 1000 >= size * kControlBytesPerThousand;
}

}  // namespace

Utf16Order GuessUtf16Order(std::string_view head) {
  const std::size_t units = head.size() / 2;
  if (units < 2)
    return Utf16Order::kNone;
  std::size_t evenNuls = 0;
  std::size_t oddNuls = 0;
  for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
    evenNuls += head[i] == '\0';
    oddNuls += head[i + 1] == '\0';
  }
  // One half NUL at least every other byte (and in two units at least: one NUL is no
  // pattern), the other at most one NUL for every sixteen of those.
  const auto order = [units](std::size_t nuls, std::size_t others) {
    return nuls >= 2 && nuls * 2 >= units && others * 16 <= nuls;
  };
  if (order(oddNuls, evenNuls))
    return Utf16Order::kLittleEndian;
  if (order(evenNuls, oddNuls))
    return Utf16Order::kBigEndian;
  return Utf16Order::kNone;
}

ContentVerdict JudgeContent(std::string_view head) {
  head = head.substr(0, kBinaryCheckBytes);
  ContentVerdict verdict;
  if (HasUtf16Mark(head))
    return verdict;
  for (const Signature& signature : kSignatures) {
    if (MatchesSignature(head, signature)) {
      verdict.binary = true;
      verdict.reason = signature.what;
      return verdict;
    }
  }
  // UTF-16 without a mark is judged by its units, whose high bytes are NUL.
  if (const Utf16Order order = GuessUtf16Order(head); order != Utf16Order::kNone) {
    const std::size_t foreign = ForeignUnits(head, order);
    if (!TooManyForeign(foreign, head.size() / 2))
      return verdict;
    verdict.binary = true;
    verdict.reason = std::to_string(foreign) + " of its first " + std::to_string(head.size() / 2) +
                     " characters are control characters that no text holds";
    return verdict;
  }
  const auto foreign = static_cast<std::size_t>(
      std::count_if(head.begin(), head.end(),
                     [](char c) { return IsForeignControl(static_cast<unsigned char>(c)); }));
  if (TooManyForeign(foreign, head.size())) {
    verdict.binary = true;
    verdict.reason = std::to_string(foreign) + " of its first " + std::to_string(head.size()) +
                     " bytes are control bytes that no text holds";
    return verdict;
  }
  if (!head.empty() && head.find_first_not_of('\0') == std::string_view::npos) {
    verdict.binary = true;
    verdict.reason = "its first " + std::to_string(head.size()) + " bytes are all NUL bytes";
  }
  return verdict;
}

namespace {

// Counts the NUL bytes of a file block by block and keeps the offset of the first.
class NulCounter {
 public:
  void Add(const char* bytes, std::size_t size) {
    std::size_t from = 0;
    if (count_ == 0) {
      const void* nul = std::memchr(bytes, 0, size);
      if (nul == nullptr) {
        firstOffset_ += static_cast<long long>(size);
        return;
      }
      from = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
      firstOffset_ += static_cast<long long>(from);
    }
    count_ += std::count(bytes + from, bytes + size, '\0');
  }
  long long Count() const { return count_; }
  long long FirstOffset() const { return firstOffset_; }

 private:
  long long count_ = 0;
  long long firstOffset_ = 0;
};

// Counts line ends as the reader has them: a CR LF pair is one line end, a lone CR one too;
// a pair may be split between blocks.
class LineEndCounter {
 public:
  void Add(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const char c = bytes[i];
      if (c == '\r' || (c == '\n' && !afterCarriageReturn_))
        ++lineEnds_;
      afterCarriageReturn_ = c == '\r';
    }
  }
  // The line, numbered from 1, of the byte after those counted. A NUL between a CR and its
  // LF belongs to the line the CR ends, as the reader has it.
  long long LineOfNext() const { return afterCarriageReturn_ ? lineEnds_ : lineEnds_ + 1; }

 private:
  long long lineEnds_ = 0;
  bool afterCarriageReturn_ = false;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FileContent InspectFile(const char* path) {
  FileContent content;
  std::unique_ptr<std::FILE, FileCloser> file(path != nullptr ? std::fopen(path, "rb") : nullptr);
  if (!file)
    return content;
  content.readable = true;
  constexpr std::size_t kBlock = 1 << 16;
  static_assert(kBlock >= kBinaryCheckBytes, "the first block holds the head");
  auto block = std::make_unique<char[]>(kBlock);
  std::size_t got = std::fread(block.get(), 1, kBlock, file.get());
  const std::string_view head(block.get(), got);
  content.verdict = JudgeContent(head);
  if (content.verdict.binary || IsUtf16Text(head.substr(0, kBinaryCheckBytes)))
    return content;
  NulCounter counter;
  for (; got > 0; got = std::fread(block.get(), 1, kBlock, file.get()))
    counter.Add(block.get(), got);
  content.nuls.count = counter.Count();
  if (content.nuls.count == 0)
    return content;
  // Only a file holding NUL bytes needs the line of the first: its bytes before that NUL are
  // read again for their line ends, which spares every other file a look at each byte.
  std::rewind(file.get());
  LineEndCounter lines;
  for (long long left = counter.FirstOffset(); left > 0;) {
    const std::size_t want =
        left < static_cast<long long>(kBlock) ? static_cast<std::size_t>(left) : kBlock;
    got = std::fread(block.get(), 1, want, file.get());
    if (got == 0)
      break;
    lines.Add(block.get(), got);
    left -= static_cast<long long>(got);
  }
  content.nuls.firstLine = lines.LineOfNext();
  return content;
}
