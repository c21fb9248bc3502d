#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "policy/ConfigFileCheck.h"
#include "policy/ConversionOptions.h"
#include "policy/CorePolicy.h"
#include "policy/DocumentReading.h"
#include "policy/ErrorHandler.h"
#include "policy/HeadDetails.h"
#include "policy/PolicySection.h"
#include "policy/PolicyTable.h"
#include "policy/TextCommandSet.h"
#include "text/LineRules.h"
#include "text/StringList.h"
#include "text/TextPosition.h"
#include "text/TextString.h"

class Context;
class PolicyContext;
class LinkDictionary;
class PreForm;
class Statement;
class StatementFile;
class TextFile;
struct StatementReadRules;
class TableAnalysisPolicies;
class TableDataDefinition;
enum class TablePolicyId : std::uint8_t;

// The complete set of policies that steers one conversion: the registered policies of the
// registry (PolicyRows), the sectioned policies, the special settings that are not single
// policies, the objects that policies name (link dictionary, table policies) and the
// per-file working state. Layers of policy sets are combined with MergePolicies, which takes
// only what the other set has set explicitly.
// State of a pass that a layer above the policies keeps in the policy set, as the heading
// detection keeps its own (analysis/HeadingState.h): the per-file reset restarts it in place,
// so that what holds it on sees it start afresh.
class PassState {
 public:
  virtual ~PassState() = default;
  // The state goes back to its start.
  virtual void Restart() = 0;
};

class FileControl {
 public:
  static constexpr int kMaxPositions = 6;
  static constexpr int kMaxBulletChars = 7;
  static constexpr int kHeadingLevels = 6;

  // Special settings: each group has its own set-explicitly flag, cleared by every reset.
  struct IndentPositions {
    int present = 0;  // the positions are written to policy files
    int count = 1;
    int positions[kMaxPositions] = {0, -1, -1, -1, -1, -1};  // -1: no position
    int setExplicitly = 0;
  };
  struct HangingPositions {
    int count = 0;
    int positions[kMaxPositions] = {-1, -1, -1, -1, -1, -1};
    int setExplicitly = 0;
  };
  struct DefinitionChars {
    int dashAccepted = 1;
    int dashStrong = 0;
    int colonAccepted = 1;
    int colonStrong = 0;
    int setExplicitly = 0;
  };
  struct BulletChars {
    int given = 1;
    int count = -1;  // -1: none given
    unsigned char chars[kMaxBulletChars] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int setExplicitly = 0;
  };
  struct RecognisedHeadings {
    int count = 0;  // heading levels described
    // The depth of the document's outline of marks at the margin ("* ", "** ", "*** "), as
    // the calculation found it; 0 when the document sets no such outline.
    int outlineDepth = 0;
    // The document marks its titles at the margin with a run of '#' or '=' ("## Command
    // Line"): such a line is a heading at the run's depth.
    int markedTitles = 0;
    // The document's numbered sections are questions: a section's text that runs over a few
    // lines to a blank line is its title, however it ends.
    int questionSections = 0;
    // The document is a package changelog: each entry's first line heads the entry.
    int changelogEntries = 0;
    // The document stands behind a comment mark, as a configuration file explained by its
    // comments does: the mark's index in kCommentMarks plus one, 0 for none. Its comment lines
    // keep their lines, and titles behind the mark head its sections.
    int commentMargin = 0;
    // The keys of its titles behind the mark (CommentTitleKey), in the order the document first
    // uses each: key i stands at level i + 1. 0 past the last.
    std::array<int, 6> commentTitleKinds{};
    // The document names its sections in capitals at the margin, each over its text set in,
    // as a manual page does: such lines make a good share of the paragraphs that open at the
    // margin, however the document opens.
    int sectionsAtMargin = 0;
    // The running text's usual indent and its right edge (the median length of the lines
    // longer than half the page width, where a paragraph's lines end), on which an author
    // centres a title; 0 until the calculation measured them.
    int textMargin = 0;
    int textEdge = 0;
    // How the document opens (the calculation's reading of the analysis pass's census): its
    // first line of text is centred on the running text, and the line where running text
    // begins (0: none), after which the author's centred lines are headings; the first line
    // of text names a manual page's first section. The author's centred titles are headings
    // (centredHeadings) where the document opens with one or where they make most of its
    // titles set apart between blank lines.
    int opensCentred = 0;
    int centredHeadings = 0;
    int runningTextBegins = 0;
    // Most of the titles the text sets apart below where running text begins are centred, 3
    // at least: the author titles the text's sections so, and a centred title before the
    // first heading of another kind is one of them, not a line of the block at the top.
    int centredSections = 0;
    int opensAsManualPage = 0;
    HeadDetails headings[kHeadingLevels];
    HeadDetails contents[kHeadingLevels];
    int setExplicitly = 0;
  };
  // Builds every policy at its default (no Context: the 12-point font set), the default
  // table policies "Default" and the link dictionary.
  FileControl();
  virtual ~FileControl();
  // A policy set owns its policies, lists and dictionary; layers are combined with
  // CopyPolicies and MergePolicies, never by copying the object.
  FileControl(const FileControl&) = delete;
  FileControl& operator=(const FileControl&) = delete;

