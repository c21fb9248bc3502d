#include "convert/EarlierOutputs.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "convert/ConvertDriver.h"
#include "convert/ListFile.h"
#include "platform/FileSystem.h"

namespace {

// The most of a file read to tell what it is: a policy file or the start of a log as these
// programs write them is far smaller; a larger file is not taken for one.
constexpr std::size_t kHeadBytes = 1 << 20;

// The first bytes of an ordinary file (up to limit) and its last bytes (up to tailLimit),
// read through one descriptor. False when the file cannot be read or is no ordinary file.
bool ReadEnds(const char* name, std::size_t limit, std::size_t tailLimit, std::string& head,
              std::string& tail) {
  FileIdentity identity;
  std::FILE* file = OpenForReading(name, identity);
  if (file == nullptr)
    return false;
  struct stat info {};
  bool read = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  if (read) {
    head.resize(limit);
    head.resize(std::fread(head.data(), 1, limit, file));
    read = std::ferror(file) == 0;
  }
  if (read && tailLimit > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    const std::size_t from = size > tailLimit ? size - tailLimit : 0;
    tail.resize(size - from);
    read = std::fseek(file, static_cast<long>(from), SEEK_SET) == 0 &&
           std::fread(tail.data(), 1, tail.size(), file) == tail.size();
  }
  std::fclose(file);
  return read;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The text of the list legend as WriteListLegend writes it, each row ending in a line feed.
const std::string& ListLegendText() {
  static const std::string text = [] {
    std::string joined;
    for (const std::string_view row : ListLegendLines()) {
      joined.append(row);
      joined.push_back('\n');
    }
    return joined;
  }();
  return text;
}

// True when the lines of text hold the section headers given, in their order, each a line
// of its own.
bool HoldsSectionsInOrder(std::string_view text, std::initializer_list<std::string_view> headers) {
  auto next = headers.begin();
  for (std::size_t from = 0; from < text.size() && next != headers.end();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos)
      end = text.size();
    if (text.substr(from, end - from) == *next)
      ++next;
    from = end + 1;
  }
  return next == headers.end();
}

// True when text holds the two lines that open the messages of a conversion in a log: a line
// of 50 "%" and the "Processing" line after it.
bool HoldsConversionOpening(std::string_view text) {
  const std::string opening = std::string(50, '%') + "\nProcessing : \"";
  const std::size_t at = text.find(opening);
  return at != std::string_view::npos && (at == 0 || text[at - 1] == '\n');
}

}  // namespace

bool HoldsEarlierOutput(std::string_view role, const char* name) {
  std::string head;
  std::string tail;
  const bool list = role == "list file" || role == "diagnostics file";
  if (!ReadEnds(name, list ? 0 : kHeadBytes, list ? ListLegendText().size() : 0, head, tail))
    return false;
  if (list)
    return tail == ListLegendText();
  if (role == "document")
    return StartsWith(head, "{\\rtf");
  if (role == "statistics file")
    return StartsWith(head, "\nIndents\n-------\n");
  if (role == "help project file")
    return StartsWith(head, "; This file was created by Kelvane and should probably be\n"
                            "; maintained by HCW. Do not modify this file directly.\n");
  if (role == "help contents file")
    return StartsWith(head, ":Base ") && head.find("\n:Title Contents for ") != std::string::npos;
  if (role == "policy file")
    return HoldsSectionsInOrder(head, {"[RTF Help files]", "[Rule Set]", "[Messages]",
                                       "[Tagging]", "[General Analysis]"});
  if (role == std::string_view(kRunLogRole))
    return HoldsConversionOpening(head);
  return false;
}
