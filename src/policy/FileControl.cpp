/*
 * Holds one conversion's set of policies in typed arrays (numbers, switches, texts, alignments,
 * colours, fonts, lists), each indexed by the slot its PolicyRow gives. The accessors check the id
 * and kind; on a bad call they report it and hand back a freshly cleared spare, so a wrong caller
 * never writes into a real slot. ResetPolicies rebuilds the defaults from the rows and the
 * attached Context. CopyPolicies replaces the whole set from another one, while MergePolicies
 * layers on another set only what it set. Most changes bump policyChanges_, and DeriveReading
 * caches the reading's switches and running-text settings stamped with that count.
 */
#include "policy/FileControl.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "policy/LinkDictionary.h"
#include "policy/PolicyContext.h"
#include "policy/TableAnalysisPolicies.h"
#include "text/StatementFile.h"
#include "text/ProductIdentity.h"

// The version text ResetPolicies sets when it keeps owned objects or has no Context;
// AttachContext, and a reset with a Context, put the product's name and short version in its
// place.
static constexpr const char* kPlaceholderVersion = "Qvarnel ?.?";
// The indent markup every reset restores; CopyPolicies takes the source's instead.
static constexpr const char* kIndentOpenReset = "DIV STYLE=\"margin-left:24pt; margin-right:0pt;\"";
static constexpr const char* kIndentCloseReset = "DIV";
// The characters of "Bullet point characters" that become bullet characters.
static constexpr int kBulletCharsFromPolicy = 6;

// The policy list is built before ResetPolicies, which resets it to defaults. The table policies
// and link dictionary must exist too, because a later reset without keep dereferences both.
// context_ is null here, so this first reset registers no ProductTen rows, uses the non-RTF fonts
// and sets the version from kPlaceholderVersion.
FileControl::FileControl()
    : linkDictionary_(nullptr), defaultTablePolicies_(nullptr), context_(nullptr) {
  policyList_.BuildSectionedPolicies();
  defaultTablePolicies_ = std::make_unique<TableAnalysisPolicies>("Default");
  linkDictionary_ = std::make_unique<LinkDictionary>();
  ResetPolicies(1);
}

FileControl::~FileControl() { FreeOwnedObjects(); }

// Builds "PROGRAM ERROR: FC::<method> called for <what>", e.g. "PROGRAM ERROR: FC::Int called for
// a policy of another kind", and reports it at level 10.
void FileControl::ReportMisuse(const char* method, const char* what) {
  TextString message("PROGRAM ERROR: FC::");
  message.Append(method);
  message.Append(" called for ");
  message.Append(what);
  ReportMessage(message.GetText(), 10);
}

// Returns the row's slot, or -1 after one report. An unknown id is caught before the kind is
// compared, so GetPolicyRow only ever sees a known id.
int FileControl::SlotOf(PolicyId id, PolicyKind kind, const char* method) {
  if (!IsKnownPolicy(id)) {
    ReportMisuse(method, "an unknown policy");
    return -1;
  }
  const PolicyRow& row = GetPolicyRow(id);
  if (row.kind != kind) {
    ReportMisuse(method, "a policy of another kind");
    return -1;
  }
  return static_cast<int>(row.slot);
}

// The change is counted before the lookup because the caller gets a writable reference, so even a
// plain read through these accessors marks the derived reading stale. A slot at or beyond N also
// falls to the spare, but without a report.
template <class P, std::size_t N>
P& FileControl::PolicyOfKind(std::array<P, N>& policies, P& spare, PolicyId id, PolicyKind kind,
                             const char* method) {
  ++policyChanges_;
  const int slot = SlotOf(id, kind, method);
  if (slot >= 0 && static_cast<std::size_t>(slot) < N) return policies[slot];
  // A fresh spare each time: what a wrong caller wrote last time does not leak into the next.
  spare = P{};
  return spare;
}

