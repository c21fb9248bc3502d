// The services a policy set offers while one file is converted: forwarding to the objects
// it owns, configuration files, the table-policy queue, look-ups, file names and resets.
#include "policy/FileControl.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "policy/LinkDictionary.h"
#include "policy/ValueConversions.h"
#include "policy/PolicyContext.h"
#include "policy/KeyValueLine.h"
#include "policy/BaseDefinition.h"
#include "policy/TableAnalysisPolicies.h"
#include "text/PathUtils.h"

// ---- Forwarders ----

int FileControl::AddLinkDefinition(const TextString& match, const TextString& replacement,
                                   const TextString& address, const TextString& anchorText,
                                   int occurrence, int column) {
  // Without a link dictionary no definition is stored, and 0 is returned in place of the
  // dictionary's own count or status.
  if (!linkDictionary_) return 0;
  return linkDictionary_->AddOrUpdate(*this, match, replacement, address, anchorText, occurrence,
                                      column);
}

int FileControl::AddTableDataDefinition(std::unique_ptr<TableDataDefinition> definition) {
  if (!defaultTablePolicies_) return 0;
  return defaultTablePolicies_->AddDefinition(std::move(definition));
}

// When no dictionary is held, result is not written and 0 is returned, so callers must not read
// result in that case.
int FileControl::ApplyLinkDictionary(const TextString& text, TextString& result) {
  if (!linkDictionary_) return 0;
  return linkDictionary_->Apply(*this, text, result);
}

int FileControl::RestoreLinkAnchors(const TextString& text, TextString& result) {
  // With no dictionary the text passes through unchanged, so result always holds usable text after
  // this call.
  if (!linkDictionary_) {
    result = text;
    return 0;
  }
  // The position stays default-constructed when there is no context; otherwise it is the pass
  // position for the context's current code location.
  TextPosition position;
  if (context_ != nullptr)
    position = context_->GetPassPosition(context_->CodeLocation);
  return linkDictionary_->RestoreAnchors(*this, position, text, -1, 0, text.GetLength(), text,
                                         result);
}

// Counts links in the dictionary only; 0 both for an empty dictionary and for none at all.
int FileControl::GetLinkCount() const { return linkDictionary_ ? linkDictionary_->GetCount() : 0; }

void FileControl::CopyHandlerSettings(const FileControl& other) {
  // Nothing happens when either side lacks a context, or when both share one context, because that
  // would copy a log handler onto itself.
  if (context_ == nullptr || other.context_ == nullptr || context_ == other.context_) return;
  context_->GetLogErrorHandler().CopySettings(other.context_->GetLogErrorHandler());
}

// ---- Look-ups ----

int FileControl::SetBulletCharsFromPolicy() {
  // Always reports success; the result does not depend on what the policy held.
  TakeBulletCharsFromPolicy();
  return 1;
}

// Characters that open or close something, letters and digits start ordinary text, never a
// bullet; 0xB3 is the box-drawing vertical bar of DOS text.
static bool CannotBeBullet(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  switch (c) {
    case '!': case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '|':
    case '}': case 0xB3:
      return true;
  }
  return false;
}

// Marks that open a line of code, a grammar or a session, not an item: a comment ("# ...",
// "; ..."), a prompt ("% make", "$ make"), an alternative of a grammar ("/ rule"), an escape.
// Many lines start with them in a configuration file or a grammar, so counted as bullets they
// would become the document's bullet characters and be deleted from every such line.
static bool MarksCodeLine(unsigned char c) {
  switch (c) {
    case '#': case ';': case '%': case '$': case '/': case '\\':
      return true;
  }
  return false;
}

// Decides by pass. During analysis, or with no context, any character passes except letters,
// digits, brackets and the code-line marks below. In later passes only '-' and the kept bullet
// characters count.
int FileControl::IsBulletChar(char c) const {
  const unsigned char byte = static_cast<unsigned char>(c);
  // The clamp keeps the search inside the fixed array even if the stored count is negative or too
  // large; a negative count searches nothing.
  const int count = std::clamp(bulletChars_.count, 0, kMaxBulletChars);
  const unsigned char* kept = bulletChars_.chars;
  const bool isKept = std::find(kept, kept + count, byte) != kept + count;
  if (context_ == nullptr || context_->AnalysisPass) {
    // Example: during analysis 'a' and '(' give 0, '*' gives 1, and '#' gives 1 only when it was
    // kept.
    if (CannotBeBullet(byte)) return 0;
    // Such a mark is a bullet only where "Bullet point characters" names it.
    return !MarksCodeLine(byte) || isKept ? 1 : 0;
  }
  // After analysis, with a context, '*' counts only if the analysis kept it; '-' always counts.
  return c == '-' || isKept ? 1 : 0;
}