  // Returns every policy and special setting to its default. keep = 1 only from the
  // constructor: nothing is freed and the version text stays the placeholder.
  void ResetPolicies(int keep);
  // Stores the Context (not owned), sets the version text, then ApplyDerivedDefaults(0, 0).
  void AttachContext(PolicyContext* context);
  // Makes this set an exact copy of source's values and marks.
  void CopyPolicies(const FileControl& source);
  // Lays what source has set explicitly over this set. level 0 copies values only; any
  // other level also copies the marks, so the result counts as set here.
  void MergePolicies(const FileControl& source, int level);

  // ---- Policy files (policy/PolicyFileReader.cpp, policy/PolicyFileWriter.cpp) ----
  // Results of LoadPolicyLine.
  enum : int {
    kPolicyLineDone = 0,      // comment, blank, header, or a line taken with a valid value
    kPolicyLineUnknown = 10,  // no policy or special key matched
    kPolicyLineInvalid = 11,  // a policy matched but refused the value (it keeps its value)
  };
  // Applies one "key: value" line to this set. The line is left with its blank runs
  // collapsed and trimmed. category receives 0 for comments and headers, else the category
  // of what took the line. With repeatCheck a policy already set explicitly is not set again.
  // diagnostic, when given, receives "LoadPolicyLine - success: ", "... unknown policy: " or
  // "... invalid value: " and the line or value.
  [[nodiscard]] int LoadPolicyLine(TextString& line, int& category, int repeatCheck,
                                   TextString* diagnostic = nullptr);
  // Reads the open policy file line by line (includes, switches and the link dictionary file
  // resolved against its folder). 1 when every line was taken and every file opened (and the
  // configuration files loaded, when asked); else 0 and errorText (when given) holds the last
  // failure, with the place of its line ("Line 3 of a.pol - ...") where the reader knows it.
  // The caller opens the file before and closes it after.
  // notWhole, when given, receives 1 when something the file asks for is not in force: any
  // failure but a repeated key, whose first occurrence stands (a file may set a key before
  // it includes the file that sets it too).
  [[nodiscard]] int ReadPolicyFile(StatementFile& file, TextString* errorText,
                                   int loadConfigFiles, int* notWhole = nullptr);
  // Writes every policy (all != 0) or only those set explicitly as a policy file.
  void WritePolicyFile(TextFile& out, int all);

  // Recomputes the policies that depend on others (rule set, output type, encodings ...).
  // ignored is not read; force is passed to every rule-set assignment.
  void ApplyDerivedDefaults(int ignored, int force);
  // Empties the link dictionary and the document-section list; drops the held region and
  // the table-policy queue.
  void FreeOwnedObjects();
  // Per-file counters, flags and working texts back to their start values; the working
  // extension becomes ".html" when html is non-zero or no Context is attached.
  void ResetFileState(int html);

  // ---- Registered policies (typed) ----
  // An id that names no policy, or one of another kind, is a program error: it is reported
  // ("PROGRAM ERROR: FC::Int called for ...") and a spare policy of the asked kind, fresh at
  // every such call, stands in, so nothing reads or writes past the arrays.
  CorePolicy& Policy(PolicyId id);
  const CorePolicy& Policy(PolicyId id) const;
  IntPolicy& Int(PolicyId id);
  BoolPolicy& Bool(PolicyId id);
  TextPolicy& Text(PolicyId id);
  AlignPolicy& Align(PolicyId id);
  ColourPolicy& Colour(PolicyId id);
  FontPolicy& Font(PolicyId id);
  ListPolicy& List(PolicyId id);
  const IntPolicy& Int(PolicyId id) const { return Mutable().Int(id); }
  const BoolPolicy& Bool(PolicyId id) const { return Mutable().Bool(id); }
  const TextPolicy& Text(PolicyId id) const { return Mutable().Text(id); }
  const AlignPolicy& Align(PolicyId id) const { return Mutable().Align(id); }
  const ColourPolicy& Colour(PolicyId id) const { return Mutable().Colour(id); }
  const FontPolicy& Font(PolicyId id) const { return Mutable().Font(id); }
  const ListPolicy& List(PolicyId id) const { return Mutable().List(id); }
  // Values: Int, Bool, Align and List give their number; Text, Colour and Font their text.
  // Asked of the other group (or of an unknown id) they report and give 0 or an empty text.
  int GetInt(PolicyId id) const;  // inline below: it runs for every policy test of every line
  const TextString& GetText(PolicyId id) const;  // inline below, as GetInt
  int IsSet(PolicyId id) const;  // inline below, as GetInt
  // False for the two policies of product identity 10 while this is another product: they
  // keep empty keys and take no part in reads, copies and merges.
  bool IsRegistered(PolicyId id) const;