IntPolicy& FileControl::Int(PolicyId id) {
  return PolicyOfKind(ints_, spares_.ints, id, PolicyKind::Int, "Int");
}
BoolPolicy& FileControl::Bool(PolicyId id) {
  return PolicyOfKind(bools_, spares_.bools, id, PolicyKind::Bool, "Bool");
}
TextPolicy& FileControl::Text(PolicyId id) {
  return PolicyOfKind(texts_, spares_.texts, id, PolicyKind::Text, "Text");
}
AlignPolicy& FileControl::Align(PolicyId id) {
  return PolicyOfKind(aligns_, spares_.aligns, id, PolicyKind::Align, "Align");
}
ColourPolicy& FileControl::Colour(PolicyId id) {
  return PolicyOfKind(colours_, spares_.colours, id, PolicyKind::Colour, "Colour");
}
FontPolicy& FileControl::Font(PolicyId id) {
  return PolicyOfKind(fonts_, spares_.fonts, id, PolicyKind::Font, "Font");
}
ListPolicy& FileControl::List(PolicyId id) {
  return PolicyOfKind(lists_, spares_.lists, id, PolicyKind::List, "List");
}

// Dispatches on the row's kind to the typed accessor, so the change count and kind check happen
// there. An unknown id hands back the number spare, cleared, as a CorePolicy.
CorePolicy& FileControl::Policy(PolicyId id) {
  if (!IsKnownPolicy(id)) {
    ReportMisuse("Policy", "an unknown policy");
    spares_.ints = IntPolicy{};
    return spares_.ints;
  }
  switch (GetPolicyRow(id).kind) {
    case PolicyKind::Int: return Int(id);
    case PolicyKind::Bool: return Bool(id);
    case PolicyKind::Text: return Text(id);
    case PolicyKind::Align: return Align(id);
    case PolicyKind::Colour: return Colour(id);
    case PolicyKind::Font: return Font(id);
    case PolicyKind::List: return List(id);
  }
  // Reached only when the row's kind is none of the seven enumerators handled above.
  ReportMisuse("Policy", "a policy of no known kind");
  spares_.ints = IntPolicy{};
  return spares_.ints;
}

// Goes through Mutable(), so a const read still counts a change, and a bad id still reports and
// clears a spare.
const CorePolicy& FileControl::Policy(PolicyId id) const { return Mutable().Policy(id); }

// Used when GetInt meets a known policy that is not a number policy, or an unknown id; the message
// tells the two apart, and the result is 0.
int FileControl::MisusedGetInt(PolicyId id) const {
  Mutable().ReportMisuse("GetInt", IsKnownPolicy(id) ? "a text policy" : "an unknown policy");
  return 0;
}

// Returns a reference into the text spare, emptied on each call; it stays empty only until the
// next bad call to Text or GetText.
const TextString& FileControl::MisusedGetText(PolicyId id) const {
  FileControl& self = Mutable();
  self.ReportMisuse("GetText", IsKnownPolicy(id) ? "a number policy" : "an unknown policy");
  self.spares_.texts = TextPolicy{};
  return self.spares_.texts.value;
}

// A ProductTen row is registered only while the Context's product matches, so Copy and Merge skip
// the rows that ResetPolicies left out.
bool FileControl::IsRegistered(PolicyId id) const {
  if (!IsKnownPolicy(id)) return false;
  return GetPolicyRow(id).readRule != PolicyReadRule::ProductTen || IsProductTen();
}

// -1 without a Context, which never equals kOutputRtf, so a reset before AttachContext keeps the
// plain font defaults.
int FileControl::ContextOutputType() const {
  return context_ != nullptr ? context_->GetOutputType() : -1;
}

bool FileControl::IsProductTen() const {
  return context_ != nullptr && context_->GetProductId() == kProductPembrelle;
}

// The code is always stored, but the set mark is only raised here. ResetPolicies clears it, and
// MergePolicies passes the rule set on only when the source's mark is up.
void FileControl::SetRuleSet(int code, int setExplicitly) {
  ruleSet_ = code;
  if (setExplicitly) ruleSetSet_ = 1;
}

