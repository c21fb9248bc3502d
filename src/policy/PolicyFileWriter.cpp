/*
 * Writes a FileControl's current policies to a policy file as section headers, each followed by
 * lines of policies. FileControl::WritePolicyFile builds a PolicyFileWriter, and its WriteAll
 * first writes the id-based sections and then a fixed run of named sections. Each section decides
 * from the all flag, and from what is set, whether its header and its lines appear. Most lines
 * come from walking PolicyRows() and letting each row's write rule decide. Settings that are not
 * plain rows (positions, definition characters, heading levels, USENET groups, document sections)
 * are formatted here as special key/value lines. Every line either passes through Line, or
 * lastBlank_ is reset by hand after a call that writes to the file directly.
 */
#include "policy/PolicyFileWriter.h"

#include <string_view>

#include "policy/LinkDictionary.h"
#include "policy/FileControl.h"
#include "policy/PolicySection.h"
#include "policy/PolicyTable.h"
#include "policy/TableAnalysisPolicies.h"
#include "text/TextFile.h"

// Pads key with spaces to kSpecialKeyWidth columns, then appends ": " and the value. A key shorter
// than that width reaches it exactly. A key already at or past the width gets one space, so the
// key never runs into the colon.
void FormatSpecialLine(const char* key, const char* value, TextString& out) {
  out.Assign(key);
  if (out.GetLength() >= kSpecialKeyWidth) out.AppendChar(' ');
  while (out.GetLength() < kSpecialKeyWidth) out.AppendChar(' ');
  out.Append(": ");
  out.Append(value);
}

// The id-based sections in the order of writing; only "[RTF Help files]" follows the all
// flag, the others write only what is set. "[Control]" and "[PDF headers and footers]" are
// not written.
struct SectionWrite {
  PolicySectionId id;
  bool followsAll;
};
// WriteAll walks this array in order, so this order is the order of these sections in the written
// file.
static constexpr SectionWrite kSectionWrites[] = {
    {kDetagSection, false},          {kDetagTablesSection, false},
    {kTagManipulationSection, false}, {kTextFormattingSection, false},
    {kTextHeadersFootersSection, false}, {kTextHyperlinksSection, false},
    {kTextTablesSection, false},     {kDataExtractionSection, false},
    {kMailTidySection, false},       {kRtfHelpFilesSection, true},
    {kPdfTypesettingSection, false}, {kTextConversionSection, false},
    {kConversionCharacteristicsSection, false},
};

// A run of consecutive registered policies (in registration order), first to last.
struct PolicyRange {
  PolicyId first;
  PolicyId last;
};

// Inclusive at both ends and compares ids by value, so a range holds every row whose id lies
// between first and last. A range whose first equals its last, as for the HTML version group,
// holds one policy.
static bool InRange(PolicyId id, PolicyRange range) {
  return id >= range.first && id <= range.last;
}

namespace {

// Writes the lines of one policy file and remembers whether the last line was blank, so
// that a group's leading blank line never doubles the blank line below a section header.
class PolicyFileWriter {
 public:
  // all is nonzero to write every policy and zero to write only those that are set. It stays fixed
  // for the writer's life, but single calls to Policy or Section may pass a different mode.
  PolicyFileWriter(FileControl& fc, TextFile& out, int all) : fc_(fc), out_(out), all_(all) {}

  void Line(const char* text) {
    WriteLine(&out_, text);
    // Only the first character is tested, so only an empty text counts as a blank line.
    lastBlank_ = text[0] == '\0';
  }
  void Blank() {
    // Writes nothing after a blank line. This lets Group and WriteGeneralAnalysis ask for a
    // separating line without doubling the blank that Header leaves.
    if (!lastBlank_) Line("");
  }
  // A header always ends with a blank line and leaves lastBlank_ true, so a Blank() straight after
  // it adds nothing.
  void Header(const char* name, int blanksBefore) {
    for (int i = 0; i < blanksBefore; ++i) Line("");
    Line(name);
    Line("");
  }
  // A special line; one of a setting nobody set is written behind the not-set mark.
  void Special(const char* key, const char* value, bool set) {
    FormatSpecialLine(key, value, text_);
    if (!set) MarkNotSet(text_);
    Line(text_.GetText());
  }