// The positions are read as ascending indent columns ending at the first negative entry. The
// result is the last index whose column is at most the given column. Example: positions {0, 4, 8,
// -1} and column 6 give level 1. A column before the first position, or a first position that is
// negative, also gives 0.
int FileControl::GetIndentLevel(int column) const {
  int level = 0;
  for (int i = 0; i < kMaxPositions; ++i) {
    const int position = indent_.positions[i];
    if (position < 0 || position > column) break;
    level = i;
  }
  return level;
}

int FileControl::GetTableExtendingFactor() const {
  // Without default table policies a fixed factor of 5 is used.
  if (!defaultTablePolicies_) return 5;
  return defaultTablePolicies_->Int(TablePolicyId::ExtendingFactor).value;
}

// Same length, ASCII case ignored.
static bool IsName(const TextString& text, const char* name) { return text.Compare(name, 0, 0); }

int FileControl::IsSectionIncluded() const {
  // Sections only filter text when the preprocessor is on; with no current section, everything is
  // included.
  if (!GetInt(PolicyId::UsePreprocessor) || currentSection_.IsEmpty()) return 1;
  if (IsName(currentSection_, "all") || IsName(currentSection_, "MAKINGRTF")) return 1;
  // The help section counts only when a Windows help source file is being made; otherwise it must
  // appear in the document's section list like any other name.
  if (IsName(currentSection_, "MAKINGRTFHELP") && GetInt(PolicyId::MakeWindowsHelpSourceFile)) return 1;
  // A list entry of "all" admits every section, whatever the current one is; null entries are
  // skipped.
  for (int i = 0; i < documentSections_.GetCount(); ++i) {
    const StringListEntry* entry = documentSections_.GetItem(i);
    if (entry == nullptr) continue;
    if (currentSection_.EqualsText(entry->text, 0, 0) || IsName(entry->text, "all")) return 1;
  }
  return 0;
}

// ---- Configuration files ----

// The file a text policy names, resolved against folder; false when none is named.
static bool NamedFile(const FileControl& fc, PolicyId id, const TextString& folder, TextString& path) {
  // The name is read before the set check, but a policy that is unset or empty still yields no
  // path.
  const TextString& name = fc.GetText(id);
  if (!fc.IsSet(id) || name.IsEmpty()) return false;
  ResolveRelativePath(folder, name, path);
  return true;
}

// Each named file is loaded independently, so one failure does not stop the others; any failure
// turns the result to 0. The same result text is handed to each loader.
int FileControl::LoadConfigFiles(const TextString& baseFolder, TextString& result) {
  int loaded = 1;
  TextString path;
  if (linkDictionary_ && NamedFile(*this, PolicyId::LinkDictionaryFile, baseFolder, path)) {
    if (!linkDictionary_->LoadFile(*this, path, &result)) loaded = 0;
    // This is checked even after a failed load, so definitions read before a failure still mark
    // the links as read.
    if (linkDictionary_->GetCount() > 0) linkDefinitionsRead_ = 1;
  }
  if (context_ != nullptr && NamedFile(*this, PolicyId::DefinitionsFile, baseFolder, path)) {
    // The definitions reader files what it reads under the pass that asks; between passes
    // the definitions belong to the output.
    const int savedLocation = context_->CodeLocation;
    // Only the none location is replaced; a pass already running keeps its own location, and the
    // saved value is put back whatever the read returns.
    if (savedLocation == kLocationNone) context_->CodeLocation = kLocationOutput;
    if (!context_->ReadTableDefinitionsFile(*this, path, 1, result)) loaded = 0;
    context_->CodeLocation = savedLocation;
  }
  if (NamedFile(*this, PolicyId::TextCommandFile, baseFolder, path)) {
    // The old commands are cleared before loading so that two files never mix. Without a context
    // they are cleared but nothing is loaded, and that case is not counted as a failure.
    textCommands_.Clear();
    if (context_ != nullptr && !textCommands_.LoadFile(*this, path, result)) loaded = 0;
  }
  // Styles are read on every call that has a context, whether or not any of the files above were
  // named.
  if (context_ != nullptr) context_->Styles.ReadStylesFile(*this);
  return loaded;
}