// Row texts are string literals, so their data() is NUL-terminated.
void FileControl::RegisterPolicy(const PolicyRow& row, bool rtfFonts) {
  // Writes the row's default into the slot of the array for its kind; a number policy also takes
  // the row's minimum and maximum.
  switch (row.kind) {
    case PolicyKind::Int:
      InitScalarPolicy(ints_[row.slot], row.category, row.defaultValue, row.key.data());
      ints_[row.slot].minimum = row.range.minimum;
      ints_[row.slot].maximum = row.range.maximum;
      return;
    case PolicyKind::Bool:
      InitScalarPolicy(bools_[row.slot], row.category, row.defaultValue, row.key.data());
      return;
    case PolicyKind::Align:
      InitScalarPolicy(aligns_[row.slot], row.category, row.defaultValue, row.key.data());
      return;
    case PolicyKind::Text:
      InitTextPolicy(texts_[row.slot], row.category, row.defaultText.data(), row.key.data());
      return;
    case PolicyKind::Colour:
      InitTextPolicy(colours_[row.slot], row.category, row.defaultText.data(), row.key.data());
      return;
    case PolicyKind::Font:
      // For RTF output both the default and the key switch to the row's RTF variants, so the same
      // slot is read under a different key.
      InitFontPolicy(fonts_[row.slot], row.category,
                     rtfFonts ? row.rtfDefaultText.data() : row.defaultText.data(),
                     rtfFonts ? row.rtfKey.data() : row.key.data());
      return;
    case PolicyKind::List:
      InitListPolicy(lists_[row.slot], row.category, row.defaultValue, row.choices.data(),
                     row.key.data());
      return;
  }
}

// Clears the settings kept outside the policy list. The headings block is cleared field by field,
// and each heading and contents entry through Reset. bulletsActive_ starts at 1;
// TakeBulletCharsFromPolicy then fills the bullet characters from the policy.
void FileControl::ResetSpecialSettings() {
  indent_ = IndentPositions();
  hanging_ = HangingPositions();
  definitionChars_ = DefinitionChars();
  bulletChars_ = BulletChars();
  bulletsActive_ = 1;
  headings_.count = 0;
  headings_.outlineDepth = 0;
  headings_.markedTitles = 0;
  headings_.questionSections = 0;
  headings_.changelogEntries = 0;
  headings_.commentMargin = 0;
  headings_.commentTitleKinds.fill(0);
  headings_.sectionsAtMargin = 0;
  headings_.textMargin = 0;
  headings_.textEdge = 0;
  headings_.opensCentred = 0;
  headings_.centredHeadings = 0;
  headings_.runningTextBegins = 0;
  headings_.centredSections = 0;
  headings_.opensAsManualPage = 0;
  headings_.setExplicitly = 0;
  for (int i = 0; i < kHeadingLevels; ++i) {
    headings_.headings[i].Reset();
    headings_.contents[i].Reset();
  }
  usenetGroups_.Clear();
  usenetGroupsSet_ = 0;
  documentSectionsSet_ = 0;
  linkDefinitionsRead_ = 0;
  textCommandsLoaded_ = 0;
}

// The words of the default title; each tag name in them stands between the delimiters.
static constexpr const char* kEnglishTitleWords =
    "Converted from \"FILENAME\" on TIMESTAMP by VERSION";
// Tried in this order at each position; the first name that starts the remaining words wins.
static constexpr std::string_view kTitleTags[] = {"FILENAME", "TIMESTAMP", "VERSION"};

