/*
 * Tests how DeriveAuxFileNames turns one input path, an input pattern and an output pattern into
 * the input and output folders, the output base name and extension, and the list and statistics
 * file names. Each test writes command settings through the fixture, calls Derive, and reads the
 * fields of names. The last test calls MakeAuxFileNames instead, which also creates the output
 * folders on disk.
 */
#include "engine/AuxFileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Context.h"
#include "policy/FileControl.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The names of one input under the naming settings a test gives.
class AuxFileNamesTest : public ::testing::Test {
 protected:
  // fc is attached to ctx before any test body runs, since Derive passes both to
  // DeriveAuxFileNames.
  void SetUp() override { fc.AttachContext(&ctx); }
  void Derive(const char* input, const char* inputPattern = "", const char* outputPattern = "") {
    DeriveAuxFileNames(input, inputPattern, outputPattern, fc, ctx, names);
  }

  // The ".rtf" default extension the tests expect comes with kOutputRtf.
  Context ctx{2, kOutputRtf};
  FileControl fc;
  // commands is a reference into ctx, so a setting a test writes is the one Derive reads; settings
  // also carry over between loop iterations, so each loop rewrites every field it varies.
  CommandSettings& commands = ctx.Commands;
  // Each Derive refills every field: the last list case expects empty names right after earlier
  // cases filled them.
  AuxFileNames names;
};

}  // namespace

// With no settings, the output sits in the input's folder under the input's bare name, and no list
// or statistics names are made.
TEST_F(AuxFileNamesTest, OutputBesideTheInputWithTheDefaultExtension) {
  Derive("/data/in/report.txt");
  EXPECT_STREQ(names.inputFolder.GetText(), "/data/in/");
  EXPECT_STREQ(names.outputFolder.GetText(), "/data/in/");
  EXPECT_STREQ(names.outputBaseName.GetText(), "report");
  EXPECT_STREQ(names.outputExtension.GetText(), ".rtf");
  EXPECT_TRUE(names.analysisListName.IsEmpty());
  EXPECT_TRUE(names.outputListName.IsEmpty());
  EXPECT_TRUE(names.statisticsName.IsEmpty());
}

// An input named "in.asc" in any case gives "out", even over a base-name setting, while "ins.asc"
// does not. An output pattern's base of "*" keeps the current base and any other base replaces it.
// The specification's extension is used unless it is ".*".
TEST_F(AuxFileNamesTest, BaseNameAndExtension) {
  const struct {
    const char* input;
    const char* baseSetting;     // the output base-name setting
    const char* specification;   // the output specification
    const char* outputPattern;
    const char* base;
    const char* extension;
  } kCases[] = {
      {"in.asc", "", "", "", "out", ".rtf"},
      {"IN.ASC", "report", "", "", "out", ".rtf"},
      {"/d/in.asc", "", "", "", "in", ".rtf"},  // only the bare name
      {"ins.asc", "", "", "", "ins", ".rtf"},
      {"a.txt", "*", "", "", "a", ".rtf"},
      {"a.txt", "report", "", "", "report", ".rtf"},
      {"a.txt", "", "/o/x.doc", "", "a", ".doc"},
      {"a.txt", "", "/o/x.*", "", "a", ".rtf"},          // ".*" leaves the default
      {"a.txt", "", "/o/x.*", "/o/*.wri", "a", ".wri"},  // ... or the pattern's
      {"a.txt", "report", "", "/o/*.rtf", "report", ".rtf"},  // "*" keeps the base
      {"a.txt", "report", "", "/o/final.rtf", "final", ".rtf"},
      {"a.txt", "", "/o/x.doc", "/o/y.*", "y", ".doc"},
      // A name whose only dot leads it is all base name; a later dot still starts the
      // extension.
      {".plan", "", "", "", ".plan", ".rtf"},
      {"/d/.kelvane-x", "", "", "", ".kelvane-x", ".rtf"},
      {".plan.txt", "", "", "", ".plan", ".rtf"},
  };
  // Both settings are rewritten in every case, so nothing leaks from the case before.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.input << " " << c.baseSetting << " "
                                    << c.specification << " " << c.outputPattern);
    commands.outputBaseName = c.baseSetting;
    commands.outputSpec = c.specification;
    Derive(c.input, "", c.outputPattern);
    EXPECT_STREQ(names.outputBaseName.GetText(), c.base);
    EXPECT_STREQ(names.outputExtension.GetText(), c.extension);
  }
}