  // Whether a policy's line is written in the given mode (all or only set).
  bool WillWrite(const PolicyRow& row, int all) const {
    // A policy that is not registered is never written, in either mode.
    if (!fc_.IsRegistered(row.id)) return false;
    switch (row.writeRule) {
      case PolicyWriteRule::Never:
        return false;
      case PolicyWriteRule::OnlyWhenSet:
        // This rule ignores the mode, so such a policy is written only when it is set, even when
        // all is on.
        return fc_.IsSet(row.id) != 0;
      case PolicyWriteRule::OnlyWithPageMarkers:
        // Without page markers the line is dropped. With them, the row falls through to the mode
        // test below, like a plain row.
        if (!fc_.GetInt(PolicyId::InputFileHasPageMarkers)) return false;
        break;
      case PolicyWriteRule::Plain:
      case PolicyWriteRule::NoneAtOrBelowZero:
        break;
    }
    // Plain and NoneAtOrBelowZero rows: written in all mode, or in only-set mode when set.
    return all != 0 || fc_.IsSet(row.id) != 0;
  }

  // Uses the writer's own mode.
  void Policy(PolicyId id) { Policy(GetPolicyRow(id), all_); }
  void Policy(const PolicyRow& row, int all) {
    if (!WillWrite(row, all)) return;
    // Written lines are forced: WillWrite has already applied the mode.
    if (row.writeRule == PolicyWriteRule::NoneAtOrBelowZero) {
      // These rows go through the optional-int line writer with their integer value instead of the
      // policy's own line writer.
      WriteOptionalIntPolicyLine(out_, 1, fc_.Int(row.id));
    } else {
      fc_.Policy(row.id).WritePolicyLine(out_, 1);
    }
    // Set by hand, because both line writers above write to out_ without going through Line.
    lastBlank_ = false;
  }

  // True only if some registered policy of the section is set. It scans the whole row table on
  // every call.
  bool AnySet(PolicyFileSection section) const {
    for (const PolicyRow& row : PolicyRows())
      if (row.section == section && fc_.IsRegistered(row.id) && fc_.IsSet(row.id)) return true;
    return false;
  }
  bool AnySet(PolicyRange range) const {
    for (const PolicyRow& row : PolicyRows())
      if (InRange(row.id, range) && fc_.IsRegistered(row.id) && fc_.IsSet(row.id)) return true;
    return false;
  }
  // Writes the section's rows in table order under the given mode, and each row still applies its
  // own write rule.
  void Section(PolicyFileSection section, int all) {
    for (const PolicyRow& row : PolicyRows())
      if (row.section == section) Policy(row, all);
  }
  void Range(PolicyRange range) {
    for (const PolicyRow& row : PolicyRows())
      if (InRange(row.id, range)) Policy(row, all_);
  }
  // A group of policies preceded by a blank line; in only-set mode both appear only when one
  // of them is set.
  void Group(PolicyRange range, bool blankBefore) {
    // The check comes before the blank line, so a group with nothing to write leaves no stray
    // blank behind.
    if (!all_ && !AnySet(range)) return;
    if (blankBefore) Blank();
    Range(range);
  }

  void WriteAll();

 private:
  void WriteRuleSet();
  void WriteGeneralAnalysis();
  void WriteDefinitionChars();
  void WriteHeadings();
  void WriteFileGeneration();
  void WriteLinkDictionary();
  // A section written by the plain rule: header when all or any policy is set.
  void PlainSection(PolicyFileSection section, int blanksBefore);
  // A section whose header appears only when something is set, even with all, and whose
  // lines are written only when set.
  void OnlySetSection(PolicyFileSection section);
  static const char* Name(PolicyFileSection section) {
    return PolicyFileSectionName(section).data();
  }

  FileControl& fc_;
  TextFile& out_;
  const int all_;
  bool lastBlank_ = false;
  // Scratch buffer reused by every Special call.
  TextString text_;
};

}  // namespace

// In only-set mode the section, header included, is left out when none of its policies is set.
void PolicyFileWriter::PlainSection(PolicyFileSection section, int blanksBefore) {
  if (!all_ && !AnySet(section)) return;
  Header(Name(section), blanksBefore);
  Section(section, all_);
}

void PolicyFileWriter::OnlySetSection(PolicyFileSection section) {
  if (!AnySet(section)) return;
  Header(Name(section), 2);
  Section(section, 0);
}

// The header appears when all is on or the rule set was set explicitly. When only all brings it
// in, the line is marked not-set.
void PolicyFileWriter::WriteRuleSet() {
  if (!all_ && !fc_.IsRuleSetSet()) return;
  Header("[Rule Set]", 1);
  static constexpr const char* kRuleSetNames[] = {"(none)", "Pembrelle", "ZUR"};
  const int code = fc_.GetRuleSet();
  // A code outside 0..2 would index past kRuleSetNames. Instead it is reported, and the section
  // ends at its header.
  if (code < 0 || code > 2) {
    fc_.ReportMessage("UNSUPPORTED CASE: Unexpected Rule Set", 10);
    return;
  }
  Special("Rule set to be used", kRuleSetNames[code], fc_.IsRuleSetSet() != 0);
}