// ---- Table-policy queue ----

TableAnalysisPolicies* FileControl::GetNewTabPolicy() {
  // The newest table's policies are at the back. With no table open, the defaults are returned, so
  // the setters below then change the defaults for later tables.
  if (!tablePolicyQueue_.empty()) return tablePolicyQueue_.back().get();
  return defaultTablePolicies_.get();
}

TableAnalysisPolicies* FileControl::GetOldTabPolicy() {
  // The oldest queued policies are at the front; this returns null rather than the defaults when
  // the queue is empty.
  if (tablePolicyQueue_.empty()) return nullptr;
  return tablePolicyQueue_.front().get();
}

void FileControl::CreateNewTabPolicy() {
  // Queue changes are only allowed in the output stage; with no context, the stage check is
  // skipped.
  if (context_ != nullptr && !context_->IsOutputStage()) {
    ReportMessage("PROGRAM ERROR: FC::CreateNewTabPolicy called out of sequence", 10);
    return;
  }
  // Plain-text output queues nothing, so GetNewTabPolicy keeps returning the defaults there.
  if (context_ != nullptr && context_->GetOutputType() == kOutputPlainText) return;
  // New policies go to the back and DeleteOldTabPolicy removes from the front, so tables are
  // retired in the order they were created.
  tablePolicyQueue_.push_back(std::make_unique<TableAnalysisPolicies>("table"));
}

void FileControl::DeleteOldTabPolicy() {
  if (context_ != nullptr && !context_->IsOutputStage()) {
    ReportMessage("PROGRAM ERROR: FC::DeleteOldTabPolicy called out of sequence", 10);
    return;
  }
  // An empty queue is reported together with the current count rather than erasing from an empty
  // vector.
  if (tablePolicyQueue_.empty()) {
    TextString& message = GetMessageText();
    message = "PROGRAM ERROR: Unexpected NumTabPolicy = ";
    message.AppendNumber('d', NumTabPolicy(), 0);
    ReportMessage(message.GetText(), 10);
    return;
  }
  // Tables nest a few deep at most; shifting the rest up costs nothing worth a deque.
  tablePolicyQueue_.erase(tablePolicyQueue_.begin());
}

// ---- Setters of the newest table policies ----

// Value and (with mark) the set mark of one policy of the table policies, picked by kind.
template <class Kind, class Value>
static TableAnalysisPolicies* SetTablePolicy(TableAnalysisPolicies* policies,
                                             Kind& (TableAnalysisPolicies::*pick)(TablePolicyId),
                                             TablePolicyId id, const Value& value, int mark = 1) {
  // Returning the policies, or null, lets each setter pass on whether a policy set was there to
  // change.
  if (policies == nullptr) return nullptr;
  Kind& policy = (policies->*pick)(id);
  policy.value = value;
  // With mark 0 the value changes but the policy does not become set.
  if (mark) policy.set = 1;
  return policies;
}

static TableAnalysisPolicies* SetTableInt(TableAnalysisPolicies* policies, TablePolicyId id, int value) {
  return SetTablePolicy(policies, &TableAnalysisPolicies::Int, id, value);
}
static TableAnalysisPolicies* SetTableBool(TableAnalysisPolicies* policies, TablePolicyId id, int value) {
  return SetTablePolicy(policies, &TableAnalysisPolicies::Bool, id, value);
}
static TableAnalysisPolicies* SetTableAlign(TableAnalysisPolicies* policies, TablePolicyId id,
                                            const int* value) {
  // A missing alignment returns null even when policies exist, leaving the alignment untouched.
  if (value == nullptr) return nullptr;
  return SetTablePolicy(policies, &TableAnalysisPolicies::Align, id, *value);
}
static TableAnalysisPolicies* SetTableText(TableAnalysisPolicies* policies, TablePolicyId id,
                                           const TextString& value, int mark) {
  return SetTablePolicy(policies, &TableAnalysisPolicies::Text, id, value, mark);
}