  PolicyList& GetPolicyList() {
    ++policyChanges_;
    return policyList_;
  }
  const PolicyList& GetPolicyList() const { return policyList_; }

  // Counts the writable references handed out to the policies (Policy, Int and its kin, the
  // non-const GetPolicyList) and the changes of the whole set (ResetPolicies, CopyPolicies,
  // MergePolicies). What is derived from the policies and kept with this count still holds
  // while the count is the same; a caller that writes through a reference it kept from
  // before must not rely on such a value meanwhile.
  unsigned GetPolicyChangeCount() const { return policyChanges_; }
  // The read settings derived from this set (ReadRulesOf keeps them here), with the change
  // count they were derived at; rules is null until the first derivation.
  struct DerivedReadRules {
    std::unique_ptr<StatementReadRules> rules;
    unsigned changeCount = 0;
  };
  DerivedReadRules& GetDerivedReadRules() { return derivedReadRules_; }
  // The switches of the document's reading this set works with: what the calculation
  // decided, under the settings and the document's directives. Derived from the set again
  // when its change count moved since they were last read.
  const ReadingSwitches& Switches() const {
    if (readingChangeCount_ != policyChanges_ || !readingDerived_) [[unlikely]]
      DeriveReading();
    return switches_;
  }
  // The columns and marks of the running text and the character set this set works with,
  // derived with the switches and as they are.
  const RunningTextReading& RunningText() const {
    if (readingChangeCount_ != policyChanges_ || !readingDerived_) [[unlikely]]
      DeriveReading();
    return runningText_;
  }

  // ---- Special settings ----
  int GetRuleSet() const { return ruleSet_; }
  // A caller's request to end a line's conversion early is honoured while this mark is set.
  int GetStopMark() const { return stopMark_; }
  void SetStopMark(int mark) { stopMark_ = mark; }
  // code: 0 none, 1 Pembrelle, 2 ZUR.
  void SetRuleSet(int code, int setExplicitly);
  int IsRuleSetSet() const { return ruleSetSet_; }
  // A writable reference to a setting the running text's reading is derived from counts as a
  // change of the set (GetPolicyChangeCount).
  IndentPositions& GetIndentPositions() {
    ++policyChanges_;
    return indent_;
  }
  const IndentPositions& GetIndentPositions() const { return indent_; }
  HangingPositions& GetHangingPositions() {
    ++policyChanges_;
    return hanging_;
  }
  const HangingPositions& GetHangingPositions() const { return hanging_; }
  DefinitionChars& GetDefinitionChars() {
    ++policyChanges_;
    return definitionChars_;
  }
  const DefinitionChars& GetDefinitionChars() const { return definitionChars_; }
  BulletChars& GetBulletChars() { return bulletChars_; }
  const BulletChars& GetBulletChars() const { return bulletChars_; }
  int AreBulletsActive() const { return bulletsActive_; }
  void SetBulletsActive(int active) { bulletsActive_ = active; }
  RecognisedHeadings& GetRecognisedHeadings() { return headings_; }
  const RecognisedHeadings& GetRecognisedHeadings() const { return headings_; }
  // The heading detection's state of the pass (analysis/HeadingState.h, reached through
  // HeadingStateOf): the analysis layer makes it on first use; the per-file reset restarts it.
  std::unique_ptr<PassState>& HeadingStateSlot() { return headingState_; }
  const PassState* pGetHeadingState() const { return headingState_.get(); }
  // "Recognised USENET groups" and "Include document section(s)" with their set flags.
  StringList& GetUsenetGroups() { return usenetGroups_; }
  const StringList& GetUsenetGroups() const { return usenetGroups_; }
  int& UsenetGroupsSet() { return usenetGroupsSet_; }
  StringList& GetDocumentSections() { return documentSections_; }
  const StringList& GetDocumentSections() const { return documentSections_; }
  int& DocumentSectionsSet() { return documentSectionsSet_; }
  // Link definitions were read into the dictionary; text commands were loaded.
  int& LinkDefinitionsRead() { return linkDefinitionsRead_; }
  int& TextCommandsLoaded() { return textCommandsLoaded_; }