// Writes the definition characters. A set that accepts only one of the two characters is
// written as "(none)" first, so that reading the file back does not leave the other one at
// its default and accepted.
void PolicyFileWriter::WriteDefinitionChars() {
  const FileControl::DefinitionChars& chars = fc_.GetDefinitionChars();
  if (!all_ && !chars.setExplicitly) return;
  constexpr const char* kKey = "Definition Char";
  const bool set = chars.setExplicitly;
  // Neither character is accepted: a single "(none)" line stands for both.
  if (!chars.dashAccepted && !chars.colonAccepted) {
    Special(kKey, "(none)", set);
    return;
  }
  // Example: dash accepted and weak, colon not accepted. The lines written are "(none)" and then
  // "'-' (weak)". When both are accepted, no "(none)" is written and both lines follow.
  if (chars.dashAccepted != chars.colonAccepted) Special(kKey, "(none)", set);
  if (chars.dashAccepted) Special(kKey, chars.dashStrong ? "'-' (strong) " : "'-' (weak)", set);
  if (chars.colonAccepted)
    Special(kKey, chars.colonStrong ? "':' (strong) " : "':' (weak) ", set);
}

// Writes up to count positions, but never more than kMaxPositions, each followed by one space, so
// the text ends in a space. A count of 0 leaves out empty.
static void AppendPositions(const int* positions, int count, TextString& out) {
  out.SetEmpty();
  for (int i = 0; i < count && i < FileControl::kMaxPositions; ++i) {
    out.AppendNumber('1', positions[i], 0);
    out.AppendChar(' ');
  }
}

void PolicyFileWriter::WriteGeneralAnalysis() {
  const FileControl::IndentPositions& indent = fc_.GetIndentPositions();
  const FileControl::HangingPositions& hanging = fc_.GetHangingPositions();
  const FileControl::DefinitionChars& chars = fc_.GetDefinitionChars();
  // The three sets are not registered policies, so AnySet cannot see them; they are checked here
  // so that setting any of them alone still brings in the header.
  const bool specialSet = indent.setExplicitly || hanging.setExplicitly || chars.setExplicitly;
  if (!all_ && !specialSet && !AnySet(PolicyFileSection::GeneralAnalysis)) return;
  Header(Name(PolicyFileSection::GeneralAnalysis), 1);

  TextString positions;
  // In only-set mode a position list is written only if it was set explicitly. In all mode it is
  // always written, behind the not-set mark unless it was set.
  if (all_ || indent.setExplicitly) {
    if (indent.present) {
      AppendPositions(indent.positions, indent.count, positions);
      Special("Indent position(s)", positions.GetText(), indent.setExplicitly);
    } else {
      Special("Indent position(s)", "(none)", indent.setExplicitly);
    }
  }
  // The positions are written while "Look for hanging paragraphs" is off too: the file
  // keeps what the set holds, and the switch says whether it is used.
  if (all_ || hanging.setExplicitly) {
    // A hanging set with a count of 0 or less is written as "(none)".
    if (hanging.count > 0) {
      AppendPositions(hanging.positions, hanging.count, positions);
      Special("Hanging paragraph position(s)", positions.GetText(), hanging.setExplicitly);
    } else {
      Special("Hanging paragraph position(s)", "(none)", hanging.setExplicitly);
    }
  }
  // The definitions block (a blank line, the switch and the characters) appears when any of its
  // parts is in play. The switch still goes through Policy's own mode test.
  if (all_ || chars.setExplicitly || fc_.IsSet(PolicyId::SearchForDefinitions)) {
    Blank();
    Policy(PolicyId::SearchForDefinitions);
    WriteDefinitionChars();
  }
  // The groups follow table order. This one covers Page Width, TAB size and Text justification,
  // and the next covers the paragraph offset rows. Search for definitions comes before Page Width,
  // so it is written only by the block above.
  Group({PolicyId::PageWidth, PolicyId::TextJustification}, true);
  Group({PolicyId::ExpectBlankLinesBetweenParas, PolicyId::PreserveNewParagraphOffset}, true);
  Group({PolicyId::InputFileContainsJapaneseCharacters, PolicyId::PageMarkerSizeInLines}, false);
  Group({PolicyId::KeepItSimple, PolicyId::MinimumRulerLength}, true);
}

