#include "platform/TemporaryFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RunFiles.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The first attempt draws "planted", every later one "fresh": a test knows the exact name.
std::string PlantedThenFresh(int attempt) { return attempt == 0 ? "planted" : "fresh"; }

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace

// Whatever stands at the exact name a temporary file is drawn under (a file of someone's, a
// link to a file of the user's, a dangling link) is passed over, never opened:
// the temporary file is made new under the next name, and what was planted stays as it was.
TEST(TemporaryFiles, ExclusiveCreationPassesOverWhateverStandsAtTheName) {
  TempFolder dir("tmpfiles");
  const std::string target = dir.File("doc.rtf");
  const std::string planted = dir.File(".kelvane-planted");
  const std::string victim = dir.File("victim.txt");
  const std::string victimText = "a file of the user's\n";
  enum class Plant { kFile, kLinkToAFile, kDanglingLink };
  for (const Plant plant : {Plant::kFile, Plant::kLinkToAFile, Plant::kDanglingLink}) {
    SCOPED_TRACE(static_cast<int>(plant));
    fs::remove(planted);
    fs::remove(victim);
    if (plant == Plant::kFile)
      WriteBytes(planted, victimText);
    if (plant == Plant::kLinkToAFile)
      WriteBytes(victim, victimText);
    if (plant != Plant::kFile)
      fs::create_symlink(victim, planted);

    std::string temporary;
    std::FILE* file = CreateTemporaryFileFor(target.c_str(), temporary, PlantedThenFresh);
    ASSERT_NE(file, nullptr) << std::strerror(errno);
    EXPECT_EQ(std::fputs("new text\n", file) >= 0 && std::fclose(file) == 0, true);
    EXPECT_EQ(temporary, dir.File(".kelvane-fresh"));
    if (plant == Plant::kFile) {
      EXPECT_EQ(ReadBytes(planted), victimText);
    } else {
      EXPECT_TRUE(fs::is_symlink(planted));
    }
    if (plant == Plant::kLinkToAFile) {
      EXPECT_EQ(ReadBytes(victim), victimText);
    }
    if (plant == Plant::kDanglingLink) {
      EXPECT_FALSE(fs::exists(victim)) << "created through the link";
    }
    DiscardTemporaryFile(temporary.c_str());
  }
  // Creating new, and never through a link of the name: with the exclusive flag a link is a
  // name taken already, so no run of the code above can tell the second flag is missing.
  EXPECT_NE(TemporaryFileOpenFlags() & O_EXCL, 0);
  EXPECT_NE(TemporaryFileOpenFlags() & O_NOFOLLOW, 0);
  EXPECT_NE(TemporaryFileOpenFlags() & O_CREAT, 0);
}

// A new file takes its name in one step: a symbolic link of that name is replaced, not
// followed (the file it led to stays as it was), and the new file keeps the read and write
// permissions of the file it replaces but never its execute, set-user-id, set-group-id or
// sticky bits.
TEST(TemporaryFiles, ReplacementReplacesALinkAndCarriesNoSetIdBits) {
  TempFolder dir("tmpfiles");
  const std::string target = dir.File("doc.rtf");
  const std::string victim = dir.File("victim.txt");
  const std::string victimText = "a file of the user's\n";
  const struct {
    const char* what;
    bool link;
    mode_t earlierMode;  // of the file at the name (no link)
    mode_t expected;
  } kCases[] = {
      {"a link to another file", true, 0, 0},
      {"a file with every special bit", false, 07755, 0644},
      {"a set-user-id file", false, 04700, 0600},
      {"a program", false, 0755, 0644},
      {"a read-only group file", false, 0640, 0640},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(target);
    WriteBytes(victim, victimText);
    if (c.link) {
      fs::create_symlink(victim, target);
    } else {
      WriteBytes(target, "earlier\n");
      ASSERT_EQ(chmod(target.c_str(), c.earlierMode), 0);
    }
    std::string temporary;
    std::FILE* file = CreateTemporaryFileFor(target.c_str(), temporary);
    ASSERT_NE(file, nullptr);
    EXPECT_GE(std::fputs("new\n", file), 0);
    ASSERT_TRUE(SetFinalMode(file, target.c_str()));
    ASSERT_EQ(std::fclose(file), 0);
    ASSERT_TRUE(ReplaceWithFile(temporary.c_str(), target.c_str()));
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadBytes(target), "new\n");
    EXPECT_EQ(ReadBytes(victim), victimText);
    EXPECT_EQ(ModeOf(target) & 07000, 0u);
    if (!c.link) {
      EXPECT_EQ(ModeOf(target) & 07777, c.expected);
    }
  }
}

