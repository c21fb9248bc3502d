#include "policy/PolicyFileWriter.h"

#include <gtest/gtest.h>

#include "support/TestFiles.h"

#include <cstdio>
#include <string>
#include <algorithm>
#include <vector>

#include "policy/LinkDictionary.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicySection.h"
#include "policy/PolicyTable.h"
#include "policy/StyleSheet.h"
#include "policy/TableAnalysisPolicies.h"
#include "text/StatementFile.h"
#include "text/StringList.h"
#include "text/TextFile.h"

namespace {

// Writes fc into memory; the lines written.
std::vector<std::string> WriteToLines(FileControl& fc, int all) {
  StringList sink;
  TextFile out;
  out.SetSink(&sink);
  EXPECT_TRUE(out.OpenForWrite("memory", 0, 0));
  fc.WritePolicyFile(out, all);
  std::vector<std::string> lines;
  for (int i = 0; i < sink.GetCount(); ++i) lines.emplace_back(sink.GetItem(i)->text.GetText());
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

void Load(FileControl& fc, const char* text) {
  TextString line(text);
  int category = 0;
  ASSERT_EQ(fc.LoadPolicyLine(line, category, 0), 0) << text;
}

std::string Padded(const std::string& key, std::size_t width) {
  std::string out = key;
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// Every value, mark and special setting of a set as lines of text, so that two sets can be
// compared entry by entry.
std::vector<std::string> Describe(const FileControl& fc) {
  std::vector<std::string> out;
  auto describe = [&](const CorePolicy& policy) {
    std::string text = std::string(policy.key.GetText()) + "=";
    if (const auto* scalar = dynamic_cast<const ScalarPolicy*>(&policy)) {
      text += std::to_string(scalar->value);
    } else if (const auto* value = dynamic_cast<const TextValuePolicy*>(&policy)) {
      text += value->value.GetText();
    }
    text += policy.set ? " set" : "";
    out.push_back(text);
  };
  for (const PolicyRow& row : PolicyRows()) describe(fc.Policy(row.id));
  for (int s = 0; s < kPolicySectionCount; ++s) {
    const PolicySection& section = fc.GetPolicyList().GetSectionAt(s);
    for (int i = 0; i < section.GetCount(); ++i) describe(*section.pGetPolicyAt(i));
  }
  out.push_back("rule set " + std::to_string(fc.GetRuleSet()) + " " +
                std::to_string(fc.IsRuleSetSet()));
  const auto& indent = fc.GetIndentPositions();
  std::string positions = "indent " + std::to_string(indent.present) + " " +
                          std::to_string(indent.count) + " " +
                          std::to_string(indent.setExplicitly);
  for (int p : indent.positions) positions += " " + std::to_string(p);
  out.push_back(positions);
  const auto& hanging = fc.GetHangingPositions();
  positions = "hanging " + std::to_string(hanging.count) + " " +
              std::to_string(hanging.setExplicitly);
  for (int p : hanging.positions) positions += " " + std::to_string(p);
  out.push_back(positions);
  const auto& chars = fc.GetDefinitionChars();
  out.push_back("definition " + std::to_string(chars.dashAccepted) +
                std::to_string(chars.dashStrong) + std::to_string(chars.colonAccepted) +
                std::to_string(chars.colonStrong) + std::to_string(chars.setExplicitly));
  for (const StringList* list : {&fc.GetUsenetGroups(), &fc.GetDocumentSections()}) {
    std::string names = "list";
    for (int i = 0; i < list->GetCount(); ++i) names += " " + std::string(list->GetItem(i)->text.GetText());
    out.push_back(names);
  }
  const auto& headings = fc.GetRecognisedHeadings();
  out.push_back("headings " + std::to_string(headings.count) + " " +
                std::to_string(headings.setExplicitly));
  for (int i = 0; i < FileControl::kHeadingLevels; ++i) {
    TextString heading, contents;
    (void)headings.headings[i].Format(i, heading);
    (void)headings.contents[i].Format(i, contents);
    out.push_back(std::string(heading.GetText()) + " | " + contents.GetText());
  }
  const LinkDictionary* dictionary = fc.pGetLinkDictionary();
  for (int i = 0; i < dictionary->GetCount(); ++i) {
    const LinkEntry* entry = dictionary->pGetEntry(i);
    out.push_back("link " + std::string(entry->match.GetText()) + " " + entry->replacement.GetText() +
                  " " + entry->address.GetText());
  }
  return out;
}

void ExpectSame(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "entry " << i;
}

std::string TempPath(const std::string& name) { return ::TempPath("polfile", name); }

// Writes fc to a file and reads it back into a fresh set; in every mode the file reads back
// whole, without a complaint.
void WriteAndReadBack(FileControl& fc, int all, FileControl& back) {
  const std::string path = TempPath("roundtrip.pol");
  {
    TextFile out;
    ASSERT_TRUE(out.OpenForWrite(path.c_str(), 0, 0));
    fc.WritePolicyFile(out, all);
    out.CloseAll();
  }
  StatementFile in;
  ASSERT_TRUE(in.OpenForRead(path.c_str(), 0));
  ::testing::internal::CaptureStderr();
  const int result = back.ReadPolicyFile(in, nullptr, 0);
  const std::string console = ::testing::internal::GetCapturedStderr();
  in.CloseAll();
  std::remove(path.c_str());
  EXPECT_EQ(result, 1) << console;
  EXPECT_TRUE(console.empty()) << console;
}

// ---- Layout ----

TEST(PolicyFileWriter, FreshSetWritesNothingWhenOnlySetIsAsked) {
  FileControl fc;
  EXPECT_TRUE(WriteToLines(fc, 0).empty()) << Joined(WriteToLines(fc, 0));
}

TEST(PolicyFileWriter, OnePolicySetGivesItsSectionAndLine) {
  FileControl fc;
  Load(fc, "Page Width: 72");
  const std::vector<std::string> expected = {
      "", "[General Analysis]", "", Padded("Page Width", 42) + ": 72 "};
  EXPECT_EQ(WriteToLines(fc, 0), expected);
}

TEST(PolicyFileWriter, SpecialLinesPadTheirKeyTo33) {
  struct Case {
    const char* line;
    const char* written;
  };
  const Case cases[] = {
      {"Indent position(s): 0 4 8", "Indent position(s)               : 0 4 8 "},
      {"Indent position(s): none", "Indent position(s)               : (none)"},
      {"Hanging paragraph position(s): 5", "Hanging paragraph position(s)    : 5 "},
      {"Definition Char: '-' (strong)", "Definition Char                  : '-' (strong) "},
      {"Rule set to be used: ZUR", "Rule set to be used              : ZUR"},
      {"Recognised USENET groups: a.b c.d", "Recognised USENET groups         : a.b c.d"},
      {"Include document section(s): none", "Include document section(s)      : (none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FileControl fc;
    Load(fc, c.line);
    const std::vector<std::string> lines = WriteToLines(fc, 0);
    bool found = false;
    for (const std::string& line : lines) found = found || line == c.written;
    EXPECT_TRUE(found) << Joined(lines);
  }
}

TEST(PolicyFileWriter, HeadingsAreWrittenWithTheirCount) {
  FileControl fc;
  Load(fc, "We have 2  recognised headings");
  Load(fc, "Heading level 0 = \"Chapter\" N at indent 0");
  Load(fc, "Heading level 1 = \"\" (N.N) at indent 4");
  Load(fc, "Contents level 1 = \"\" N.N at indent 2");
  const std::vector<std::string> expected = {
      "", "", "[Headings]", "",
      "We have 2  recognised headings",
      "    Heading level 0 = \"Chapter\" N at indent 0",
      "    Heading level 1 = \"\" (N.N) at indent 4",
      "    Contents level 0 = \"\" N at indent -1",
      "    Contents level 1 = \"\" N.N at indent 2",
  };
  EXPECT_EQ(WriteToLines(fc, 0), expected);
}

TEST(PolicyFileWriter, UnexpectedRuleSetWritesHeaderOnlyAndIsReported) {
  Context ctx(2, kOutputRtf);
  FileControl fc;
  fc.AttachContext(&ctx);
  std::vector<std::string> messages;
  ctx.GetLogErrorHandler().SetMessageCallback([&](const char* t) { messages.emplace_back(t); });
  fc.SetRuleSet(3, 1);
  const std::vector<std::string> expected = {"", "[Rule Set]", ""};
  EXPECT_EQ(WriteToLines(fc, 0), expected);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "UNSUPPORTED CASE: Unexpected Rule Set");
}

TEST(PolicyFileWriter, AllWritesTheSectionsInTheirOrder) {
  FileControl fc;
  std::vector<std::string> headers;
  for (const std::string& line : WriteToLines(fc, 1))
    if (!line.empty() && line[0] == '[') headers.push_back(line);
  const std::vector<std::string> expected = {
      "[RTF Help files]", "[Rule Set]", "[Messages]", "[Tagging]", "[General Analysis]",
      "[Bullets]", "[Headings]", "[Pre-formatted text]", "[Config files]", "[Added RTF]",
      "[Composition Units]", "[Hyperlinks]", "[File generation]", "[Contents]",
      "[Preprocessor]", "[Style]", "[Page Formatting]", "[Table generation]",
      "[Link Dictionary]"};
  EXPECT_EQ(headers, expected);
}

TEST(PolicyFileWriter, OnlySetSectionsStayQuietUnlessSomethingIsSet) {
  FileControl fc;
  Load(fc, "Place document in frames: Yes");
  Load(fc, "Document Keywords: alpha beta");
  const std::string all = Joined(WriteToLines(fc, 1));
  EXPECT_NE(all.find("\n\n\n[Frames]\n\n" + Padded("Place document in frames", 42) + ": Yes\n"),
            std::string::npos)
      << all;
  EXPECT_EQ(all.find("Output frame name"), std::string::npos);
  EXPECT_NE(all.find("[Added HTML]"), std::string::npos);
  EXPECT_EQ(all.find("Document Title"), std::string::npos);
  EXPECT_EQ(all.find("[Directory Page]"), std::string::npos);
}

TEST(PolicyFileWriter, NoneForOptionalNumbersAtOrBelowZero) {
  FileControl fc;
  Load(fc, "Split level: 0");
  Load(fc, "Min chapter size: 12");
  const std::string all = Joined(WriteToLines(fc, 0));
  EXPECT_NE(all.find(Padded("Split level", 42) + ": (none)\n"), std::string::npos) << all;
  EXPECT_NE(all.find(Padded("Min chapter size", 42) + ": 12 \n"), std::string::npos) << all;
}

// ---- Round trip ----

// One line for each kind of policy and each special line.
constexpr const char* kRoundTripLines[] = {
    // Int, plain and optional form
    "Page Width: 72",
    "TAB size: 4",
    "Min chapter size: 12",
    "Error reporting level: 7",
    "Input file has page markers: Yes",
    "Page marker size (in lines): 60",
    // Bool
    "Keep it simple: Yes",
    "Create hyperlinks: No",
    // Text, with a colon in the value
    "Document Title: Part 2: the sequel",
    "Input file type: text table",
    "Fragments file: frags.txt",
    // Align, Colour, Font, List
    "Text justification: justified",
    "Text Colour: Red",
    "Background Colour: #123456",
    "Default font: Arial, Bold Italic, 14",
    "Paper size: Letter",
    "HTML version to be targeted: HTML 3.2",
    "Language (for proofing): Swedish",
    // sectioned policies
    "Remove all tags: Yes",
    "Text to replace Unicode characters by in output: ?",
    "Level of header details wanted (0-10): 3",
    "Help title background colour: Navy",
    // special lines
    "Indent position(s): 0 4 8",
    "Hanging paragraph position(s): 6 10",
    "Definition Char: (none)",
    "Definition Char: '-' (strong)",
    "Recognised USENET groups: comp.lang.c alt.test",
    "Include document section(s): intro appendix",
    "Use Preprocessor: No",
    "We have 2  recognised headings",
    "Heading level 0 = \"Chapter\" N at indent 0",
    "Heading level 1 = \"\" (N.N) at indent 4",
    "Contents level 0 = \"\" N at indent 2",
    "Contents level 1 = \"\" N.N at indent 6",
    "Expect Second Word Headings: Yes",
    "Link definition: \"home\" = \"Home page\" + \"http://example.org/\"",
    "Attempt TABLE generation: No",
    "Max length of candidate table lines: 200",
    "Minimum automatic <PRE> size: 5",
    "Use DOS filenames: Yes",
    "DOS filename root: abc",
    "Preserve line structure: Yes",
    "Directory Title: Index",
    "CENTER whole document: Yes",
};

TEST(PolicyFileRoundTrip, OnlySetPoliciesComeBackTheSame) {
  FileControl fc;
  for (const char* line : kRoundTripLines) Load(fc, line);
  // The reader ends with the derived defaults; the source gets them too.
  fc.ApplyDerivedDefaults(1, 0);
  FileControl back;
  WriteAndReadBack(fc, 0, back);
  ExpectSame(Describe(fc), Describe(back));
}

// A text value holding line breaks (a comment typed on several lines) is written as one line,
// each run of breaks a blank, so that the file reads back whole: no line of it is refused.
TEST(PolicyFileRoundTrip, TextWithLineBreaksComesBackAsOneLine) {
  FileControl fc;
  fc.Text(PolicyId::DocumentComments).value.Assign("Zeile 1\r\nZeile 2\n\nZeile 3\r");
  fc.Text(PolicyId::DocumentComments).set = 1;
  const std::vector<std::string> lines = WriteToLines(fc, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), Padded("Document Comments", 42) + ": Zeile 1 Zeile 2 Zeile 3 ");
  FileControl back;
  WriteAndReadBack(fc, 0, back);
  EXPECT_STREQ(back.GetText(PolicyId::DocumentComments).GetText(), "Zeile 1 Zeile 2 Zeile 3");
}

TEST(PolicyFileRoundTrip, RuleSetAndItsSectionComeBack) {
  FileControl fc;
  Load(fc, "Rule set to be used: Pembrelle");
  Load(fc, "Add FONT markup: Yes");
  Load(fc, "List markup code: 2");
  FileControl back;
  WriteAndReadBack(fc, 0, back);
  EXPECT_EQ(back.GetRuleSet(), 1);
  EXPECT_TRUE(back.IsRuleSetSet());
  EXPECT_EQ(back.GetInt(PolicyId::AddFONTMarkup), 1);
  EXPECT_EQ(back.GetInt(PolicyId::ListMarkupCode), 2);
}

TEST(PolicyFileRoundTrip, OneDefinitionCharacterStaysAlone) {
  for (const char* line : {"Definition Char: ':' (weak)", "Definition Char: '-' (weak)"}) {
    SCOPED_TRACE(line);
    FileControl fc;
    Load(fc, "Definition Char: (none)");
    Load(fc, line);
    FileControl back;
    WriteAndReadBack(fc, 0, back);
    ExpectSame(Describe(fc), Describe(back));
  }
}

TEST(PolicyFileRoundTrip, AllPoliciesComeBackWithTheirValues) {
  FileControl fc;
  for (const char* line : kRoundTripLines) Load(fc, line);
  // The reader ends with the derived defaults; the source gets them too.
  fc.ApplyDerivedDefaults(1, 0);
  FileControl back;
  WriteAndReadBack(fc, 1, back);
  for (const PolicyRow& row : PolicyRows()) {
    SCOPED_TRACE(row.key);
    // A policy nobody set is a comment of the file: it comes back not set, at its value.
    EXPECT_EQ(back.IsSet(row.id) != 0, fc.IsSet(row.id) != 0);
    // Values of 0 and below in the optional form are read back as none (-1).
    if (row.writeRule == PolicyWriteRule::NoneAtOrBelowZero && fc.IsSet(row.id) &&
        fc.GetInt(row.id) <= 0) {
      EXPECT_EQ(back.GetInt(row.id), -1);
      continue;
    }
    const CorePolicy& a = fc.Policy(row.id);
    const CorePolicy& b = back.Policy(row.id);
    if (const auto* scalar = dynamic_cast<const ScalarPolicy*>(&a)) {
      EXPECT_EQ(scalar->value, dynamic_cast<const ScalarPolicy&>(b).value);
    } else {
      EXPECT_STREQ(dynamic_cast<const TextValuePolicy&>(a).value.GetText(),
                   dynamic_cast<const TextValuePolicy&>(b).value.GetText());
    }
  }
  // After one trip the file is stable (colours have taken their canonical form by then).
  FileControl again;
  WriteAndReadBack(back, 1, again);
  EXPECT_EQ(WriteToLines(back, 1), WriteToLines(again, 1));
}

// ---- Every policy ----

// A line that sets policy to a value other than its default, valid for its kind. Where a
// policy takes only some texts, the line gives one of them.
std::string NonDefaultLine(const CorePolicy& policy) {
  const std::string key = policy.key.GetText();
  std::string value;
  if (const auto* number = dynamic_cast<const IntPolicy*>(&policy)) {
    value = std::to_string(number->defaultValue > 0 ? number->defaultValue + 1 : 1);
  } else if (const auto* flag = dynamic_cast<const BoolPolicy*>(&policy)) {
    value = flag->defaultValue ? "No" : "Yes";
  } else if (const auto* align = dynamic_cast<const AlignPolicy*>(&policy)) {
    static constexpr const char* kWords[] = {"left", "center", "right", "justified"};
    value = kWords[align->defaultValue % 4];
  } else if (const auto* list = dynamic_cast<const ListPolicy*>(&policy)) {
    ListPolicy next = *list;
    next.value = list->defaultValue % 3 + 1;
    TextString choice;
    EXPECT_TRUE(next.GetValueText(choice)) << key;
    value = choice.GetText();
  } else if (dynamic_cast<const ColourPolicy*>(&policy) != nullptr) {
    value = "Navy";
  } else if (dynamic_cast<const FontPolicy*>(&policy) != nullptr) {
    value = "Georgia, Bold Italic, 13";
  } else {
    value = key == "Input file type"           ? "text table"
            : key == "DOS filename root"       ? "abcde"
            : key == "Bullet point characters" ? "*+"
                                               : "some text";
  }
  return key + ": " + value;
}

// True for the policies that no policy file holds: the member policies never written or
// read only by another product, and the sections not written.
bool NeverInAFile(const FileControl& fc, const PolicyRow& row) {
  return row.writeRule == PolicyWriteRule::Never || !fc.IsRegistered(row.id);
}
bool SectionNeverInAFile(const PolicySection& section) {
  return section.GetId() == kControlSection || section.GetId() == kPdfHeadersFootersSection;
}

// Every policy a file may hold set to a value other than its default (and every special
// setting given), with a rule set in force so that its section is written too.
void SetEveryPolicy(FileControl& fc, bool ruleSet = true) {
  if (ruleSet) Load(fc, "Rule set to be used: Pembrelle");
  for (const PolicyRow& row : PolicyRows()) {
    if (NeverInAFile(fc, row) || row.id == PolicyId::LinkDictionaryFile) continue;
    Load(fc, NonDefaultLine(fc.Policy(row.id)).c_str());
  }
  for (int s = 0; s < kPolicySectionCount; ++s) {
    const PolicySection& section = fc.GetPolicyList().GetSectionAt(s);
    if (SectionNeverInAFile(section)) continue;
    for (int i = 0; i < section.GetCount(); ++i)
      Load(fc, NonDefaultLine(*section.pGetPolicyAt(i)).c_str());
  }
  for (const char* line : {"Indent position(s): 3 9", "Hanging paragraph position(s): 6 10",
                           "Definition Char: (none)", "Definition Char: ':' (strong)",
                           "Recognised USENET groups: comp.lang.c", "Include document section(s): intro",
                           "We have 1  recognised headings",
                           "Heading level 0 = \"Part\" N at indent 2",
                           "Contents level 0 = \"\" N at indent 4"})
    Load(fc, line);
}

// Every table policy set to a value other than its default; the table policies, or null
// when the set has none.
TableAnalysisPolicies* SetEveryTablePolicy(FileControl& fc) {
  TableAnalysisPolicies* tables = fc.GetDefaultTabPolicy();
  if (tables == nullptr) return nullptr;
  for (const TablePolicyRow& row : TablePolicyRows()) {
    TextString line(NonDefaultLine(tables->GetPolicy(row.id)).c_str());
    int category = 0;
    (void)fc.LoadPolicyLine(line, category, 0);
  }
  return tables;
}

// The table policies a file holds, each with its value and mark.
std::vector<std::string> DescribeTablePolicies(const FileControl& fc) {
  std::vector<std::string> out;
  const TableAnalysisPolicies* tables = fc.pGetDefaultTablePolicies();
  if (tables == nullptr) return out;
  for (const TablePolicyRow& row : TablePolicyRows()) {
    const CorePolicy& policy = tables->GetPolicy(row.id);
    std::string text = std::string(policy.key.GetText()) + "=";
    if (const auto* scalar = dynamic_cast<const ScalarPolicy*>(&policy))
      text += std::to_string(scalar->value);
    else
      text += dynamic_cast<const TextValuePolicy&>(policy).value.GetText();
    out.push_back(text + (policy.set ? " set" : ""));
  }
  return out;
}

// Each policy of the table, each of the sections and each special setting, set to a value
// other than its default, comes back the same, with its mark, from a file of all policies
// (the sample policy file too) and from a file of the changed ones.
TEST(PolicyFileRoundTrip, EveryPolicyComesBackInEveryMode) {
  FileControl fc;
  SetEveryPolicy(fc);
  for (const PolicyRow& row : PolicyRows()) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(fc.IsSet(row.id) != 0,
              !NeverInAFile(fc, row) && row.id != PolicyId::LinkDictionaryFile);
  }
  ASSERT_NE(SetEveryTablePolicy(fc), nullptr);
  fc.ApplyDerivedDefaults(1, 0);
  for (const int all : {1, 0}) {
    SCOPED_TRACE(all ? "all policies" : "changed policies only");
    FileControl back;
    WriteAndReadBack(fc, all, back);
    // The older key of the emphasis switch gives its value to the newer one and is set no
    // longer (ApplyDerivedDefaults): what it held is in force through the newer key.
    std::vector<std::string> there = Describe(fc);
    std::vector<std::string> here = Describe(back);
    for (std::vector<std::string>* list : {&there, &here})
      std::erase_if(*list, [](const std::string& entry) {
        return entry.rfind("Highlight *bold* and _italic_ text=", 0) == 0;
      });
    ExpectSame(there, here);
    // The table policies a file holds: those written (a few belong to table definitions).
    const std::string written = Joined(WriteToLines(fc, all));
    const std::vector<std::string> tablesThere = DescribeTablePolicies(fc);
    const std::vector<std::string> tablesBack = DescribeTablePolicies(back);
    ASSERT_EQ(tablesThere.size(), tablesBack.size());
    for (std::size_t i = 0; i < tablesThere.size(); ++i) {
      const std::string key = tablesThere[i].substr(0, tablesThere[i].find('='));
      if (written.find("\n" + key + " ") == std::string::npos) continue;
      EXPECT_EQ(tablesThere[i], tablesBack[i]);
    }
  }
}

// Every policy and special setting at a value other than its default that nobody set (as
// the calculation from a document leaves them): a file of all policies shows each value as a
// comment, and read back sets nothing and changes no value from its default.
TEST(PolicyFileRoundTrip, ValuesNobodySetComeBackNotSet) {
  FileControl fc;
  SetEveryPolicy(fc, false);
  TableAnalysisPolicies* tables = SetEveryTablePolicy(fc);
  ASSERT_NE(tables, nullptr);
  for (const TablePolicyRow& row : TablePolicyRows()) tables->GetPolicy(row.id).set = 0;
  for (const PolicyRow& row : PolicyRows()) fc.Policy(row.id).set = 0;
  for (int s = 0; s < kPolicySectionCount; ++s) {
    PolicySection& section = fc.GetPolicyList().GetSectionAt(s);
    for (int i = 0; i < section.GetCount(); ++i) section.pGetPolicyAt(i)->set = 0;
  }
  fc.GetIndentPositions().setExplicitly = 0;
  fc.GetHangingPositions().setExplicitly = 0;
  fc.GetDefinitionChars().setExplicitly = 0;
  fc.GetRecognisedHeadings().setExplicitly = 0;
  fc.UsenetGroupsSet() = 0;
  fc.DocumentSectionsSet() = 0;

  const std::vector<std::string> lines = WriteToLines(fc, 1);
  int comments = 0;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '[') continue;
    EXPECT_EQ(line.rfind(kNotSetMark, 0), 0u) << line;
    ++comments;
  }
  EXPECT_GT(comments, 200);
  FileControl back;
  WriteAndReadBack(fc, 1, back);
  FileControl fresh;
  fresh.ApplyDerivedDefaults(1, 0);
  ExpectSame(Describe(fresh), Describe(back));
  EXPECT_EQ(DescribeTablePolicies(fresh), DescribeTablePolicies(back));
}