  // ---- Owned objects and texts ----
  ErrorHandler& GetErrorHandler() { return errorHandler_; }
  LinkDictionary* pGetLinkDictionary() { return linkDictionary_.get(); }
  // The text commands of "Text command" lines and the text command file.
  TextCommandSet& GetTextCommands() { return textCommands_; }
  const TextCommandSet& GetTextCommands() const { return textCommands_; }
  const LinkDictionary* pGetLinkDictionary() const { return linkDictionary_.get(); }
  TableAnalysisPolicies* pGetDefaultTablePolicies() { return defaultTablePolicies_.get(); }
  const TableAnalysisPolicies* pGetDefaultTablePolicies() const { return defaultTablePolicies_.get(); }
  // Entries of the table-policy queue.
  int NumTabPolicy() const { return static_cast<int>(tablePolicyQueue_.size()); }
  // The default "Document Title" built again, in the words the attached run gives it
  // (PolicyContext::DocumentTitleWords), unless the title was set explicitly.
  void RefreshDefaultDocumentTitle();
  // The run this set belongs to (not owned), or null. Above the policy layer the run is the
  // whole Context: pGetContext gives it where Context is a complete type.
  PolicyContext* pGetPolicyContext() const { return context_; }
  // The policy file whose policies name the files of settings this set reads (link
  // dictionary, definitions, text commands, styles, fragments): the one the run read last
  // (ReadPolicyFile), or, without a run, the one this set read.
  const SettingsNamer& GetSettingsNamer() const;
  template <class C = Context>
  C* pGetContext() const { return static_cast<C*>(context_); }
  const TextString& GetVersionText() const { return versionText_; }
  const TextString& GetIndentOpenMarkup() const { return indentOpenMarkup_; }
  const TextString& GetIndentCloseMarkup() const { return indentCloseMarkup_; }
  const TextString& GetWorkingExtension() const { return workingExtension_; }
  const TextString& GetCurrentSection() const { return currentSection_; }
  ConversionOptions& GetConversionOptions() { return conversionOptions_; }

  // ---- Message routing (policy/MessageRouting.cpp) ----
  // The entry point of every engine message. While a pass works on a line of the main text
  // the message goes through that line (noted for the list file, shown only in the output
  // pass); otherwise ReportToHandler.
  void ReportMessage(const char* text, int level);
  // The handler road: keeps the text as the last message, copies the message policies into
  // the Context's handler and reports there. Without a Context the text goes to standard
  // error when "Display messages" is on, whatever its level.
  void ReportToHandler(const char* text, int level);
  // A progress line through the handler's diagnostic output; without a Context to standard
  // output when "Display messages" is on.
  void ReportProgress(const char* text);
  // The shared buffer in which callers compose a message before ReportMessage.
  TextString& GetMessageText() { return messageText_; }
  // The text last handed to ReportToHandler.
  const TextString& GetLastMessage() const { return lastMessage_; }
  // How many messages ReportMessage has been given: a caller compares it before and after a
  // step to learn whether the step explained itself.
  int GetMessageCount() const { return messageCount_; }
  // The place of the line of a policy file being loaded ("Line 3 of big.pol"): while it is
  // set, ReportMessage puts it and " - " before every message, as a message of a document's
  // line names that line. Empty (the default) for a line that comes from no file.
  void SetMessagePlace(const TextString& place) { messagePlace_ = place; }
  void ClearMessagePlace() { messagePlace_.SetEmpty(); }

  // Marks derived from "Character encoding".
  int IsNonLatin1Encoding() const { return nonLatin1_; }
  int UsesEntities() const { return entityMark_; }
  int IsPlainEncoding() const { return plainEncoding_; }
  int IsSingleByteEncoding() const { return singleByteEncoding_; }