TableAnalysisPolicies* FileControl::SetNewTableColour(TablePolicyId id, const TextString& colour) {
  TableAnalysisPolicies* policies = GetNewTabPolicy();
  if (policies == nullptr) return nullptr;
  ColourPolicy& policy = policies->Colour(id);
  // The policy is marked set before the colour is checked, so an unrecognised colour still leaves
  // it set. Only a warning is reported, and the policies are still returned.
  policy.set = 1;
  if (CanonicaliseColour(colour, policy.value)) return policies;
  TextString& message = GetMessageText();
  message = "WARNING: \"";
  message.Append(colour);
  message.Append("\" is not a standard HTML colour");
  ReportMessage(message.GetText(), 7);
  return policies;
}

TableAnalysisPolicies* FileControl::SetTableBorderSize(int size) {
  return SetTableInt(GetNewTabPolicy(), TablePolicyId::BorderSize, size);
}
TableAnalysisPolicies* FileControl::SetTableHeaderRows(int rows) {
  return SetTableInt(GetNewTabPolicy(), TablePolicyId::HeaderRows, rows);
}
TableAnalysisPolicies* FileControl::SetTableHeaderCols(int cols) {
  return SetTableInt(GetNewTabPolicy(), TablePolicyId::HeaderCols, cols);
}
TableAnalysisPolicies* FileControl::SetTableCellSpacing(int spacing) {
  return SetTableInt(GetNewTabPolicy(), TablePolicyId::CellSpacing, spacing);
}
TableAnalysisPolicies* FileControl::SetTableCellPadding(int padding) {
  return SetTableInt(GetNewTabPolicy(), TablePolicyId::CellPadding, padding);
}
TableAnalysisPolicies* FileControl::SetTableColumnSeparation(int separation) {
  return SetTableInt(GetNewTabPolicy(), TablePolicyId::MinimumColumnSeparation, separation);
}
TableAnalysisPolicies* FileControl::SetConvertTableXrefs(int yes) {
  return SetTableBool(GetNewTabPolicy(), TablePolicyId::ConvertXrefs, yes);
}
TableAnalysisPolicies* FileControl::SetExpectSparseTables(int yes) {
  return SetTableBool(GetNewTabPolicy(), TablePolicyId::ExpectSparseTables, yes);
}
TableAnalysisPolicies* FileControl::SetIgnoreTableHeader(int yes) {
  return SetTableBool(GetNewTabPolicy(), TablePolicyId::IgnoreHeader, yes);
}
TableAnalysisPolicies* FileControl::SetTableCellAlignment(const int* alignment) {
  return SetTableAlign(GetNewTabPolicy(), TablePolicyId::CellAlignment, alignment);
}
TableAnalysisPolicies* FileControl::SetTableAlignment(const int* alignment) {
  return SetTableAlign(GetNewTabPolicy(), TablePolicyId::Alignment, alignment);
}
TableAnalysisPolicies* FileControl::SetColourDataRows(int yes) {
  return SetTableBool(GetNewTabPolicy(), TablePolicyId::ColourDataRows, yes);
}
TableAnalysisPolicies* FileControl::SetAddTableWidth(int yes) {
  return SetTableBool(GetNewTabPolicy(), TablePolicyId::AddWidthMarkup, yes);
}
TableAnalysisPolicies* FileControl::SetPercentageWidths(int yes) {
  return SetTableBool(GetNewTabPolicy(), TablePolicyId::PercentageWidths, yes);
}
TableAnalysisPolicies* FileControl::SetTableCaption(const TextString& caption) {
  return SetTableText(GetNewTabPolicy(), TablePolicyId::Caption, caption, 1);
}
TableAnalysisPolicies* FileControl::SetTableDelimiter(const TextString& delimiter, int mark) {
  return SetTableText(GetNewTabPolicy(), TablePolicyId::DelimiterCharacter, delimiter, mark);
}
TableAnalysisPolicies* FileControl::SetTableLayout(const TextString& layout) {
  return SetTableText(GetNewTabPolicy(), TablePolicyId::Layout, layout, 1);
}
TableAnalysisPolicies* FileControl::SetTableWidth(const TextString& width) {
  return SetTableText(GetNewTabPolicy(), TablePolicyId::Width, width, 1);
}
TableAnalysisPolicies* FileControl::SetTableColour(const TextString& colour) {
  return SetNewTableColour(TablePolicyId::TableColour, colour);
}
TableAnalysisPolicies* FileControl::SetTableBorderColour(const TextString& colour) {
  return SetNewTableColour(TablePolicyId::BorderColour, colour);
}
TableAnalysisPolicies* FileControl::SetTableOddRowColour(const TextString& colour) {
  return SetNewTableColour(TablePolicyId::OddRowColour, colour);
}
TableAnalysisPolicies* FileControl::SetTableEvenRowColour(const TextString& colour) {
  return SetNewTableColour(TablePolicyId::EvenRowColour, colour);
}