// Copies the words byte by byte, wrapping each tag name in the delimiter policies. With delimiters
// "{" and "}", the English words become: Converted from "{FILENAME}" on {TIMESTAMP} by {VERSION}.
// The result becomes the title policy's default, keeping its category and key.
void FileControl::BuildDocumentTitle() {
  const TextString& start = Text(PolicyId::StartTagDelimiter).value;
  const TextString& end = Text(PolicyId::EndTagDelimiter).value;
  // The interface language's words where the run has them.
  const bool ownWords = context_ != nullptr && !context_->DocumentTitleWords.IsEmpty();
  const std::string_view words =
      ownWords ? context_->DocumentTitleWords.GetText() : kEnglishTitleWords;
  TextString title;
  for (std::size_t at = 0; at < words.size();) {
    const std::string_view rest = words.substr(at);
    const auto tag = std::find_if(std::begin(kTitleTags), std::end(kTitleTags),
                                  [&](std::string_view name) { return rest.starts_with(name); });
    if (tag == std::end(kTitleTags)) {
      title.AppendChar(words[at++]);
      continue;
    }
    title.Append(start);
    title.Append(std::string(*tag).c_str());
    title.Append(end);
    at += tag->size();
  }
  TextPolicy& policy = Text(PolicyId::DocumentTitle);
  InitTextPolicy(policy, policy.category, title.GetText(), policy.key.GetText());
}

// A title the user set is kept; otherwise the default is rebuilt, e.g. after the delimiters
// change.
void FileControl::RefreshDefaultDocumentTitle() {
  if (!IsSet(PolicyId::DocumentTitle)) BuildDocumentTitle();
}

// Takes at most six bytes: "*+-o" gives count 4, and a seven-byte text gives 6. An empty text
// leaves the held characters and bulletsActive_ as they were. Entries past n are not cleared.
void FileControl::TakeBulletCharsFromPolicy() {
  const TextString& text = Text(PolicyId::BulletPointCharacters).value;
  if (text.IsEmpty()) return;
  const int n = text.GetLength() < kBulletCharsFromPolicy ? text.GetLength() : kBulletCharsFromPolicy;
  for (int i = 0; i < n; ++i) bulletChars_.chars[i] = static_cast<unsigned char>(text.CharAt(i));
  bulletChars_.count = n;
  bulletsActive_ = 1;
}

// 1 when any kind of bullet is expected, the policy names characters, or characters are already
// held; 0 only when none applies.
void FileControl::RecomputeBulletsActive() {
  bulletsActive_ = (GetInt(PolicyId::ExpectNumberedBullets) || GetInt(PolicyId::ExpectAlphabeticBullets) ||
                    GetInt(PolicyId::ExpectRomanNumeralBullets) || GetInt(PolicyId::RecogniseOAsABullet) ||
                    GetInt(PolicyId::RecogniseDashAsABullet) ||
                    !GetText(PolicyId::BulletPointCharacters).IsEmpty() || bulletChars_.count > 0)
                       ? 1
                       : 0;
}

// The message policies go to the Context's handler; there is none to serve without a Context.
void FileControl::ResetPolicies(int keep) {
  // Nothing reads the derived values while the set changes: counted once, up front.
  ++policyChanges_;
  // With keep 0, the owned objects go, and the table policies, link dictionary and text commands
  // are cleared below. With keep 1 all of these survive, and the version takes the placeholder.
  if (!keep) FreeOwnedObjects();
  policyList_.ResetToDefaults();
  ruleSet_ = 0;
  ruleSetSet_ = 0;
  indentOpenMarkup_ = kIndentOpenReset;
  indentCloseMarkup_ = kIndentCloseReset;
  if (!keep) {
    defaultTablePolicies_->ResetPolicies(0);
    linkDictionary_->Clear();
    textCommands_.Clear();
  }
  // Both flags come from the Context as it stands now, so AttachContext must come before a reset
  // for the RTF fonts and ProductTen rows to be registered.
  const bool rtfFonts = ContextOutputType() == kOutputRtf;
  const bool productTen = IsProductTen();
  for (const PolicyRow& row : PolicyRows()) {
    if (row.readRule == PolicyReadRule::ProductTen && !productTen) continue;
    RegisterPolicy(row, rtfFonts);
  }
  // The special settings are cleared before bullets are taken from the freshly registered "Bullet
  // point characters" default.
  ResetSpecialSettings();
  TakeBulletCharsFromPolicy();
  // For RTF output the base font size defaults to 10 pt.
  if (rtfFonts) {
    IntPolicy& base = Int(PolicyId::BaseFONTSizeInPts);
    InitScalarPolicy(base, base.category, 10, base.key.GetText());
  }
  // Built after registration so the title uses the delimiter defaults just set.
  BuildDocumentTitle();
  ResetFileState(keep);
  if (keep || context_ == nullptr) {
    versionText_ = kPlaceholderVersion;
  } else {
    TextString name, shortVersion, fullVersion;
    GetProductNameAndVersion(name, shortVersion, fullVersion);
    versionText_ = name;
    versionText_.AppendChar(' ');
    versionText_.Append(shortVersion);
  }
  // Only with a Context: the message policies are passed to its handler.
  if (context_ != nullptr) ApplyHandlerSettings();
  heldRegion_ = nullptr;
  tablePolicyQueue_.clear();
  // The derived defaults come last, once every policy and setting is in place.
  ApplyDerivedDefaults(0, 0);
}