void PolicyFileWriter::WriteHeadings() {
  const FileControl::RecognisedHeadings& headings = fc_.GetRecognisedHeadings();
  // Read before the loop, because this switch is held back from the loop and written after it.
  const bool secondWordSet = fc_.IsSet(PolicyId::ExpectSecondWordHeadings) != 0;
  if (!all_ && !headings.setExplicitly && !AnySet(PolicyFileSection::Headings)) return;
  Header(Name(PolicyFileSection::Headings), 2);
  for (const PolicyRow& row : PolicyRows())
    if (row.section == PolicyFileSection::Headings && row.id != PolicyId::ExpectSecondWordHeadings)
      Policy(row, all_);

  // Stops here when neither all, the heading levels nor the second-word switch calls for more.
  if (!all_ && !headings.setExplicitly && !secondWordSet) return;
  // Written after the other heading policies so that it sits just above the levels block. When the
  // switch is unset it uses all_, so in only-set mode an unset switch writes nothing even though
  // the levels follow.
  Policy(GetPolicyRow(PolicyId::ExpectSecondWordHeadings), secondWordSet ? 1 : all_);
  if (!all_ && !headings.setExplicitly) return;
  Blank();
  // Clamped to 0..kHeadingLevels, so the loops never index past the headings and contents arrays.
  // A negative count writes the count line with zero and no level lines.
  const int count = headings.count < 0 ? 0
                    : headings.count > FileControl::kHeadingLevels ? FileControl::kHeadingLevels
                                                                   : headings.count;
  // Levels worked out for the document are written behind the not-set mark, each line.
  const bool set = headings.setExplicitly;
  TextString line("We have ");
  line.AppendNumber('1', count, 0);
  line.Append("  recognised headings");
  if (!set) MarkNotSet(line);
  Line(line.GetText());
  TextString form;
  // Writes all heading levels first, then the same number of contents levels. Each entry is
  // formatted by its own Format with its index.
  for (const bool contents : {false, true}) {
    for (int i = 0; i < count; ++i) {
      line.Assign(contents ? "    Contents level " : "    Heading level ");
      line.AppendNumber('1', i, 0);
      line.Append(" = ");
      (void)(contents ? headings.contents : headings.headings)[i].Format(i, form);
      line.Append(form);
      if (!set) MarkNotSet(line);
      Line(line.GetText());
    }
  }
}

void PolicyFileWriter::WriteFileGeneration() {
  // The directory policies are tested here so that setting either one brings in the header.
  const bool directoriesSet =
      fc_.IsSet(PolicyId::InputDirectory) || fc_.IsSet(PolicyId::OutputDirectory);
  if (!all_ && !directoriesSet && !AnySet(PolicyFileSection::FileGeneration)) return;
  Header(Name(PolicyFileSection::FileGeneration), 2);
  // A one-policy group: the HTML version line, preceded by a blank line, appears only in all mode
  // or when that policy is set.
  Group({PolicyId::HTMLVersionToBeTargeted, PolicyId::HTMLVersionToBeTargeted}, true);
  // Range adds no blank line and skips the any-set check. Each row still passes its own test:
  // Input file type, Use .HTM extension and Output file extension.
  Range({PolicyId::InputFileType, PolicyId::OutputFileExtension});
  Group({PolicyId::UseDOSFilenames, PolicyId::DOSFilenameRoot}, true);
  Group({PolicyId::SplitLevel, PolicyId::AddNavigationBar}, true);
  Range({PolicyId::TreatEachLineAsAParagraph, PolicyId::PreserveFileStructureUsingPRE});
  Range({PolicyId::MinimiseHTMLFileSize, PolicyId::OmitHEADAndBODYFromOutput});
}

void PolicyFileWriter::WriteLinkDictionary() {
  const LinkDictionary* dictionary = fc_.pGetLinkDictionary();
  if (all_ || fc_.IsSet(PolicyId::LinkDictionaryFile))
    Header(Name(PolicyFileSection::LinkDictionary), 2);
  // An inline dictionary is used only when no dictionary file is named. An empty one writes
  // nothing, and on this path the file-name line is never written.
  if (fc_.GetText(PolicyId::LinkDictionaryFile).IsEmpty() && dictionary != nullptr) {
    if (dictionary->GetCount() > 0) {
      (void)dictionary->Write(TextString(), out_);
      lastBlank_ = false;
    }
    return;
  }
  Policy(PolicyId::LinkDictionaryFile);
}

