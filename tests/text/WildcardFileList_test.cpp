/*
 * Builds a throwaway folder tree for each fixture test and checks how WildcardFileList matches
 * names and lists files. MatchName and MatchPath are tested directly, and the rest goes through
 * the List helper. List passes a full path spec to ListMatchingFiles and reads back GetFileCount
 * and GetFileName. It also reads the folder count and GetEmptyFileCount for the results of that
 * call.
 */
#include "text/WildcardFileList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A folder tree made fresh for each test and removed afterwards.
class WildcardFileListTree : public testing::Test {
 protected:
  // Any leftovers from an earlier run are removed first. The tree is built to test specific cases:
  // two case spellings that "*.txt" must both match, a ".bak" name it must not match, an empty
  // file, and a dot folder that must never be searched.
  void SetUp() override {
    root_ = TempPath("wildcard", "dir");
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub" / "deeper");
    Write("notes.txt", "a");
    Write("NOTES.TXT", "b");
    Write("notes.txt.bak", "c");
    Write("empty.txt", "");
    Write("other.doc", "d");
    Write("sub/inner.txt", "e");
    Write("sub/deeper/deep.TXT", "f");
    Write(".hidden/skipped.txt", "g");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& name, const std::string& content) {
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << content;
  }

  // Names come back with the root prefix removed and sorted, so the expected vectors do not depend
  // on the order the file system lists entries in.
  std::vector<std::string> List(const std::string& spec, int subFolders) {
    int folderCount = 0;
    TextString out;
    const std::string full = root_.string() + "/" + spec;
    list_.ListMatchingFiles(TextString(full.c_str()), subFolders, 0, folderCount, out);
    folders_ = folderCount;
    std::vector<std::string> names;
    const std::string prefix = root_.string() + "/";
    for (int i = 0; i < list_.GetFileCount(); ++i) {
      std::string name = list_.GetFileName(i);
      // rfind with position 0 only looks for a match at the start, so 0 means the name begins with
      // the root prefix.
      EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
      names.push_back(name.substr(prefix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  WildcardFileList list_;
  // Folder count from the most recent List call.
  int folders_ = 0;
};

}  // namespace

TEST(WildcardFileList, MatchName) {
  struct Case {
    const char* wildcard;
    const char* name;
    int match;
  };
  // As these cases show, '%' stands for exactly one character, '?' is taken literally, and case is
  // ignored. An empty pattern, empty name or null pattern never matches.
  const Case cases[] = {
      {"*.txt", "notes.txt", 1},     {"*.txt", "NOTES.TXT", 1},
      {"*.txt", "notes.txt.bak", 0}, {"*.txt", ".txt", 1},
      {"a%c.txt", "abc.txt", 1},     {"a%c.txt", "ac.txt", 0},
      {"a%c.txt", "abbc.txt", 0},    {"a?c.txt", "abc.txt", 0},
      {"notes.txt", "Notes.Txt", 1}, {"notes.txt", "notes.txt2", 0},
      {"*", "anything.at.all", 1},   {"", "x", 0},
      {"x", "", 0},                  {nullptr, "x", 0},
  };
  WildcardFileList list;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.wildcard ? c.wildcard : "(null)") << " ~ " << c.name);
    EXPECT_EQ(list.MatchName(c.wildcard, c.name), c.match);
  }
  // The folders differ and the result is still 1, so only the last part of the path decides the
  // match.
  EXPECT_EQ(list.MatchPath("/some/where/*.TXT", "other/place/x.txt"), 1);
  EXPECT_EQ(list.MatchPath("/some/where/*.TXT", "x.doc"), 0);
}

TEST_F(WildcardFileListTree, ListsMatchingFilesAndKeepsTheEmptyOnesApart) {
  const std::vector<std::string> expected = {"NOTES.TXT", "notes.txt"};
  EXPECT_EQ(List("*.txt", 0), expected);
  // empty.txt matches "*.txt" but is kept out of the file list and counted separately.
  EXPECT_EQ(list_.GetEmptyFileCount(), 1);
  EXPECT_EQ(folders_, 0);
  ASSERT_EQ(list_.GetEmptyFiles().GetCount(), 1);
  EXPECT_STREQ(list_.GetEmptyFiles().GetItem(0)->text.GetText(), "empty.txt");
}