// Does not re-register policies: the ProductTen rows and font defaults stay as the last reset
// chose them until the next ResetPolicies.
void FileControl::AttachContext(PolicyContext* context) {
  context_ = context;
  TextString name, shortVersion, fullVersion;
  GetProductNameAndVersion(name, shortVersion, fullVersion);
  versionText_ = name;
  versionText_.AppendChar(' ');
  versionText_.Append(shortVersion);
  ApplyDerivedDefaults(0, 0);
}

void FileControl::CopyPolicies(const FileControl& source) {
  ++policyChanges_;
  // A full replacement: the set is reset without keep, then takes the source's values whether set
  // or not.
  ResetPolicies(0);
  ruleSet_ = source.ruleSet_;
  indentOpenMarkup_ = source.indentOpenMarkup_;
  indentCloseMarkup_ = source.indentCloseMarkup_;

  // Conversion Mode goes through the list so that its dependent [Detag] switches follow.
  const PolicySection& sourceControl = source.policyList_.GetSection(kControlSection);
  const CorePolicy* mode = sourceControl.Find(kConversionModePolicy);
  if (mode != nullptr) {
    policyList_.SetConversionMode(static_cast<const IntPolicy*>(mode)->value, 1, mode->set, 1);
  }
  for (int position = 0; position < kPolicySectionCount; ++position) {
    PolicySection& section = policyList_.GetSectionAt(position);
    if (section.GetId() == kControlSection) continue;
    section.CopyFrom(source.policyList_.GetSectionAt(position));
  }

  // source.Policy is the const overload, which goes through Mutable(), so reading the source also
  // raises the source's change count.
  for (const PolicyRow& row : PolicyRows()) {
    if (!IsRegistered(row.id)) continue;
    Policy(row.id).CopyValue(source.Policy(row.id));
  }

  indent_ = source.indent_;
  hanging_ = source.hanging_;
  definitionChars_ = source.definitionChars_;
  bulletChars_ = source.bulletChars_;
  // Recomputed from the copied policies and characters rather than copied.
  RecomputeBulletsActive();
  headings_.count = source.headings_.count;
  headings_.outlineDepth = source.headings_.outlineDepth;
  headings_.markedTitles = source.headings_.markedTitles;
  headings_.questionSections = source.headings_.questionSections;
  headings_.changelogEntries = source.headings_.changelogEntries;
  headings_.commentMargin = source.headings_.commentMargin;
  headings_.commentTitleKinds = source.headings_.commentTitleKinds;
  headings_.sectionsAtMargin = source.headings_.sectionsAtMargin;
  headings_.textMargin = source.headings_.textMargin;
  headings_.textEdge = source.headings_.textEdge;
  headings_.opensCentred = source.headings_.opensCentred;
  headings_.centredHeadings = source.headings_.centredHeadings;
  headings_.runningTextBegins = source.headings_.runningTextBegins;
  headings_.centredSections = source.headings_.centredSections;
  headings_.opensAsManualPage = source.headings_.opensAsManualPage;
  headings_.setExplicitly = source.headings_.setExplicitly;
  for (int i = 0; i < kHeadingLevels; ++i) {
    headings_.headings[i].CopyFrom(source.headings_.headings[i]);
    headings_.contents[i].CopyFrom(source.headings_.contents[i]);
  }

  usenetGroups_.CopyFrom(source.usenetGroups_);
  usenetGroupsSet_ = source.usenetGroupsSet_;
  documentSections_.CopyFrom(source.documentSections_);
  documentSectionsSet_ = source.documentSectionsSet_;
  textCommandsLoaded_ = source.textCommandsLoaded_;
  // Cleared first, then each command is copied with this set as its owner.
  textCommands_.Clear();
  textCommands_.CopyCommandsFrom(*this, source.textCommands_);
  defaultTablePolicies_->CopyFrom(*source.defaultTablePolicies_);
  // Only when both dictionaries exist; linkDefinitionsRead_ is copied only then.
  if (linkDictionary_ && source.linkDictionary_) {
    linkDictionary_->Clear();
    linkDictionary_->AddAll(*this, *source.linkDictionary_);
    linkDefinitionsRead_ = source.linkDefinitionsRead_;
  }
  ApplyDerivedDefaults(0, 0);
}