// The analysis list is ".lis1", or ".ls1" with short names, and the output list is ".lis" either
// way. Statistics come only with listAndStatistics or the diagnostics policy, named ".stats" or
// ".sts". These names follow the input's base "in", not the output's "out", and all of them sit in
// the output folder.
TEST_F(AuxFileNamesTest, ListAndStatisticsNamesFollowTheInput) {
  const struct {
    int listFiles, listAndStatistics, diagnostics, shortNames;
    const char* list1;
    const char* list2;
    const char* statistics;
  } kCases[] = {
      {1, 0, 0, 0, "/o/in.lis1", "/o/in.lis", ""},
      {0, 1, 0, 0, "/o/in.lis1", "/o/in.lis", "/o/in.stats"},
      {0, 0, 1, 0, "/o/in.lis1", "/o/in.lis", "/o/in.stats"},
      {0, 1, 0, 1, "/o/in.ls1", "/o/in.lis", "/o/in.sts"},
      {1, 0, 0, 1, "/o/in.ls1", "/o/in.lis", ""},
      {0, 0, 0, 1, "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.listFiles << c.listAndStatistics << c.diagnostics
                                    << c.shortNames);
    commands.listFiles = c.listFiles;
    commands.listAndStatisticsFiles = c.listAndStatistics;
    commands.dosNames = c.shortNames;
    // The diagnostics policy acts as listAndStatisticsFiles does, as the third case shows.
    fc.Bool(PolicyId::GenerateDiagnosticsFiles).value = c.diagnostics;
    commands.outputFolder = "/o/";
    Derive("in.asc");  // the output is "out"; the diagnostics stay named after the input
    EXPECT_STREQ(names.outputBaseName.GetText(), "out");
    EXPECT_STREQ(names.analysisListName.GetText(), c.list1);
    EXPECT_STREQ(names.outputListName.GetText(), c.list2);
    EXPECT_STREQ(names.statisticsName.GetText(), c.statistics);
  }
}