// Written from a set that nobody changed (a conversion's, in an RTF run), a file of all
// policies read back gives the same style fonts: no font policy is in force that was not.
TEST(PolicyFileRoundTrip, PoliciesNotSetGiveTheSameStyleFonts) {
  Context ctx(2, kOutputRtf);
  FileControl fc;
  fc.AttachContext(&ctx);
  fc.ResetPolicies(0);
  fc.ApplyDerivedDefaults(1, 0);
  for (const std::string& line : WriteToLines(fc, 1)) {
    if (line.rfind("Heading font", 0) == 0 || line.rfind("Table of Contents font", 0) == 0) {
      EXPECT_EQ(line.substr(line.find(':')), ": (none)") << line;
    }
  }
  FileControl back;
  back.AttachContext(&ctx);
  WriteAndReadBack(fc, 1, back);
  StyleSheet before;
  StyleSheet after;
  before.SetDefaultFonts(fc);
  after.SetDefaultFonts(back);
  for (int i = 0; i < StyleSheet::kStyleCount; ++i) {
    SCOPED_TRACE(i);
    const FontSpec& a = before.GetFont(i);
    const FontSpec& b = after.GetFont(i);
    EXPECT_STREQ(a.GetFace().GetText(), b.GetFace().GetText());
    EXPECT_EQ(a.IsBold(), b.IsBold());
    EXPECT_EQ(a.IsItalic(), b.IsItalic());
    EXPECT_EQ(a.GetPointSize(), b.GetPointSize());
  }
}

}  // namespace