// Layers the source on top: each part is taken only when the source set it. A nonzero level also
// marks the taken parts as set here, so a later layer sees them as chosen.
void FileControl::MergePolicies(const FileControl& source, int level) {
  ++policyChanges_;
  if (source.ruleSetSet_) {
    ruleSet_ = source.ruleSet_;
    if (level) ruleSetSet_ = 1;
  }

  // Conversion Mode only when the source set it: taking an unset default would flip the
  // [Detag] switches and, with level, mark a mode nobody chose, which would then block the
  // mode of every later layer.
  const CorePolicy* mode = source.policyList_.GetSection(kControlSection).Find(kConversionModePolicy);
  if (mode != nullptr && mode->set) {
    policyList_.SetConversionMode(static_cast<const IntPolicy*>(mode)->value, 0, level ? 1 : 0, 1);
  }
  for (int position = 0; position < kPolicySectionCount; ++position) {
    PolicySection& section = policyList_.GetSectionAt(position);
    if (section.GetId() == kControlSection) continue;
    section.MergeFrom(level, source.policyList_.GetSectionAt(position));
  }

  for (const PolicyRow& row : PolicyRows()) {
    if (!IsRegistered(row.id)) continue;
    Policy(row.id).Merge(level, source.Policy(row.id));
  }

  // An indent list is taken only when it is marked set and holds at least one position.
  if (source.indent_.setExplicitly && source.indent_.count > 0) {
    indent_.present = source.indent_.present;
    indent_.count = source.indent_.count;
    for (int i = 0; i < kMaxPositions; ++i) indent_.positions[i] = source.indent_.positions[i];
    if (level) indent_.setExplicitly = 1;
  }
  if (source.hanging_.setExplicitly) {
    hanging_.count = source.hanging_.count;
    for (int i = 0; i < kMaxPositions; ++i) hanging_.positions[i] = source.hanging_.positions[i];
    if (level) hanging_.setExplicitly = 1;
  }
  if (source.definitionChars_.setExplicitly) {
    // Keeps an earlier set mark even when level is 0.
    const int mark = definitionChars_.setExplicitly || level;
    definitionChars_ = source.definitionChars_;
    definitionChars_.setExplicitly = mark;
  }
  if (source.bulletChars_.setExplicitly) {
    bulletChars_.given = source.bulletChars_.given;
    bulletChars_.count = source.bulletChars_.count;
    // Copies no more than kMaxBulletChars, whatever the source's count says.
    for (int i = 0; i < source.bulletChars_.count && i < kMaxBulletChars; ++i) {
      bulletChars_.chars[i] = source.bulletChars_.chars[i];
    }
    if (level) bulletChars_.setExplicitly = 1;
  }
  // Runs after the merge, so a non-empty "Bullet point characters" policy overwrites the first
  // characters just merged.
  TakeBulletCharsFromPolicy();
  if (source.headings_.setExplicitly) {
    headings_.count = source.headings_.count;
    for (int i = 0; i < kHeadingLevels; ++i) {
      headings_.headings[i].CopyFrom(source.headings_.headings[i]);
      headings_.contents[i].CopyFrom(source.headings_.contents[i]);
    }
    if (level) headings_.setExplicitly = 1;
  }

  // Group and section lists are appended to, not replaced.
  if (source.usenetGroupsSet_) {
    usenetGroups_.AppendList(source.usenetGroups_);
    if (level) usenetGroupsSet_ = 1;
  }
  if (source.documentSectionsSet_) {
    documentSections_.AppendList(source.documentSections_);
    if (level) documentSectionsSet_ = 1;
  }
  // The commands are replaced whole when the source loaded commands or set a command file.
  if (source.textCommandsLoaded_ || source.IsSet(PolicyId::TextCommandFile)) {
    textCommands_.Clear();
    textCommands_.CopyCommandsFrom(*this, source.textCommands_);
  }
  if (source.linkDefinitionsRead_ && linkDictionary_ && source.linkDictionary_) {
    linkDictionary_->Clear();
    linkDictionary_->AddAll(*this, *source.linkDictionary_);
    linkDefinitionsRead_ = 1;
  }
  // Table policies merge on every call; that MergeFrom gets the level to decide what it takes.
  defaultTablePolicies_->MergeFrom(level, *source.defaultTablePolicies_);
  ApplyDerivedDefaults(0, 0);
}