  // ---- Policy calculation from first-pass statistics (policy/PolicyCalculation.cpp) ----
  // Turns the attached Context's analysis statistics into policy values (page width,
  // spacing, justification, indents, headings, character set, bullets, definitions ...).
  // report non-zero lets the INFO and calculation messages out. Without a Context nothing
  // happens.
  void CalculatePolicies(int report);
  // Adds column to a position list (count 0..6, columns ascending); an empty list first gets
  // column 0. 1 when the column is (now) in the list; 0 under a rule set, when the list is
  // full, or when the column sits one off a neighbour or 12 or more right of its left one.
  int AcceptIndentPosition(int column, int& count, int (&positions)[kMaxPositions]);
  // The steps of CalculatePolicies, in its order (see each in PolicyCalculation.cpp).
  void WeighSectionsAtMargin(int report);
  void WeighSimpleFile(int report);
  void WeighLayout(int report);
  void WeighBullets(int report);
  void WeighParagraphs(int report);
  // Heading expectations and the per-level heading details ("Keep it simple" off only).
  void CalculateHeaderLevels(int report);
  // The sums of the headings' and contents entries' commonest columns, the chapters a
  // contents list names and whether a contents list is expected (WeighContentsList).
  struct HeadingSums {
    int headingTopSum = 0;
    int contentsTopSum = 0;
    int contentsChapters = 0;
    int expectContents = 0;
  };
  // The steps of CalculateHeaderLevels, in its order.
  HeadingSums WeighContentsList(int report);
  void WeighHeadingKinds(int report, const HeadingSums& sums);
  void WeighOutlineKinds(int report);
  void WeighLevelColumns(int report, int expectContents);
  void WeighSecondWords(int report, const HeadingSums& sums);
  void WeighNumberForms(int expectContents, int headingTopSum);
  // How the document opens, from the analysis pass's census of its first lines, once the
  // running text's margin and edge are measured.
  void CalculateOpening(int report);
  // Guesses "Character encoding" from the byte-pair census when "Look for character
  // encodings" is on.
  void DetectCharacterSet(int report);
  // The Context found a contents list; contents are to be generated. Set by the calculation.
  int ContentsListFound = 0;
  int GenerateContents = 0;

  // ---- The heading a HEADING tag opened, until its END_HEADING ----
  struct TaggedHeading {
    int open = 0;
    int level = 1;
    int alignment = 1;
    int breakMark = 0;  // -12 once a BR tag stood inside the heading
    TextPosition start;
    TextString text;        // the heading text: the tag's own and the lines collected
    TextString secondText;  // the tag's third field: the anchor text when not empty
    TextString collected;   // the second rendering collected in the contents pass
  };
  TaggedHeading& GetTaggedHeading() { return taggedHeading_; }
  const TaggedHeading& GetTaggedHeading() const { return taggedHeading_; }

  // ---- Per-file preprocessor state, reset at the start of each input file ----
  int IgnoreDepth = 0;
  int SectionIncluded = -1;
  int InRegion = 0;
  int RegionCode = 0;
  int InHtmlFragmentDefinition = 0;
  int InTextFragmentDefinition = 0;
  int ContentsBegun = 0;
  int InContents = 0;
  int ContentsEnded = 0;

  // ---- Statement writer state, reset at the start of each input file ----
  // A pre-formatted region is being collected (the writer's two region flags, which are
  // always set and cleared together).
  int CollectingRegion = 0;
  // Automatic centring is in force (a run of centred lines).
  int AutoCentringActive = 0;
  // The indentation level of list lines (END_LIST returns to it).
  int ListLevel = 0;

  // ---- Emphasis and in-line output tags (analysis/Emphasis.cpp, tags/InlineOutputTags.cpp) ----
  // Inside a tagged user table: the analysis pass leaves its emphasis alone.
  int InTaggedUserTable = 0;
  // Appended to the file names of page links (PREV_PAGE, NEXT_PAGE ...).
  TextString LinkSuffix;

  // ---- Rule sets and policy-set services (policy/RuleSets.cpp, policy/PolicyServices.cpp) ----
  // The Context's command-line settings go into the policies nobody set explicitly (a few
  // also when on); once per file, after the policy layers are merged.
  void ApplyCommandSettings(PolicyContext& context);
  // The signed offset ApplyCommandSettings derives from the command-line level, shift and
  // count (-1 for a level of 6 or more).
  int CommandOffset = 0;
  // Emphasis tags chosen by "Use <EM> and <STRONG> markup".
  const TextString& GetBoldOpenTag() const { return boldOpen_; }
  const TextString& GetBoldCloseTag() const { return boldClose_; }
  const TextString& GetItalicOpenTag() const { return italicOpen_; }
  const TextString& GetItalicCloseTag() const { return italicClose_; }