void PolicyFileWriter::WriteAll() {
  // Each id-based section writes itself straight to out_. Only sections marked followsAll get the
  // writer's mode; the rest get 0 and write only what is set.
  for (const SectionWrite& section : kSectionWrites)
    (void)fc_.GetPolicyList().GetSection(section.id).Write(out_, section.followsAll ? all_ : 0);
  // Those writes bypass Line, so the flag is reset; otherwise a stale true would suppress a later
  // Blank().
  lastBlank_ = false;

  WriteRuleSet();

  PlainSection(PolicyFileSection::Messages, 1);
  // Only rule-set codes 1 and 2 bring in their section. With 0 ("(none)") it is left out entirely,
  // even in all mode.
  const bool ruleSetInForce = fc_.GetRuleSet() == 1 || fc_.GetRuleSet() == 2;
  if (ruleSetInForce) PlainSection(PolicyFileSection::Pembrelle, 1);

  if (all_ || AnySet(PolicyFileSection::Tagging) || fc_.IsSet(PolicyId::ScopeCOLOURTagsGlobally)) {
    Header(Name(PolicyFileSection::Tagging), 1);
    Section(PolicyFileSection::Tagging, all_);
  }
  WriteGeneralAnalysis();

  const FileControl::BulletChars& bullets = fc_.GetBulletChars();
  if (all_ || bullets.setExplicitly ||
      AnySet({PolicyId::ExpectNumberedBullets, PolicyId::ExpectRomanNumeralBullets}))
    Header(Name(PolicyFileSection::Bullets), 2);
  Section(PolicyFileSection::Bullets, all_);

  WriteHeadings();
  PlainSection(PolicyFileSection::PreformattedText, 2);
  PlainSection(PolicyFileSection::ConfigFiles, 2);
  OnlySetSection(PolicyFileSection::AddedHtml);
  PlainSection(PolicyFileSection::AddedRtf, 2);
  PlainSection(PolicyFileSection::CompositionUnits, 2);
  OnlySetSection(PolicyFileSection::Frames);

  const bool usenetSet = fc_.UsenetGroupsSet() != 0;
  if (all_ || usenetSet || AnySet(PolicyFileSection::Hyperlinks)) {
    Header(Name(PolicyFileSection::Hyperlinks), 2);
    Section(PolicyFileSection::Hyperlinks, all_);
    if (all_ || usenetSet) {
      TextString groups;
      const StringList& list = fc_.GetUsenetGroups();
      // Joins the group texts with single spaces, and an empty list is written as "(none)". The
      // document sections below are joined the same way.
      for (int i = 0; i < list.GetCount(); ++i) {
        if (i > 0) groups.AppendChar(' ');
        groups.Append(list.GetItem(i)->text);
      }
      Special("Recognised USENET groups", groups.IsEmpty() ? "(none)" : groups.GetText(),
              usenetSet);
    }
  }

  WriteFileGeneration();
  PlainSection(PolicyFileSection::Contents, 2);
  OnlySetSection(PolicyFileSection::DirectoryPage);

  const bool sectionsSet = fc_.DocumentSectionsSet() != 0;
  if (all_ || sectionsSet || fc_.IsSet(PolicyId::UsePreprocessor)) {
    Header(Name(PolicyFileSection::Preprocessor), 2);
    Policy(PolicyId::UsePreprocessor);
    if (all_ || sectionsSet) {
      TextString names;
      const StringList& list = fc_.GetDocumentSections();
      for (int i = 0; i < list.GetCount(); ++i) {
        if (i > 0) names.AppendChar(' ');
        names.Append(list.GetItem(i)->text);
      }
      Special("Include document section(s)", names.IsEmpty() ? "(none)" : names.GetText(),
              sectionsSet);
    }
  }

  PlainSection(PolicyFileSection::Style, 2);

  if (all_ || fc_.IsSet(PolicyId::CENTERWholeDocument) || fc_.IsSet(PolicyId::IndentWholeDocument))
    Header(Name(PolicyFileSection::PageFormatting), 2);
  Range({PolicyId::CENTERWholeDocument, PolicyId::IndentWholeDocument});
  const TableAnalysisPolicies* tables = fc_.pGetDefaultTablePolicies();
  // When default table policies exist, they write their own lines and are told whether TABLE
  // generation is attempted. The flag is reset because they bypass Line.
  if (tables != nullptr) {
    (void)tables->WritePolicies(out_, all_, fc_.Bool(PolicyId::AttemptTABLEGeneration));
    lastBlank_ = false;
  }
  // Outside the Page Formatting range above, so this line comes after the table policies.
  Policy(PolicyId::MaxLengthOfCandidateTableLines);

  WriteLinkDictionary();
}

void FileControl::WritePolicyFile(TextFile& out, int all) {
  // The writer lives only for this call and keeps references to this FileControl and to out.
  PolicyFileWriter writer(*this, out, all);
  writer.WriteAll();
}