// Encodings in which the policy calculation and the entity routines must not assume
// Latin-1 text.
static constexpr std::string_view kNonLatin1Encodings[] = {
    "ar-sy",        "windows-1250", "iso-8859-2",   "iso-8859-3",   "iso-8859-4",
    "iso-8859-5",   "iso-8859-8",   "iso-8859-10",  "koi8-r",       "windows-1251",
    "windows-1253", "windows-1254", "windows-1256",
};
// A name may appear in more than one table; UpdateEncodingMarks checks each table on its own.
static constexpr std::string_view kSingleByteEncodings[] = {
    "us-ascii",     "ascii",        "windows-1252", "iso-8859-1",   "ar-sy",
    "windows-1250", "iso-8859-2",   "iso-8859-3",   "iso-8859-4",   "iso-8859-5",
    "iso-8859-8",   "iso-8859-10",  "koi8-r",       "windows-1251", "windows-1253",
    "windows-1254", "windows-1256",
};
// Multi-byte or special sets: no entities, no plain-encoding assumptions.
static constexpr std::string_view kSpecialEncodings[] = {
    "ar-sy",        "x-sjis",       "big5",         "csbig5",       "gb2312",
    "csgb2312",     "x-euc-tw",     "shift_jis",    "csShiftJIS",   "ms_Kanji",
    "x-euc-jp",     "euc-kr",       "iso-2022-kr",  "iso-2022-jp",  "tis-620",
    "iso-8859-7",   "iso-8859-8",   "koi8-r",       "UTF-8",        "windows-1250",
    "windows-1251", "windows-1253", "windows-1254", "windows-1256",
};

// Checks the length first, so only a name of the same length can pass Compare.
template <std::size_t N>
static bool IsOneOf(const TextString& encoding, const std::string_view (&names)[N]) {
  for (const std::string_view name : names) {
    if (encoding.GetLength() == static_cast<int>(name.size()) && encoding.Compare(name.data(), 0, 0)) return true;
  }
  return false;
}

// "koi8-r" is in all three tables, so nonLatin1_ and singleByteEncoding_ are 1, and entityMark_
// and plainEncoding_ are 0. "iso-8859-1" gives 0, 1, 1, 1. An empty value matches no table and
// gives 0, 0, 1, 1.
void FileControl::UpdateEncodingMarks() {
  // The running text's reading holds a mark.
  ++policyChanges_;
  const TextString& encoding = GetText(PolicyId::CharacterEncoding);
  nonLatin1_ = IsOneOf(encoding, kNonLatin1Encodings) ? 1 : 0;
  singleByteEncoding_ = IsOneOf(encoding, kSingleByteEncodings) ? 1 : 0;
  const bool special = IsOneOf(encoding, kSpecialEncodings);
  entityMark_ = special ? 0 : 1;
  plainEncoding_ = special ? 0 : 1;
}