  // Forwarders to the owned link dictionary and text commands; 0 when the object is missing.
  // AddLinkDefinition gives LinkDictionary::AddOrUpdate's result; anchorText is the input's
  // anchor tag, occurrence which occurrence of the link text it surrounded, column where.
  int AddLinkDefinition(const TextString& match, const TextString& replacement,
                        const TextString& address, const TextString& anchorText, int occurrence,
                        int column);
  int ApplyLinkDictionary(const TextString& text, TextString& result);
  // Appends a table-data definition to the "Default" table policies, which take it over;
  // 0 (the definition dropped) when there are none.
  int AddTableDataDefinition(std::unique_ptr<TableDataDefinition> definition);
  // Puts the input's link anchors back into text (LinkDictionary::RestoreAnchors with the
  // current position); result = text and 0 without a dictionary.
  int RestoreLinkAnchors(const TextString& text, TextString& result);
  int GetLinkCount() const;
  // When both sets are attached to different Contexts, this Context's handler takes the
  // settings of the other's.
  void CopyHandlerSettings(const FileControl& other);

  // The first six characters of a non-empty "Bullet point characters" become the bullet
  // characters and bullets are looked for. Returns 1.
  int SetBulletCharsFromPolicy();
  // Before and during the analysis pass: 1 unless c is a bracket, letter, digit or one of
  // ! < > | and 0xB3, or a mark that opens lines of code (# ; % $ / and a backslash) that
  // the kept bullet characters do not hold. Afterwards: 1 for '-' and the kept bullet
  // characters only.
  int IsBulletChar(char c) const;
  // Index of the last indent position at or left of column (0 at least).
  int GetIndentLevel(int column) const;
  // "Table extending factor" of the default table policies; 5 without them.
  int GetTableExtendingFactor() const;
  void SetCurrentSection(const TextString& section) { currentSection_ = section; }
  // 1 when the current document section is to be converted (see "Include document section(s)").
  int IsSectionIncluded() const;

  // Loads the link dictionary, table definitions, text commands and styles file that the
  // policies name, resolved against baseFolder. 1, or 0 with the failure in result.
  [[nodiscard]] int LoadConfigFiles(const TextString& baseFolder, TextString& result);

  // Table-policy queue: table tags change the newest entry, the table writer reads the oldest.
  TableAnalysisPolicies* GetDefaultTabPolicy() { return defaultTablePolicies_.get(); }
  // The newest queue entry, else the default table policies.
  TableAnalysisPolicies* GetNewTabPolicy();
  // The oldest queue entry, else null.
  TableAnalysisPolicies* GetOldTabPolicy();
  // Appends a "table" entry; refused (program error) before the output stage, nothing for
  // text output.
  void CreateNewTabPolicy();
  // Drops the oldest entry; a program error before the output stage or on an empty queue.
  void DeleteOldTabPolicy();
  // Setters of the newest table policies: value and set mark; the policies or null.
  TableAnalysisPolicies* SetTableBorderSize(int size);
  TableAnalysisPolicies* SetTableHeaderRows(int rows);
  TableAnalysisPolicies* SetTableHeaderCols(int cols);
  TableAnalysisPolicies* SetTableCellSpacing(int spacing);
  TableAnalysisPolicies* SetTableCellPadding(int padding);
  TableAnalysisPolicies* SetTableColumnSeparation(int separation);
  TableAnalysisPolicies* SetConvertTableXrefs(int yes);
  TableAnalysisPolicies* SetExpectSparseTables(int yes);
  TableAnalysisPolicies* SetIgnoreTableHeader(int yes);
  // A null alignment changes nothing and gives null.
  TableAnalysisPolicies* SetTableCellAlignment(const int* alignment);
  TableAnalysisPolicies* SetTableAlignment(const int* alignment);
  TableAnalysisPolicies* SetColourDataRows(int yes);
  TableAnalysisPolicies* SetAddTableWidth(int yes);
  TableAnalysisPolicies* SetPercentageWidths(int yes);
  TableAnalysisPolicies* SetTableCaption(const TextString& caption);
  // Marked set only when mark is non-zero.
  TableAnalysisPolicies* SetTableDelimiter(const TextString& delimiter, int mark);
  TableAnalysisPolicies* SetTableLayout(const TextString& layout);
  TableAnalysisPolicies* SetTableWidth(const TextString& width);
  // Colours are canonicalised; one that is not a standard colour is kept and reported (7).
  TableAnalysisPolicies* SetTableColour(const TextString& colour);
  TableAnalysisPolicies* SetTableBorderColour(const TextString& colour);
  TableAnalysisPolicies* SetTableOddRowColour(const TextString& colour);
  TableAnalysisPolicies* SetTableEvenRowColour(const TextString& colour);
  // Outside a table: puts the HIDE_COLUMN tag error into the message text for the caller.
  void HideTableColumn();
  // Records text among the newest table policies' tag lines (duplicates counted).
  void AddTableTagLine(const TextString& line, const TextString& name, const TextString& text);