void FileControl::HideTableColumn() {
  // Inside a table the newest policies differ from the defaults and nothing is done. Outside one,
  // the tag error is written into the message text.
  if (GetNewTabPolicy() != defaultTablePolicies_.get()) return;
  GetMessageText() = "TAG ERROR: HIDE_COLUMN only allowed inside tables";
}

void FileControl::AddTableTagLine(const TextString& /*line*/, const TextString& /*name*/,
                                  const TextString& text) {
  TableAnalysisPolicies* policies = GetNewTabPolicy();
  // Only the tag's text reaches the policies; the line and name are not used.
  if (policies != nullptr) policies->AddTagLine(text.GetText());
}

// ---- File names ----

static bool IsSeparator(char c) { return c == '/' || c == '\\' || c == ']'; }

// Appends a folder so that a name can follow it: a separator is added when the folder has
// none at its end, else "out" and the name would run together into another folder's name.
static void AppendFolder(TextString& out, const TextString& folder, char separator) {
  if (folder.IsEmpty()) return;
  out.Append(folder);
  if (!IsSeparator(folder.CharAt(folder.GetLength() - 1))) out.AppendChar(separator);
}

// A name part given without wildcards ('%' and '*' stand for names still to be made).
static bool IsPlainPart(const TextString& part) {
  return !part.IsEmpty() && !part.ContainsChar('%') && !part.ContainsChar('*');
}

const TextString& FileControl::MakeContentsFileName(const TextString& inputPath) {
  // A configured contents file name overrides every rule below and is used exactly as given.
  const TextString& external = GetText(PolicyId::ExternalContentsListFilename);
  if (!external.IsEmpty()) {
    contentsFileName_ = external;
    return contentsFileName_;
  }
  // Folder: before the last separator (one at the very start does not count); base: the
  // name after it without an extension of up to six characters.
  const int length = inputPath.GetLength();
  int cut = -1;
  // Scanning stops above index 0, so a path like "/x" keeps its leading separator in the base
  // name. With no separator, cut stays -1 and the whole path becomes the base.
  for (int i = length - 1; i > 0; --i) {
    if (IsSeparator(inputPath.CharAt(i))) {
      cut = i;
      break;
    }
  }
  TextString folder;
  if (cut > 0) folder.AssignSubstring(inputPath.GetText(), 0, cut);
  // The separator found in the path is reused for the new name, and '/' is used when the path has
  // none.
  const char separator = cut > 0 ? inputPath.CharAt(cut) : '/';
  TextString base;
  base.AssignSubstring(inputPath.GetText(), cut + 1, length - cut - 1);
  // Only the last dot is examined. It is cut off when at most six characters follow it. Example:
  // "docs/guide.txt" has length 14 and cut 4, and the dot sits at 5+5=10, which is at least 7, so
  // the base becomes "guide".
  for (int i = base.GetLength() - 1; i >= 0; --i) {
    if (base.CharAt(i) != '.') continue;
    if (cut + 1 + i >= length - 7) base.Truncate(i);
    break;
  }
  const TextString& outputDirectory = GetText(PolicyId::OutputDirectory);
  // A configured output directory replaces the input's own folder.
  const TextString& targetFolder = outputDirectory.IsEmpty() ? folder : outputDirectory;
  contentsFileName_.Clear();
  if (GetInt(PolicyId::InputFileIsACompositionUnit)) {
    // The contents-output parts of the command line, where given as plain names.
    TextString folderPart, namePart, extensionPart;
    if (context_ != nullptr) {
      folderPart = context_->Commands.contentsOutputFolder;
      namePart = context_->Commands.contentsOutputBaseName;
      extensionPart = context_->Commands.contentsOutputExtension;
    }
    // Each command-line part is used only when it is plain; otherwise the folder, base and ".toc"
    // are used. Example: with no command parts, "docs/guide.txt" gives "docs/guide.toc".
    AppendFolder(contentsFileName_, IsPlainPart(folderPart) ? folderPart : targetFolder, separator);
    contentsFileName_.Append(IsPlainPart(namePart) ? namePart : base);
    contentsFileName_.Append(IsPlainPart(extensionPart) ? extensionPart : TextString(".toc"));
    return contentsFileName_;
  }
  if (GetInt(PolicyId::UseDOSFilenames)) {
    // DOS names are fixed and carry no folder.
    contentsFileName_ = "contents.htm";
    return contentsFileName_;
  }
  // Example: "docs/guide.txt" with no output directory and a working extension of ".html" gives
  // "docs/contents_guide.html". A path without a base name gives "contents" followed by the
  // extension.
  AppendFolder(contentsFileName_, targetFolder, separator);
  contentsFileName_.Append("contents");
  if (!base.IsEmpty()) {
    contentsFileName_.AppendChar('_');
    contentsFileName_.Append(base);
  }
  contentsFileName_.Append(workingExtension_);
  return contentsFileName_;
}