// ---- Switches and running text of the reading ----

namespace {

// Each switch of the reading and the policy that carries it in a policy set.
struct SwitchPolicy {
  ReadingSwitch ReadingSwitches::*member;
  PolicyId policy;
};
// Drives the loop in DeriveReading: each switch takes its policy's value and set mark.
constexpr SwitchPolicy kSwitchPolicies[] = {
    {&ReadingSwitches::contentsList, PolicyId::ExpectContentsList},
    {&ReadingSwitches::numberedHeadings, PolicyId::ExpectNumberedHeadings},
    {&ReadingSwitches::secondWordHeadings, PolicyId::ExpectSecondWordHeadings},
    {&ReadingSwitches::underlinedHeadings, PolicyId::ExpectUnderlinedHeadings},
    {&ReadingSwitches::capitalisedHeadings, PolicyId::ExpectCapitalisedHeadings},
    {&ReadingSwitches::embeddedHeadings, PolicyId::ExpectEmbeddedHeadings},
    {&ReadingSwitches::blankLinesBetweenParas, PolicyId::ExpectBlankLinesBetweenParas},
    {&ReadingSwitches::codeSamples, PolicyId::ExpectCodeSamples},
    {&ReadingSwitches::numberedBullets, PolicyId::ExpectNumberedBullets},
    {&ReadingSwitches::alphabeticBullets, PolicyId::ExpectAlphabeticBullets},
    {&ReadingSwitches::romanNumeralBullets, PolicyId::ExpectRomanNumeralBullets},
};

}  // namespace

// "Character encoding" values under which Windows punctuation is made plain.
static bool IsLatin1Encoding(const TextString& encoding) {
  // An empty encoding counts as Latin-1. This check uses Compare directly, without IsOneOf's
  // length check.
  return encoding.IsEmpty() || encoding.Compare("ascii", 0, 0) ||
         encoding.Compare("iso-8859-1", 0, 0);
}

// CopyColumns reads kMax entries from an array of kMaxPositions, so the two sizes must match.
static_assert(ReadingColumns::kMax == FileControl::kMaxPositions,
              "the reading keeps every position of a list");

// A list of positions of the set as the reading keeps it.
static void CopyColumns(ReadingColumns& to, int count,
                        const int (&positions)[FileControl::kMaxPositions]) {
  // Every entry is copied, but last comes only from the first count entries that are not negative:
  // count 3 with {4, -1, 8} gives 8, and count 0 gives -1.
  to.count = count;
  to.last = -1;
  for (int i = 0; i < ReadingColumns::kMax; ++i) {
    to.columns[i] = positions[i];
    if (i < count && positions[i] >= 0)
      to.last = positions[i];
  }
}

// A const method that fills the cached switches and running-text reading; those members change
// even through a const FileControl.
void FileControl::DeriveReading() const {
  for (const SwitchPolicy& row : kSwitchPolicies) {
    ReadingSwitch& slot = switches_.*row.member;
    slot.on = GetInt(row.policy) != 0;
    slot.set = IsSet(row.policy) != 0;
  }
  RunningTextReading& text = runningText_;
  text.paragraphOffset = GetInt(PolicyId::NewParagraphOffset);
  CopyColumns(text.indentPositions, indent_.count, indent_.positions);
  CopyColumns(text.hangingPositions, hanging_.count, hanging_.positions);
  text.dashMarksDefinitions = definitionChars_.dashAccepted != 0;
  text.dashAlone = definitionChars_.dashStrong != 0;
  text.colonMarksDefinitions = definitionChars_.colonAccepted != 0;
  text.colonAlone = definitionChars_.colonStrong != 0;
  text.latin1Set = IsLatin1Encoding(GetText(PolicyId::CharacterEncoding));
  text.nonLatin1Set = nonLatin1_ != 0;
  // Stamped after every read, so a later difference from policyChanges_ shows the cached reading
  // is stale.
  readingChangeCount_ = policyChanges_;
  readingDerived_ = true;
}