  // The contents-list file name for an input path (also kept as the contents file name).
  const TextString& MakeContentsFileName(const TextString& inputPath);
  // The name of the policy file to write for a requested name (also kept).
  const TextString& MakePolicyFileName(const TextString& requested);
  const TextString& GetContentsFileName() const { return contentsFileName_; }
  const TextString& GetPolicyFileName() const { return policyFileName_; }

 private:
  // Steps of ApplyDerivedDefaults.
  void ApplyRuleSetValues(int force);
  void ApplyOutputTypeDefaults();
  void ApplyEncodingDefaults();
  void ComputeWorkingExtension();
  void ApplyContentsListDefaults();
  void ApplyIndentationMarkup();
  void ApplyFontMarkup();
  TableAnalysisPolicies* SetNewTableColour(TablePolicyId id, const TextString& colour);

  TextString boldOpen_{"<B>"};
  TextString boldClose_{"</B>"};
  TextString italicOpen_{"<I>"};
  TextString italicClose_{"</I>"};

 private:
  // Position of a policy in its kind's array; -1, reported as a program error of method,
  // when id names no policy or one of another kind.
  int SlotOf(PolicyId id, PolicyKind kind, const char* method);
  // The policy at id of the asked kind, or the reset spare after a reported error.
  template <class P, std::size_t N>
  P& PolicyOfKind(std::array<P, N>& policies, P& spare, PolicyId id, PolicyKind kind,
                  const char* method);
  void ReportMisuse(const char* method, const char* what);
  // GetInt asked of a text policy or an unknown id: reports and gives 0.
  int MisusedGetInt(PolicyId id) const;
  // GetText asked of a number policy or an unknown id: reports and gives an empty text.
  const TextString& MisusedGetText(PolicyId id) const;
  // Reports go through the non-const road; the const readers share it.
  FileControl& Mutable() const { return const_cast<FileControl&>(*this); }
  // Output type of the attached Context; -1 without one.
  int ContextOutputType() const;
  bool IsProductTen() const;
  // Registers one policy from its row (value := default, marks cleared).
  void RegisterPolicy(const PolicyRow& row, bool rtfFonts);
  void ResetSpecialSettings();
  void BuildDocumentTitle();
  void TakeBulletCharsFromPolicy();
  void RecomputeBulletsActive();
  void ApplyHandlerSettings();
  // ReportMessage after the place is put in front.
  void RouteMessage(const char* text, int level);
  void UpdateEncodingMarks();

  // Registered policies, one array per kind, indexed by PolicyRow::slot.
  std::array<IntPolicy, kIntPolicyCount> ints_;
  std::array<BoolPolicy, kBoolPolicyCount> bools_;
  std::array<TextPolicy, kTextPolicyCount> texts_;
  std::array<AlignPolicy, kAlignPolicyCount> aligns_;
  std::array<ColourPolicy, kColourPolicyCount> colours_;
  std::array<FontPolicy, kFontPolicyCount> fonts_;
  std::array<ListPolicy, kListPolicyCount> lists_;
  PolicyList policyList_;
  unsigned policyChanges_ = 0;
  // The switches of the reading (Switches), the running text's reading (RunningText) and the
  // change count they were derived at.
  void DeriveReading() const;
  mutable ReadingSwitches switches_;
  mutable RunningTextReading runningText_;
  mutable unsigned readingChangeCount_ = 0;
  mutable bool readingDerived_ = false;
  DerivedReadRules derivedReadRules_;
  // Stand-ins handed out after a misuse was reported (see Int and its kin).
  struct SparePolicies {
    IntPolicy ints;
    BoolPolicy bools;
    TextPolicy texts;
    AlignPolicy aligns;
    ColourPolicy colours;
    FontPolicy fonts;
    ListPolicy lists;
  } spares_;

  int ruleSet_ = 0;
  int stopMark_ = 0;
  int ruleSetSet_ = 0;
  IndentPositions indent_;
  HangingPositions hanging_;
  DefinitionChars definitionChars_;
  BulletChars bulletChars_;
  int bulletsActive_ = 1;
  RecognisedHeadings headings_;
  std::unique_ptr<PassState> headingState_;
  StringList usenetGroups_;
  int usenetGroupsSet_ = 0;
  StringList documentSections_;
  int documentSectionsSet_ = 0;
  int linkDefinitionsRead_ = 0;
  int textCommandsLoaded_ = 0;
  // The last line LoadPolicyLine refused repeated a policy set before (the file reader
  // tells such a line from one whose setting is lost).
  bool lastLineRepeated_ = false;