TEST_F(AuxFileNamesTest, OutputFolder) {
  const struct {
    const char* input;
    const char* inputPattern;
    int tree;
    const char* folderSetting;
    int useAlternative;
    const char* outputPattern;
    const char* folder;
    const char* listFolder;  // the pattern's folder is not the list files'
  } kCases[] = {
      {"/in/a/x.txt", "/in/*.txt", 0, "", 0, "", "/in/a/", "/in/a/"},
      {"/in/a/x.txt", "/in/*.txt", 0, "/out/", 0, "", "/out/", "/out/"},
      {"/in/a/x.txt", "/in/*.txt", 0, "/out/", 1, "", "/alt/", "/alt/"},
      {"/in/a/x.txt", "/in/*.txt", 0, "/out/", 0, "/pat/*.rtf", "/pat/", "/out/"},
      {"/in/a/x.txt", "/in/*.txt", 0, "/out/", 0, "*/*.rtf", "/out/", "/out/"},
      // The sub-folder below the input pattern's folder is kept.
      {"/in/a/b/x.txt", "/in/*.txt", 1, "/out/", 0, "", "/out/a/b/", "/out/a/b/"},
      {"/in/a/b/x.txt", "\"/in/\"*.txt", 1, "/out/", 0, "", "/out/a/b/", "/out/a/b/"},
      {"/in/a/b/x.txt", "/in/*.txt", 1, "", 0, "", "/in/a/b/", "/in/a/b/"},
      {"/in/a/b/x.txt", "/in/*.txt", 1, "/out/", 1, "", "/alt/a/b/", "/alt/a/b/"},
      {"/in/a/b/x.txt", "/in/*.txt", 1, "/out/", 0, "/out/*.rtf", "/out/a/b/", "/out/a/b/"},
      {"in/a/x.txt", "*.txt", 1, "out/", 0, "", "out/in/a/", "out/in/a/"},
      // A list of quoted names has its folder before the first quote; a file outside the
      // pattern's folder keeps no sub-folder.
      {"/in/a/x.txt", "/in/\"a/x.txt\" \"b/y.txt\"", 1, "/out/", 0, "", "/out/a/", "/out/a/"},
      {"/in/x.txt", "/in/\"/x.txt\" \"/y.txt\"", 1, "/out/", 0, "", "/out/", "/out/"},
      {"/else/x.txt", "/in/*.txt", 1, "/out/", 0, "", "/out/", "/out/"},
      // A backslash is a character of a name on this system: a folder whose name holds one
      // is one folder.
      {"/in/a\\b/x.txt", "/in/*.txt", 1, "/out/", 0, "", "/out/a\\b/", "/out/a\\b/"},
      {"/in/a\\b/x.txt", "/in/*.txt", 0, "", 0, "", "/in/a\\b/", "/in/a\\b/"},
  };
  // Set once for every case; it takes effect only where useAlternative is 1.
  commands.alternativeOutputFolder = "/alt/";
  commands.listFiles = 1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.input << " " << c.inputPattern << " tree " << c.tree
                                    << " " << c.folderSetting << " " << c.useAlternative << " "
                                    << c.outputPattern);
    commands.treeMatchesInput = c.tree;
    commands.outputFolder = c.folderSetting;
    commands.useAlternativeOutputFolder = c.useAlternative;
    Derive(c.input, c.inputPattern, c.outputPattern);
    EXPECT_STREQ(names.outputFolder.GetText(), c.folder);
    EXPECT_STREQ(names.outputBaseName.GetText(), "x");
    // The list name is checked as a whole path, list folder plus "x.lis", which exists only
    // because listFiles is set above.
    EXPECT_EQ(std::string(names.outputListName.GetText()), std::string(c.listFolder) + "x.lis");
  }
}

// A file named with a backslash keeps it in its base name, and its outputs beside it.
TEST_F(AuxFileNamesTest, ABackslashIsACharacterOfTheName) {
  // listFiles must be set, or outputListName would stay empty.
  commands.listFiles = 1;
  Derive("/in/a\\b.txt");
  EXPECT_STREQ(names.outputFolder.GetText(), "/in/");
  EXPECT_STREQ(names.outputBaseName.GetText(), "a\\b");
  EXPECT_STREQ(names.outputListName.GetText(), "/in/a\\b.lis");
}

// Unlike Derive, MakeAuxFileNames creates the output tree, here "out/a/b" mirroring the input
// below the pattern's folder.
TEST_F(AuxFileNamesTest, MakingTheNamesCreatesTheOutputTree) {
  const fs::path root = TempPath("aux", "tree");
  fs::create_directories(root / "in" / "a" / "b");
  const std::string input = (root / "in" / "a" / "b" / "x.txt").string();
  const std::string pattern = (root / "in" / "*.txt").string();
  commands.treeMatchesInput = 1;
  commands.listFiles = 1;
  // Folder settings end in "/", as the expected names join a file name straight after them.
  commands.outputFolder = ((root / "out").string() + "/").c_str();
  MakeAuxFileNames(input.c_str(), pattern.c_str(), "", fc, ctx, names);
  const fs::path made = root / "out" / "a" / "b";
  EXPECT_EQ(std::string(names.outputFolder.GetText()), made.string() + "/");
  EXPECT_EQ(std::string(names.outputListName.GetText()), (made / "x.lis").string());
  EXPECT_TRUE(fs::is_directory(made));
  // EXPECT failures do not stop the test, so the temporary tree is still removed.
  fs::remove_all(root);
}