// The files of a batch keep their names unknown to a reader until the batch puts them in
// place, together; a batch given up leaves the earlier files and nothing else.
TEST(TemporaryFiles, ABatchPutsItsFilesInPlaceTogetherOrNotAtAll) {
  TempFolder dir("tmpfiles");
  const std::vector<std::string> names = {"doc.lis1", "doc.rtf", "doc.lis"};
  for (const bool putInPlace : {false, true}) {
    SCOPED_TRACE(putInPlace ? "put in place" : "given up");
    for (const std::string& name : names)
      WriteBytes(dir.File(name), "earlier\n");
    {
      ReplacementBatch batch;
      for (const std::string& name : names) {
        std::string temporary;
        std::FILE* file = CreateTemporaryFileFor(dir.File(name).c_str(), temporary);
        ASSERT_NE(file, nullptr);
        EXPECT_GE(std::fputs(("new " + name + "\n").c_str(), file), 0);
        ASSERT_EQ(std::fclose(file), 0);
        ASSERT_TRUE(batch.Hold(temporary, dir.File(name)));
        for (const std::string& each : names)
          EXPECT_EQ(ReadBytes(dir.File(each)), "earlier\n") << each;
      }
      EXPECT_EQ(FolderNames(dir.path).size(), 2 * names.size());
      if (putInPlace) {
        for (const ReplacementBatch::Outcome& outcome : batch.PutInPlace())
          EXPECT_EQ(outcome.error, 0) << outcome.target;
      }
    }
    for (const std::string& name : names)
      EXPECT_EQ(ReadBytes(dir.File(name)), putInPlace ? "new " + name + "\n" : "earlier\n");
    EXPECT_EQ(FolderNames(dir.path).size(), names.size());
  }
}

// The new content is the user's alone while it is written (0600), and it is given its
// permissions through its descriptor once complete, never by name: a link that someone who
// may write the folder puts under the temporary name during the run leaves the file it leads
// to as it was. The moved temporary file gets the earlier file's permissions; a file new to
// its name gets those of a new file of the process.
TEST(TemporaryFiles, ModeIsGivenOnTheDescriptorNeverByName) {
  TempFolder dir("tmpfiles");
  const std::string target = dir.File("doc.rtf");
  const std::string temporaryName = dir.File(".kelvane-planted");
  const std::string moved = dir.File("moved-away");
  const std::string victim = dir.File("victim.txt");
  const mode_t savedMask = umask(027);
  const struct {
    const char* what;
    bool earlier;  // an earlier file of mode 0644 at target
    bool swapped;  // the temporary file is moved away and a link put under its name
    mode_t expected;  // of the file written
  } kCases[] = {
      {"over an earlier file", true, false, 0644},
      {"a new file", false, false, 0640},
      {"swapped for a link", true, true, 0644},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (const std::string& path : {target, temporaryName, moved, victim})
      fs::remove(path);
    WriteBytes(victim, "a private file\n");
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    if (c.earlier) {
      WriteBytes(target, "earlier\n");
      ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    }
    std::string temporary;
    std::FILE* file = CreateTemporaryFileFor(target.c_str(), temporary, PlantedThenFresh);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(temporary, temporaryName);
    EXPECT_EQ(ModeOf(temporary) & 07777, 0600u) << "readable by others while written";
    EXPECT_GE(std::fputs("new\n", file), 0);
    if (c.swapped) {
      ASSERT_EQ(rename(temporary.c_str(), moved.c_str()), 0);
      ASSERT_EQ(symlink(victim.c_str(), temporary.c_str()), 0);
    }
    ASSERT_TRUE(SetFinalMode(file, target.c_str()));
    ASSERT_EQ(std::fclose(file), 0);
    EXPECT_EQ(ModeOf(victim) & 07777, 0600u);
    EXPECT_EQ(ModeOf(c.swapped ? moved : temporary) & 07777, c.expected);
    if (!c.swapped) {
      ASSERT_TRUE(ReplaceWithFile(temporary.c_str(), target.c_str()));
      EXPECT_EQ(ModeOf(target) & 07777, c.expected);
      EXPECT_EQ(ReadBytes(target), "new\n");
    } else {
      DiscardTemporaryFile(temporary.c_str());
    }
  }
  umask(savedMask);
}