  ErrorHandler errorHandler_;
  std::unique_ptr<LinkDictionary> linkDictionary_;
  SettingsNamer settingsNamer_;
  // Takes the file on top of file as settingsNamer_ when it belongs to another user than the
  // one running; settingsNamer_ goes to the run (GetSettingsNamer) either way.
  void NoteSettingsNamer(const TextFile& file);
  TaggedHeading taggedHeading_;
  TextCommandSet textCommands_;
  std::unique_ptr<TableAnalysisPolicies> defaultTablePolicies_;
  std::vector<std::unique_ptr<TableAnalysisPolicies>> tablePolicyQueue_;
  // The region being collected; it belongs to the table writer, so this set only ever clears
  // the pointer.
  PreForm* heldRegion_ = nullptr;
  TextString versionText_;
  TextString indentOpenMarkup_;
  TextString indentCloseMarkup_;

  // Per-file working state.
  TextString workingExtension_;
  TextString contentsFileName_;
  TextString policyFileName_;
  TextString currentSection_;
  ConversionOptions conversionOptions_;

  int nonLatin1_ = 0;
  int entityMark_ = 1;
  int plainEncoding_ = 1;
  int singleByteEncoding_ = 0;

  PolicyContext* context_ = nullptr;  // not owned

  // Message routing.
  TextString messageText_;
  TextString lastMessage_;
  int messageCount_ = 0;
  TextString messagePlace_;
};

// The row's slot indexes the array of its kind (the table sizes each array by its kind's
// count), so the value is read without the checks of the policy accessors. Always inlined:
// with the id known where it is called, the kind and slot are known there too and the read
// is one load, also in the large functions where the compiler would keep a call.
[[gnu::always_inline]] inline int FileControl::GetInt(PolicyId id) const {
  if (!IsKnownPolicy(id))
    return MisusedGetInt(id);
  const PolicySlotRef ref = kPolicySlotRefs[static_cast<std::size_t>(id)];
  switch (ref.kind) {
    case PolicyKind::Int: return ints_[ref.slot].value;
    case PolicyKind::Bool: return bools_[ref.slot].value;
    case PolicyKind::Align: return aligns_[ref.slot].value;
    case PolicyKind::List: return lists_[ref.slot].value;
    case PolicyKind::Text:
    case PolicyKind::Colour:
    case PolicyKind::Font: break;
  }
  return MisusedGetInt(id);
}

[[gnu::always_inline]] inline const TextString& FileControl::GetText(PolicyId id) const {
  if (!IsKnownPolicy(id))
    return MisusedGetText(id);
  const PolicySlotRef ref = kPolicySlotRefs[static_cast<std::size_t>(id)];
  switch (ref.kind) {
    case PolicyKind::Text: return texts_[ref.slot].value;
    case PolicyKind::Colour: return colours_[ref.slot].value;
    case PolicyKind::Font: return fonts_[ref.slot].value;
    case PolicyKind::Int:
    case PolicyKind::Bool:
    case PolicyKind::Align:
    case PolicyKind::List: break;
  }
  return MisusedGetText(id);
}

// As GetInt: the kind's array is read through the slot. An unknown id goes to Policy, which
// reports it.
[[gnu::always_inline]] inline int FileControl::IsSet(PolicyId id) const {
  if (!IsKnownPolicy(id))
    return Policy(id).set;
  const PolicySlotRef ref = kPolicySlotRefs[static_cast<std::size_t>(id)];
  switch (ref.kind) {
    case PolicyKind::Int: return ints_[ref.slot].set;
    case PolicyKind::Bool: return bools_[ref.slot].set;
    case PolicyKind::Text: return texts_[ref.slot].set;
    case PolicyKind::Align: return aligns_[ref.slot].set;
    case PolicyKind::Colour: return colours_[ref.slot].set;
    case PolicyKind::Font: return fonts_[ref.slot].set;
    case PolicyKind::List: return lists_[ref.slot].set;
  }
  return Policy(id).set;
}

// An ErrorHandler that hands every report to a policy set's message road, so that a line
// splitter or parser reporting through a handler is filtered like the policy set's own
// messages.
class PolicySetReporter : public ErrorHandler {
 public:
  explicit PolicySetReporter(FileControl& fc) : fc_(fc) {}
  void Report(const char* text, int level) override { fc_.ReportMessage(text, level); }

 private:
  FileControl& fc_;
};