const TextString& FileControl::MakePolicyFileName(const TextString& requested) {
  const TextString& fixed = GetText(PolicyId::OutputPolicyFilename);
  // A configured policy file name overrides the rest and is used unchanged.
  if (!fixed.IsEmpty()) {
    policyFileName_ = fixed;
    return policyFileName_;
  }
  TextString folder, name, extension;
  SplitPath(requested, folder, name, extension);
  TextString commandFolder, commandName, commandExtension;
  if (context_ != nullptr) {
    SplitPath(context_->Commands.policyOutputFileName, commandFolder, commandName, commandExtension);
  }
  const TextString& outputDirectory = GetText(PolicyId::OutputDirectory);
  // The folder is chosen in this order: the command line's policy file, then the output directory,
  // then the requested path's folder.
  const TextString& chosenFolder =
      !commandFolder.IsEmpty() ? commandFolder : (!outputDirectory.IsEmpty() ? outputDirectory : folder);
  policyFileName_.Clear();
  // The separator here is always '/', unlike contents names, which reuse the input's separator.
  AppendFolder(policyFileName_, chosenFolder, '/');
  policyFileName_.Append(commandName.IsEmpty() ? name : commandName);
  // The command line's name and extension replace the requested ones separately; ".pol" is the
  // extension when the command line gives none.
  policyFileName_.Append(commandExtension.IsEmpty() ? TextString(".pol") : commandExtension);
  return policyFileName_;
}

// ---- Per-file state and owned objects ----

void FileControl::ResetFileState(int html) {
  IgnoreDepth = 0;
  SectionIncluded = -1;
  InRegion = 0;
  RegionCode = 0;
  InHtmlFragmentDefinition = 0;
  InTextFragmentDefinition = 0;
  ContentsBegun = 0;
  InContents = 0;
  ContentsEnded = 0;
  CollectingRegion = 0;
  AutoCentringActive = 0;
  ListLevel = 0;
  InTaggedUserTable = 0;
  // The heading state is restarted in place rather than replaced, and only when one exists.
  if (headingState_ != nullptr) headingState_->Restart();
  taggedHeading_ = TaggedHeading();
  // The cached names are cleared so that no name from the previous file can still be read through
  // the references returned earlier.
  contentsFileName_.Clear();
  policyFileName_.Clear();
  currentSection_.Clear();
  // HTML output, or having no context, fixes the extension; otherwise it is computed from the
  // current settings.
  if (html || context_ == nullptr) {
    workingExtension_ = ".html";
    return;
  }
  ComputeWorkingExtension();
}

void FileControl::FreeOwnedObjects() {
  // The dictionary object is kept and only emptied, so the forwarders above still find it.
  if (linkDictionary_) linkDictionary_->Clear();
  textCommands_.Clear();
  documentSections_.Clear();
  // The region is not owned here (its class belongs to the table writer).
  heldRegion_ = nullptr;
  // Only the queued table policies are dropped; the defaults stay, so GetNewTabPolicy falls back
  // to them.
  tablePolicyQueue_.clear();
}