// A batch keeps the earlier set of files whole when its conversion failed: after a file of
// it could not be written (MarkFailed), after a second file for one of its names (the first
// is kept, the second refused), and when one of its names cannot take a file (a folder stands
// there now): nothing is put in place, nothing is left behind, and only that name is reported.
TEST(TemporaryFiles, AFailedBatchReplacesNothing) {
  TempFolder dir("tmpfiles");
  const std::vector<std::string> names = {"doc.lis1", "doc.rtf", "doc.lis"};
  enum class Failure { kMarked, kSameNameTwice, kFolderAtAName };
  for (const Failure failure : {Failure::kMarked, Failure::kSameNameTwice, Failure::kFolderAtAName}) {
    SCOPED_TRACE(static_cast<int>(failure));
    fs::remove_all(dir.File("doc.lis"));
    for (const std::string& name : names)
      WriteBytes(dir.File(name), "earlier\n");
    ReplacementBatch batch;
    auto hold = [&](const std::string& name) {
      std::string temporary;
      std::FILE* file = CreateTemporaryFileFor(dir.File(name).c_str(), temporary);
      EXPECT_NE(file, nullptr);
      if (file == nullptr)
        return false;
      EXPECT_GE(std::fputs("new\n", file), 0);
      EXPECT_EQ(std::fclose(file), 0);
      return batch.Hold(temporary, dir.File(name));
    };
    for (const std::string& name : names)
      EXPECT_TRUE(hold(name));
    std::vector<std::string> reported;
    if (failure == Failure::kMarked)
      batch.MarkFailed();
    if (failure == Failure::kSameNameTwice) {
      EXPECT_FALSE(hold("doc.rtf"));
      EXPECT_TRUE(batch.HasFailed());
    }
    if (failure == Failure::kFolderAtAName) {
      fs::remove(dir.File("doc.lis"));
      fs::create_directory(dir.File("doc.lis"));
      reported = {dir.File("doc.lis")};
    }
    std::vector<std::string> outcomes;
    for (const ReplacementBatch::Outcome& outcome : batch.PutInPlace()) {
      outcomes.push_back(outcome.target);
      EXPECT_NE(outcome.error, 0);
    }
    EXPECT_EQ(outcomes, reported);
    EXPECT_FALSE(batch.HasFailed());
    EXPECT_EQ(ReadBytes(dir.File("doc.lis1")), "earlier\n");
    EXPECT_EQ(ReadBytes(dir.File("doc.rtf")), "earlier\n");
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"doc.lis", "doc.lis1", "doc.rtf"}));
  }
}

