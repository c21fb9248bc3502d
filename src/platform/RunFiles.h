#pragma once

#include <map>
#include <string>

#include "platform/FileSystem.h"

// The files one run reads and the files it writes, by identity (device and inode), so that
// no output of the run takes the place of a file the run reads (its input, a policy, include,
// styles or dictionary file), however the output's name reaches it (another spelling, a
// symbolic or a hard link), and no output replaces one the same run wrote earlier (two
// inputs whose outputs take one name).
//
// The files are opened by readers of every layer, none of which carries the run: the record
// of the run that is under way is found through ActiveRunFiles. One record is active at a
// time (the first made; one made while another is active stays inactive), from its
// construction to its destruction.
class RunFiles {
 public:
  RunFiles();
  ~RunFiles();
  // The active record is found by its address: no copies.
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  // Records the file name denotes (links followed) as read; a name that cannot be examined is
  // passed over.
  void NoteRead(const char* name);
  // Records the file of identity, opened under name, as read.
  void NoteRead(const char* name, const FileIdentity& identity);
  // Records the file name denotes (links followed) as read by the conversion of input (a file
  // it includes), before that conversion: no earlier one may replace it. A name that cannot
  // be examined is passed over.
  void NoteReadFor(const char* name, const std::string& input);
  // False when name was read earlier in the run as another file than identity (the file
  // was swapped for another, or for a link, since): a file read again by its name, as an
  // input is for each pass, must be the file read first.
  [[nodiscard]] bool IsFileFirstRead(const char* name, const FileIdentity& identity) const;
  // How a file opened for reading compares with what the run read first under its name.
  enum class ReadCheck {
    kSame,     // the same file, in the same state (or the first read of it)
    kSwapped,  // another file than the one read first (IsFileFirstRead)
    kChanged,  // the same file, truncated, grown or written since it was first opened
  };
  // Checks the file opened under name (its identity and version, taken on the descriptor)
  // against the first read of that name, and records it as read: the first open of a name
  // since ForgetVersions gives the version later opens must have, so that every pass of a
  // conversion reads the same text.
  [[nodiscard]] ReadCheck CheckRead(const char* name, const FileIdentity& identity,
                                    const FileVersion& version);
  // Forgets the versions recorded (not the identities): a conversion begins, whose reads
  // must agree with each other, not with those of an earlier conversion of the run.
  void ForgetVersions() { versions_.clear(); }
  // Records the file name denotes now (links not followed) as an output written from source.
  void NoteWritten(const char* name, const std::string& source);
  // The recorded name of the file read that a new file under name would replace: the file
  // name denotes itself or, where name is a symbolic link, the file it leads to. Null when
  // none.
  [[nodiscard]] const std::string* ReadFileAt(const char* name) const;
  // The input whose conversion reads (NoteReadFor) the file that a new file under name would
  // replace, found as ReadFileAt finds it; null when none.
  [[nodiscard]] const std::string* ReaderAt(const char* name) const;
  // The source of the output written earlier that a new file under name would replace; null
  // when none.
  [[nodiscard]] const std::string* WrittenFileAt(const char* name) const;

 private:
  // The file read (its first name), or the source of the file written, by identity. A run
  // may read and write thousands of files: each look-up costs a search, not a walk.
  std::map<FileIdentity, std::string> read_;
  std::map<FileIdentity, std::string> written_;
  // The input that reads the file (the first noted), by identity.
  std::map<FileIdentity, std::string> readers_;
  // The file each name read first denoted.
  std::map<std::string, FileIdentity> firstRead_;
  // The version each name had when it was first opened since ForgetVersions.
  std::map<std::string, FileVersion> versions_;
  bool active_ = false;
};

// The record of the run under way; null when none is.
[[nodiscard]] RunFiles* ActiveRunFiles();