TEST_F(WildcardFileListTree, DescendsIntoSubFoldersButNotDotFolders) {
  const std::vector<std::string> expected = {"NOTES.TXT", "notes.txt", "sub/deeper/deep.TXT",
                                             "sub/inner.txt"};
  EXPECT_EQ(List("*.txt", 1), expected);
  // Two folders: "sub" and "sub/deeper". The ".hidden" folder is not counted.
  EXPECT_EQ(folders_, 2);
  EXPECT_EQ(list_.GetEmptyFileCount(), 1);
}

TEST_F(WildcardFileListTree, SymbolicLinkLoopIsNotFollowed) {
  // The folder link points back at the root, so following it would list every file again. The file
  // link is expected as an ordinary match.
  fs::create_directory_symlink(root_, root_ / "sub" / "loop");
  fs::create_symlink(root_ / "notes.txt", root_ / "link.txt");
  const std::vector<std::string> expected = {"NOTES.TXT", "link.txt", "notes.txt",
                                             "sub/deeper/deep.TXT", "sub/inner.txt"};
  EXPECT_EQ(List("*.txt", 1), expected);
}

TEST_F(WildcardFileListTree, FetchesByIndexAndStartsAfreshEachOutermostCall) {
  List("*.txt", 0);
  int folderCount = 0;
  TextString out;
  // An empty spec with index 1 fetches the first name from the previous listing. Index 2 is past
  // its two files, so the output is empty.
  list_.ListMatchingFiles(TextString(""), 0, 1, folderCount, out);
  EXPECT_FALSE(out.IsEmpty());
  list_.ListMatchingFiles(TextString(""), 0, 2, folderCount, out);
  EXPECT_TRUE(out.IsEmpty());
  // A new outermost call drops the old results: no empty file matches "*.doc", so the empty count
  // falls back to 0.
  EXPECT_EQ(List("*.doc", 0), std::vector<std::string>{"other.doc"});
  EXPECT_EQ(list_.GetEmptyFileCount(), 0);
}

TEST_F(WildcardFileListTree, ShortNameTakesTheNamedFile) {
  Write("REPORT~1.TXT", "r");
  EXPECT_EQ(List("report~1.txt", 0), std::vector<std::string>{"REPORT~1.TXT"});
}

// A name that a file bears as given names that file, whatever characters it holds; only a
// name no file bears is a pattern (case ignored). Sub-folders are searched for the same name.
TEST_F(WildcardFileListTree, NameThatAFileBearsIsThatFileNotAPattern) {
  // These names hold pattern characters, so each one is both a real file and a possible pattern.
  for (const char* name : {"a[1].txt", "a?b.txt", "a%c.txt", "abc.txt", "a*b.txt", "axxb.txt",
                           "it's \"quoted\".txt", "sub/notes.txt"})
    Write(name, "x");
  struct Case {
    const char* spec;
    int subFolders;
    std::vector<std::string> files;
  };
  // "Notes.Txt" names no file exactly, so it acts as a pattern and matches both spellings.
  // "inner.txt" is found only by searching sub-folders.
  const Case kCases[] = {
      {"notes.txt", 0, {"notes.txt"}},
      {"notes.txt", 1, {"notes.txt", "sub/notes.txt"}},
      {"a[1].txt", 0, {"a[1].txt"}},
      {"a?b.txt", 0, {"a?b.txt"}},
      {"a%c.txt", 0, {"a%c.txt"}},
      {"a*b.txt", 0, {"a*b.txt"}},
      {"it's \"quoted\".txt", 0, {"it's \"quoted\".txt"}},
      // No file bears these names: they are patterns.
      {"Notes.Txt", 0, {"NOTES.TXT", "notes.txt"}},
      {"%bc.txt", 0, {"abc.txt"}},
      {"a*x*b.txt", 0, {"axxb.txt"}},
      {"inner.txt", 1, {"sub/inner.txt"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.spec << " sub-folders " << c.subFolders);
    EXPECT_EQ(List(c.spec, c.subFolders), c.files);
  }
}

TEST_F(WildcardFileListTree, MissingFolderGivesNothing) {
  // A spec whose folder does not exist gives no files and no empty files. Nothing is thrown.
  EXPECT_TRUE(List("nowhere/*.txt", 1).empty());
  EXPECT_EQ(list_.GetEmptyFileCount(), 0);
}