// A file that someone else planted under the name (in a folder shared with others) gives the
// new file nothing: it gets the mode of a new file of the process, not the planter's 0666.
TEST(TemporaryFiles, ModeIsNeverTakenFromSomeoneElsesFile) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away makes someone else's file";
  TempFolder dir("tmpfiles");
  const std::string target = dir.File("doc.rtf");
  const mode_t savedMask = umask(022);
  const struct {
    const char* what;
    uid_t owner;
    mode_t expected;
  } kCases[] = {
      {"someone else's", 12345, 0644},
      {"the process's own", 0, 0666},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteBytes(target, "planted\n");
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(chown(target.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    std::string temporary;
    std::FILE* file = CreateTemporaryFileFor(target.c_str(), temporary);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(SetFinalMode(file, target.c_str()));
    ASSERT_EQ(std::fclose(file), 0);
    ASSERT_TRUE(ReplaceWithFile(temporary.c_str(), target.c_str()));
    EXPECT_EQ(ModeOf(target) & 07777, c.expected);
  }
  umask(savedMask);
}

namespace {

// The folder a test swaps for a link while a file is being made in it, and where it moves it.
struct SwappedFolder {
  std::string folder;
  std::string movedTo;
  std::string linkTo;
};
SwappedFolder gSwap;

// The letters of a temporary name, drawn once the folder is open: the folder is swapped for a
// link first, as someone who may write its parent could do at that moment.
std::string SwapFolderThenName(int attempt) {
  if (attempt == 0) {
    fs::rename(gSwap.folder, gSwap.movedTo);
    fs::create_directory_symlink(gSwap.linkTo, gSwap.folder);
  }
  return "swapped" + std::to_string(attempt);
}

}  // namespace

// The folder of a new file is opened once and the file made, given its mode and renamed
// through that descriptor: a folder swapped for a link to another folder after it was opened
// sends nothing there. The file and the earlier one are in the folder first opened.
TEST(TemporaryFiles, AFolderSwappedForALinkSendsNothingElsewhere) {
  TempFolder dir("tmpfiles");
  gSwap = {dir.File("out/sub"), dir.File("out/moved"), dir.File("elsewhere")};
  fs::create_directories(gSwap.folder);
  fs::create_directories(gSwap.linkTo);
  const std::string target = gSwap.folder + "/doc.rtf";
  WriteBytes(target, "earlier\n");
  std::string temporary;
  std::FILE* file = CreateTemporaryFileFor(target.c_str(), temporary, SwapFolderThenName);
  ASSERT_NE(file, nullptr) << std::strerror(errno);
  EXPECT_GE(std::fputs("new\n", file), 0);
  ASSERT_TRUE(SetFinalMode(file, target.c_str()));
  ASSERT_EQ(std::fclose(file), 0);
  ASSERT_TRUE(ReplaceWithFile(temporary.c_str(), target.c_str()));
  EXPECT_EQ(FolderNames(gSwap.linkTo), std::vector<std::string>{});
  EXPECT_EQ(ReadBytes(gSwap.movedTo + "/doc.rtf"), "new\n");
  EXPECT_EQ(FolderNames(gSwap.movedTo), std::vector<std::string>{"doc.rtf"});
}

// A rename of a batch that fails after others were made gives those their earlier files back,
// and a name that cannot take a file is found before any rename: the earlier set stays whole
// and only the failing name is reported. Cases: the temporary file of the last name removed
// by someone who may write the folder; a name longer than the folder takes.
TEST(TemporaryFiles, ABatchThatCannotPutEveryFileInPlaceUndoesItsRenames) {
  TempFolder dir("tmpfiles");
  const std::string longName = std::string(251, 'd') + ".lis1";
  enum class Failure { kTemporaryGone, kNameTooLong };
  for (const Failure failure : {Failure::kTemporaryGone, Failure::kNameTooLong}) {
    SCOPED_TRACE(static_cast<int>(failure));
    fs::remove_all(dir.path);
    fs::create_directories(dir.path);
    const std::vector<std::string> names = {
        "doc.rtf", "doc.lis", failure == Failure::kNameTooLong ? longName : "doc.stats"};
    // The first name is new, the others have earlier files.
    for (std::size_t i = 1; i + 1 < names.size(); ++i)
      WriteBytes(dir.File(names[i]), "earlier\n");
    if (failure == Failure::kTemporaryGone)
      WriteBytes(dir.File(names.back()), "earlier\n");
    const std::vector<std::string> before = FolderNames(dir.path);
    ReplacementBatch batch;
    std::string last;
    for (const std::string& name : names) {
      std::FILE* file = CreateTemporaryFileFor(dir.File(name).c_str(), last);
      ASSERT_NE(file, nullptr);
      EXPECT_GE(std::fputs("new\n", file), 0);
      ASSERT_EQ(std::fclose(file), 0);
      ASSERT_TRUE(batch.Hold(last, dir.File(name)));
    }
    if (failure == Failure::kTemporaryGone) {
      ASSERT_EQ(unlink(last.c_str()), 0);
    }
    std::vector<std::string> reported;
    for (const ReplacementBatch::Outcome& outcome : batch.PutInPlace()) {
      if (outcome.error != 0)
        reported.push_back(outcome.target);
    }
    EXPECT_EQ(reported, std::vector<std::string>{dir.File(names.back())});
    EXPECT_EQ(FolderNames(dir.path), before);
    for (const std::string& name : before)
      EXPECT_EQ(ReadBytes(dir.File(name)), "earlier\n") << name;
  }
}

// The temporary files of the programs are known by their form, so that a wildcard passes
// over the one a killed run left; a document of a similar name is not one.
TEST(TemporaryFiles, TemporaryNamesAreKnownByTheirForm) {
  const struct {
    const char* name;
    bool temporary;
  } kCases[] = {
      {".kelvane-a1b2c3d4", true},  {".kelvane-00000000", true},
      {".kelvane-a1b2c3d", false},  {".kelvane-a1b2c3d45", false},
      {".kelvane-A1B2C3D4", false}, {"kelvane-a1b2c3d4", false},
      {".kelvane-a1b2c3d.", false}, {".plan", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
  // What the programs make has that form.
  TempFolder dir("tmpfiles");
  std::string temporary;
  std::FILE* file = CreateTemporaryFileFor(dir.File("doc.rtf").c_str(), temporary);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(IsTemporaryFileName(fs::path(temporary).filename().string())) << temporary;
  DiscardTemporaryFile(temporary.c_str());
}

// A file read is known by every name that leads to it (another spelling, a symbolic link, a
// hard link); a file written is known by its own name only: a link there is replaced.
TEST(RunFiles, KnowsAFileReadByEveryNameThatLeadsToIt) {
  TempFolder dir("runfiles");
  const std::string input = dir.File("doc.txt");
  WriteBytes(input, "text\n");
  fs::create_symlink(input, dir.File("link.rtf"));
  fs::create_hard_link(input, dir.File("hard.rtf"));
  WriteBytes(dir.File("other.rtf"), "other\n");
  RunFiles run;
  ASSERT_EQ(ActiveRunFiles(), &run);
  {
    RunFiles inner;
    EXPECT_EQ(ActiveRunFiles(), &run) << "a second record is inactive";
  }
  run.NoteRead(input.c_str());
  for (const char* name : {"doc.txt", "./doc.txt", "link.rtf", "hard.rtf"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    ASSERT_NE(run.ReadFileAt(path.c_str()), nullptr);
    EXPECT_EQ(*run.ReadFileAt(path.c_str()), input);
  }
  EXPECT_EQ(run.ReadFileAt(dir.File("other.rtf").c_str()), nullptr);
  EXPECT_EQ(run.ReadFileAt(dir.File("missing.rtf").c_str()), nullptr);

  run.NoteWritten(dir.File("other.rtf").c_str(), "x/other.txt");
  ASSERT_NE(run.WrittenFileAt(dir.File("other.rtf").c_str()), nullptr);
  EXPECT_EQ(*run.WrittenFileAt(dir.File("other.rtf").c_str()), "x/other.txt");
  fs::create_symlink(dir.File("other.rtf"), dir.File("to-other.rtf"));
  EXPECT_EQ(run.WrittenFileAt(dir.File("to-other.rtf").c_str()), nullptr);
}

namespace {

// What the seam of the batch below does once the first file took its name: the temporary
// file of the second is removed (its rename fails) and the first file's name moved away (the
// swap that would give the first name its earlier file back fails too), as someone who may
// write the folder could do at that moment.
struct UndoneBatch {
  std::string secondTemporary;
  std::string firstTarget;
  std::string movedTo;
};
UndoneBatch gUndone;

void BreakRenameAndItsUndo(std::size_t placed) {
  if (placed != 1)
    return;
  fs::remove(gUndone.secondTemporary);
  fs::rename(gUndone.firstTarget, gUndone.movedTo);
}

}  // namespace

// When a rename of a batch fails and the earlier file of a name placed before it cannot be
// given back either, that earlier file is kept under its temporary name, never removed, and
// the outcome names both.
TEST(TemporaryFiles, AnEarlierFileThatCannotBeGivenBackIsKeptUnderItsTemporaryName) {
  TempFolder dir("tmpfiles");
  const std::vector<std::string> names = {"doc.rtf", "doc.lis"};
  for (const std::string& name : names)
    WriteBytes(dir.File(name), "earlier " + name + "\n");
  ReplacementBatch batch;
  std::vector<std::string> temporaries;
  for (const std::string& name : names) {
    std::string temporary;
    std::FILE* file = CreateTemporaryFileFor(dir.File(name).c_str(), temporary);
    ASSERT_NE(file, nullptr);
    EXPECT_GE(std::fputs("new\n", file), 0);
    ASSERT_EQ(std::fclose(file), 0);
    ASSERT_TRUE(batch.Hold(temporary, dir.File(name)));
    temporaries.push_back(temporary);
  }
  gUndone = {temporaries[1], dir.File("doc.rtf"), dir.File("moved.rtf")};
  const std::vector<ReplacementBatch::Outcome> outcomes = batch.PutInPlace(BreakRenameAndItsUndo);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].target, dir.File("doc.lis"));
  EXPECT_NE(outcomes[0].error, 0);
  EXPECT_EQ(outcomes[1].target, dir.File("doc.rtf"));
  EXPECT_NE(outcomes[1].error, 0);
  EXPECT_EQ(outcomes[1].keptAs, temporaries[0]);
  EXPECT_EQ(ReadBytes(temporaries[0]), "earlier doc.rtf\n");
  EXPECT_EQ(ReadBytes(dir.File("doc.lis")), "earlier doc.lis\n");
  EXPECT_EQ(ReadBytes(dir.File("moved.rtf")), "new\n");
}

// A target whose name, or the name of its temporary file, is longer than the system takes
// is refused before anything is made: no temporary file is left that could not be named to
// be removed.
TEST(TemporaryFiles, ANameLongerThanTheSystemTakesMakesNoFile) {
  TempFolder dir("tmpfiles");
  std::string folder = dir.path.string();
  while (folder.size() + 210 < PATH_MAX)
    folder += "/" + std::string(200, 'd');
  ASSERT_TRUE(MakeFolderPath(folder.c_str()));
  const std::string fits = folder + "/a.rtf";
  const struct {
    std::string target;
    bool made;
  } kCases[] = {
      {fits, true},
      {folder + "/" + std::string(PATH_MAX - folder.size(), 'x'), false},
      {folder + "/" + std::string(PATH_MAX - folder.size() - 10, 'x') + "/a.rtf", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.target.size());
    std::string temporary;
    std::FILE* file = CreateTemporaryFileFor(c.target.c_str(), temporary);
    const int error = errno;
    EXPECT_EQ(file != nullptr, c.made);
    if (file != nullptr) {
      EXPECT_EQ(std::fclose(file), 0);
      DiscardTemporaryFile(temporary.c_str());
    } else {
      EXPECT_EQ(error, ENAMETOOLONG);
    }
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{});
  }
}
