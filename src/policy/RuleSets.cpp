/*
 * Holds the policy values that forcing rule sets impose and the values a simple file takes,
 * together with the FileControl steps that turn loaded policies into working settings.
 * ApplyDerivedDefaults runs the steps in a fixed order, from rule set values, output type, limits
 * and splitting through encodings, extension, contents list, heading tags, indentation, fonts,
 * emphasis, bullets and lists. Later steps read values that earlier ones wrote, so reordering them
 * changes results. ApplyCommandSettings merges command-line switches into the policies, and when a
 * rule set is named it loads the set as a policy line and reruns ApplyDerivedDefaults. The helpers
 * SetValue, SetUnlessSet and SetMarked differ only in how they treat the explicit-set flag.
 */
#include "policy/RuleSets.h"


#include "policy/ValueConversions.h"
#include "policy/PolicyContext.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "policy/TableAnalysisPolicies.h"

using P = PolicyId;
using T = TablePolicyId;

// Forced and ForcedText target a main policy by PolicyId; the table builders target a table
// policy, and the ProductTen one is skipped in ApplyRuleSetValues unless the product identity is
// 10.
static constexpr RuleSetValue Forced(PolicyId id, int number) {
  return {RuleSetTarget::Policy, static_cast<std::uint16_t>(id), number, {}};
}
static constexpr RuleSetValue ForcedText(PolicyId id, std::string_view text) {
  return {RuleSetTarget::Policy, static_cast<std::uint16_t>(id), 0, text};
}
static constexpr RuleSetValue ForcedTable(TablePolicyId id, int number) {
  return {RuleSetTarget::TablePolicy, static_cast<std::uint16_t>(id), number, {}};
}
static constexpr RuleSetValue ForcedTableProductTen(TablePolicyId id, int number) {
  return {RuleSetTarget::TablePolicyProductTen, static_cast<std::uint16_t>(id), number, {}};
}

static constexpr int kJustified = 4;

// Every forcing rule set applies these first; ApplyRuleSetValues then walks the set's own list
// from OwnRuleSetValues.
static constexpr RuleSetValue kCommonValues[] = {
    Forced(P::PageWidth, 80),
    Forced(P::TextJustification, kJustified),
    Forced(P::FirstLineIndentationInBlocks, 0),
    Forced(P::KeepItSimple, kNo),
    Forced(P::ExpectNumberedHeadings, kNo),
    Forced(P::ExpectUnderlinedHeadings, kNo),
    Forced(P::ExpectCapitalisedHeadings, kNo),
    Forced(P::ExpectEmbeddedHeadings, kNo),
    Forced(P::CenterFirstHeading, kNo),
    Forced(P::UseNumberedSequenceInFileNames, kNo),
    Forced(P::ExpectNumberedBullets, kNo),
    Forced(P::ExpectAlphabeticBullets, kNo),
    Forced(P::ExpectRomanNumeralBullets, kNo),
    Forced(P::ExpectCodeSamples, kNo),
    Forced(P::LookForWhiteSpace, kNo),
    Forced(P::LookForMAILAndUSENETHeaders, kNo),
    Forced(P::LookForPreformattedText, kNo),
    Forced(P::LookForDiagrams, kNo),
    Forced(P::LookForCharacterEncodings, kNo),
    Forced(P::LookForIndentation, kNo),
    Forced(P::LookForThisAndThatEmphasis, kNo),
    Forced(P::LookForShortLines, kNo),
    Forced(P::LookForBullets, kNo),
    Forced(P::LookForQuotedText, kNo),
    Forced(P::LookForUnderlinedText, kNo),
    Forced(P::LookForHorizontalRulers, kNo),
    Forced(P::LookForHangingParagraphs, kNo),
    Forced(P::SearchForDefinitions, kNo),
    Forced(P::AttemptTABLEGeneration, kNo),
    Forced(P::IgnoreMultipleBlankLines, kYes),
    ForcedTable(T::AddWidthMarkup, kYes),
    ForcedTable(T::PercentageWidths, kYes),
    Forced(P::MinimiseHTMLFileSize, kYes),
    Forced(P::BreakUpLongHTMLLines, kNo),
    Forced(P::ExpectContentsList, kNo),
    Forced(P::MonitorTagGeneration, kNo),
    Forced(P::RemoveRedundantTags, kYes),
    ForcedText(P::StartTagDelimiter, "[_["),
    ForcedText(P::EndTagDelimiter, "]_]"),
    Forced(P::CreateNEWSLinks, kNo),
    Forced(P::CreateGopherLinks, kNo),
    Forced(P::CreateTelnetLinks, kNo),
    Forced(P::CreateFTPLinks, kNo),
    Forced(P::CrossRefsAtLevel, 0),
    Forced(P::AddContentsList, kYes),
    Forced(P::ContentsStyleCode, 1),
    Forced(P::UseEMAndSTRONGMarkup, kNo),
    Forced(P::PInsideListUsageCode, 1),
    Forced(P::SuppressURLMessages, kYes),
    Forced(P::SuppressINFOMessages, kNo),
    Forced(P::SuppressWARNINGMessages, kNo),
    Forced(P::SuppressTAGERRORMessages, kNo),
    Forced(P::SuppressProgramERRORMessages, kNo),
    Forced(P::BaseFONTSizeInPts, 10),
    Forced(P::DeltaFONTSizeInPts, 0),
    Forced(P::FontStretchFactorInPercent, 0),
    Forced(P::AddFONTMarkup, kYes),
    Forced(P::AddFONTSizeMarkup, kYes),
    Forced(P::ApplyFONTToEmptyTableCells, kYes),
    Forced(P::LabelStyleClasses, kYes),
    Forced(P::AddFONTStyleMarkup, kYes),
    ForcedTableProductTen(T::ColourDotLeaders, kNo),
    ForcedTable(T::CellSpacing, 0),
    ForcedTable(T::CellPadding, 0),
};

// "HTML version to be targeted" is a choice: 1 HTML 3.2, 2 HTML 4.0 Transitional.
static constexpr RuleSetValue kPembrelleValues[] = {
    Forced(P::HTMLVersionToBeTargeted, 2),
    Forced(P::ListMarkupCode, 1),
    Forced(P::IndentationMarkupCode, 2),
    Forced(P::UseIncrementalIndentationMarkup, kYes),
    Forced(P::UseOfMicrosoftEntitiesCode, -1),
    Forced(P::UseOfHTML40EntitiesCode, 1),
    Forced(P::CreateEmbeddedStyleSheet, kYes),
};

// Zur targets HTML 3.2 (choice 1). Its indentation code -1 becomes the "UL DUMMY" markup in
// ApplyIndentationMarkup.
static constexpr RuleSetValue kZurValues[] = {
    Forced(P::AvoidTagBreaks, kYes),
    Forced(P::CreateMailtoLinks, kNo),
    Forced(P::CreateHyperlinks, kNo),
    Forced(P::HTMLVersionToBeTargeted, 1),
    Forced(P::ListMarkupCode, 1),
    Forced(P::IndentationMarkupCode, -1),
    Forced(P::UseIncrementalIndentationMarkup, kNo),
    Forced(P::UseOfMicrosoftEntitiesCode, -1),
    Forced(P::UseOfHTML40EntitiesCode, 0),
    Forced(P::CreateEmbeddedStyleSheet, kNo),
};

// With overUser true the value replaces even an explicitly set policy (SetValue); otherwise it
// fills only policies nobody set (SetUnlessSet).
static constexpr SimpleFileValue Simple(PolicyId id, int value, bool overUser) {
  return {static_cast<std::uint16_t>(id), value, overUser};
}

// A simple file expects little structure: underlined headings at most, no bullets, no
// contents list.
static constexpr SimpleFileValue kSimpleFileValues[] = {
    Simple(P::ExpectUnderlinedHeadings, kYes, false),
    Simple(P::ExpectNumberedBullets, kNo, false),
    Simple(P::ExpectAlphabeticBullets, kNo, false),
    Simple(P::ExpectRomanNumeralBullets, kNo, false),
    Simple(P::ExpectCapitalisedHeadings, kNo, false),
    Simple(P::ExpectEmbeddedHeadings, kNo, false),
    Simple(P::ExpectNumberedHeadings, kNo, true),
    Simple(P::UseDLMarkupForDefnParas, kNo, true),
    Simple(P::ExpectContentsList, kNo, true),
};

std::span<const SimpleFileValue> SimpleFileValues() { return kSimpleFileValues; }

std::span<const RuleSetValue> CommonRuleSetValues() { return kCommonValues; }

// Any other code, kRuleSetNone included, gets an empty span, so only the common values apply.
std::span<const RuleSetValue> OwnRuleSetValues(int code) {
  if (code == kRuleSetPembrelle) return kPembrelleValues;
  if (code == kRuleSetZur) return kZurValues;
  return {};
}

// ---- Derived defaults ----

// Emphasis switches of "[Text formatting]": "Highlight *bold* and _italic_ text" is the older
// key of "Highlight bold and italic text".
static constexpr int kHighlightAsteriskEmphasisPolicy = 130;
// Both numbers index policies of the text-formatting section through PolicySection calls; they are
// not PolicyId values.
static constexpr int kHighlightEmphasisPolicy = 126;

// The numeric kinds share ScalarPolicy; a text kind here is a wrong id in this file.
static ScalarPolicy& Scalar(FileControl& fc, PolicyId id) {
  // IsKnownPolicy is tested first because GetPolicyRow requires it; an id made from a number past
  // the table would otherwise read beyond the rows.
  if (IsKnownPolicy(id)) {
    switch (GetPolicyRow(id).kind) {
      case PolicyKind::Bool: return fc.Bool(id);
      case PolicyKind::Align: return fc.Align(id);
      case PolicyKind::List: return fc.List(id);
      case PolicyKind::Int:
      case PolicyKind::Text:
      case PolicyKind::Colour:
      case PolicyKind::Font: break;
    }
  }
  // Int answers the rest: an unknown or text policy is reported and gets a spare.
  return fc.Int(id);
}

// Overwrites the value but leaves the set flag as it was, so an unset policy still counts as unset
// afterwards.
static void SetValue(FileControl& fc, PolicyId id, int value) { Scalar(fc, id).value = value; }

// Policies set explicitly keep their value.
static void SetUnlessSet(FileControl& fc, PolicyId id, int value) {
  ScalarPolicy& policy = Scalar(fc, id);
  if (!policy.set) policy.value = value;
}

// Also marks the policy set, so later SetUnlessSet calls and IsSet tests treat the value like one
// the user gave.
static void SetMarked(FileControl& fc, PolicyId id, int value) {
  ScalarPolicy& policy = Scalar(fc, id);
  policy.value = value;
  policy.set = 1;
}

// Encoding names compare without regard to ASCII case, whole name only.
static bool IsEncoding(const TextString& encoding, std::string_view name) {
  // Names of a different length never match, so "iso-8859-1" is not taken for "iso-8859-15".
  return encoding.GetLength() == static_cast<int>(name.size()) && encoding.Compare(name.data(), 0, 0);
}

template <std::size_t N>
static bool IsAnyEncoding(const TextString& encoding, const std::string_view (&names)[N]) {
  for (const std::string_view name : names) {
    if (IsEncoding(encoding, name)) return true;
  }
  return false;
}

// Maps a character set to the proofing-language choice ApplyEncodingDefaults selects; the first
// matching row decides.
struct EncodingLanguage {
  std::string_view encoding;
  const char* language;  // a choice of "Language (for proofing)"
};
static constexpr EncodingLanguage kEncodingLanguages[] = {
    {"shift_jis", "Japanese"},    {"csShiftJIS", "Japanese"},   {"ms_Kanji", "Japanese"},
    {"x-euc-jp", "Japanese"},     {"x-sjis", "Japanese"},       {"iso-2022-jp", "Japanese"},
    {"euc-kr", "Korean"},         {"iso-2022-kr", "Korean"},    {"ks-c-5601-1987", "Korean"},
    {"iso-8859-3", "Turkish"},    {"windows-1254", "Turkish"},  {"iso-8859-9", "Turkish"},
    {"iso-8859-5", "Russian"},    {"koi8-r", "Russian"},        {"windows-1253", "Greek"},
};
// Chinese sets: the proofing language is never guessed from them.
static constexpr std::string_view kChineseEncodings[] = {"big5", "csbig5", "gb2312", "csgb2312",
                                                         "x-euc-tw"};
static constexpr std::string_view kRightToLeftEncodings[] = {"iso-8859-8", "ar-sy", "windows-1256"};

// The five font policies that IsAnyFontSet and RegisterFontSet walk.
static constexpr PolicyId kFontPolicies[] = {PolicyId::DefaultFont, PolicyId::HeadingFont,
                                             PolicyId::TableOfContentsFont, PolicyId::TableFont,
                                             PolicyId::FixedFont};

// A font set to none names no font: it is as if not set.
static bool IsAnyFontSet(const FileControl& fc) {
  for (const PolicyId id : kFontPolicies) {
    if (fc.IsSet(id) && !fc.GetText(id).IsEmpty()) return true;
  }
  return false;
}

// The fonts nobody set follow the output type: 12-point for HTML, 10-point for RTF.
static void RegisterFontSet(FileControl& fc, bool rtf) {
  // Explicitly set fonts are left alone. Each unset font is re-initialised in category 3 with
  // either the 10-point set and the RTF key or the 12-point set and the plain key.
  for (const PolicyId id : kFontPolicies) {
    FontPolicy& font = fc.Font(id);
    if (font.set) continue;
    const PolicyRow& row = GetPolicyRow(id);
    InitFontPolicy(font, 3, rtf ? row.rtfDefaultText.data() : row.defaultText.data(),
                   rtf ? row.rtfKey.data() : row.key.data());
  }
  IntPolicy& base = fc.Int(PolicyId::BaseFONTSizeInPts);
  // An unset base size is re-initialised with its own category and key, so only its number follows
  // the output type: 12 for HTML, 10 for RTF.
  if (!base.set) InitScalarPolicy(base, base.category, rtf ? 10 : 12, base.key.GetText());
}

// First resets indentation to a single position at column 0, with every other position -1, marked
// present and explicitly set. It then walks the common values and the rule set's own values in
// that order, passing force to each SetRuleSetValue.
void FileControl::ApplyRuleSetValues(int force) {
  indent_.count = 1;
  indent_.positions[0] = 0;
  for (int i = 1; i < kMaxPositions; ++i) indent_.positions[i] = -1;
  indent_.present = 1;
  indent_.setExplicitly = 1;
  for (const std::span<const RuleSetValue> values : {CommonRuleSetValues(), OwnRuleSetValues(ruleSet_)}) {
    for (const RuleSetValue& value : values) {
      // A default string_view has a null data(), so empty text is passed as "" and the callee
      // always gets a terminated string.
      const char* text = value.text.empty() ? "" : value.text.data();
      if (value.target == RuleSetTarget::Policy) {
        Policy(static_cast<PolicyId>(value.id)).SetRuleSetValue(*this, value.number, text, force);
        continue;
      }
      if (value.target == RuleSetTarget::TablePolicyProductTen && !IsProductTen()) continue;
      // Table values are dropped when no default table policies exist, and the ProductTen ones are
      // dropped for any other product.
      if (!defaultTablePolicies_) continue;
      defaultTablePolicies_->GetPolicy(static_cast<TablePolicyId>(value.id))
          .SetRuleSetValue(*this, value.number, text, force);
    }
  }
}

// Without a context nothing changes. HTML output registers the 12-point fonts and stops. RTF
// output and text with markers dropped both turn off definition search, both accepted definition
// characters and the contents list. Only RTF then justifies text unless set and registers the
// 10-point fonts. Any other output type is left unchanged.
void FileControl::ApplyOutputTypeDefaults() {
  if (context_ == nullptr) return;
  const int outputType = context_->GetOutputType();
  if (outputType == kOutputHtml) {
    RegisterFontSet(*this, false);
    return;
  }
  if (outputType != kOutputRtf && outputType != kOutputTextMarkersDropped) return;
  SetValue(*this, PolicyId::SearchForDefinitions, kNo);
  definitionChars_.dashAccepted = 0;
  definitionChars_.colonAccepted = 0;
  SetValue(*this, PolicyId::AddContentsList, kNo);
  if (outputType != kOutputRtf) return;
  SetUnlessSet(*this, PolicyId::TextJustification, 4);
  RegisterFontSet(*this, true);
}

void FileControl::ApplyEncodingDefaults() {
  const TextString& encoding = GetText(PolicyId::CharacterEncoding);
  // Runs before the early return, so the encoding marks are refreshed even for an empty, ascii or
  // iso-8859-1 encoding.
  UpdateEncodingMarks();
  if (encoding.IsEmpty() || IsEncoding(encoding, "ascii") || IsEncoding(encoding, "iso-8859-1")) return;
  // Any other encoding overrides DOS characters, turns off PCL codes unless set, and clears the
  // run's PCL flag.
  SetValue(*this, PolicyId::InputFileContainsDOSCharacters, kNo);
  SetUnlessSet(*this, PolicyId::InputFileContainsPCLCodes, kNo);
  if (context_ != nullptr) context_->Commands.pclCodes = 0;
  ListPolicy& language = List(PolicyId::LanguageForProofing);
  // The language is guessed only when the user did not set it and the encoding is not Chinese. For
  // example "KOI8-R" matches "koi8-r" and picks "Russian" if FindChoice finds it among the
  // choices; a choice of 0 or below leaves the value unchanged.
  if (!language.set && !IsAnyEncoding(encoding, kChineseEncodings)) {
    for (const EncodingLanguage& row : kEncodingLanguages) {
      if (!IsEncoding(encoding, row.encoding)) continue;
      const int choice = FindChoice(language.choices, TextString(row.language));
      if (choice > 0) language.value = choice;
      break;
    }
  }
  if (!plainEncoding_) SetValue(*this, PolicyId::LookForDiagrams, kNo);
  // Right-to-left sets keep the line structure and stop indentation detection, unless the user set
  // either policy.
  if (IsAnyEncoding(encoding, kRightToLeftEncodings)) {
    SetUnlessSet(*this, PolicyId::PreserveLineStructure, kYes);
    SetUnlessSet(*this, PolicyId::LookForIndentation, kNo);
  }
}

// The first match decides: RTF ".rtf"; plain text ".detag" for kProductQuorrel or ".txt"
// otherwise; DOS names ".HTM", which also forces UseHTMExtension on; UseHTMExtension ".htm";
// otherwise the OutputFileExtension policy, or ".html" when it is empty. Without a context the
// output type is -1, so only the HTML rules apply.
void FileControl::ComputeWorkingExtension() {
  const int outputType = context_ != nullptr ? context_->GetOutputType() : -1;
  if (outputType == kOutputRtf) {
    workingExtension_ = ".rtf";
    return;
  }
  if (outputType == kOutputPlainText) {
    // The text-stripping sibling names its text output ".detag".
    workingExtension_ = context_->GetProductId() == kProductQuorrel ? ".detag" : ".txt";
    return;
  }
  if (GetInt(PolicyId::UseDOSFilenames)) {
    SetValue(*this, PolicyId::UseHTMExtension, kYes);
    workingExtension_ = ".HTM";
    return;
  }
  if (GetInt(PolicyId::UseHTMExtension)) {
    workingExtension_ = ".htm";
    return;
  }
  const TextString& extension = GetText(PolicyId::OutputFileExtension);
  workingExtension_ = extension.IsEmpty() ? TextString(".html") : extension;
}

void FileControl::ApplyContentsListDefaults() {
  // A composition unit always gets both an inline and an external contents list, overriding any
  // setting.
  if (GetInt(PolicyId::InputFileIsACompositionUnit)) {
    SetValue(*this, PolicyId::AddContentsList, kYes);
    SetValue(*this, PolicyId::GenerateExternalContentsFile, kYes);
    return;
  }
  // Splitting means splitting at page markers or a split level above 0. For example, with
  // SplitLevel 2 and nothing set, AddContentsList becomes yes.
  const bool splitting = GetInt(PolicyId::SplitAtPageMarkers) || GetInt(PolicyId::SplitLevel) > 0;
  if (splitting) SetUnlessSet(*this, PolicyId::AddContentsList, kYes);
  // Reusing an existing list needs ExpectContentsList. When both are on, the generated list is
  // dropped unless AddContentsList was set.
  if (!GetInt(PolicyId::ExpectContentsList)) {
    SetValue(*this, PolicyId::UseAnyExistingContentsList, kNo);
  } else if (GetInt(PolicyId::UseAnyExistingContentsList)) {
    SetUnlessSet(*this, PolicyId::AddContentsList, kNo);
  }
  // Only an explicit yes counts here; a yes that was never set does not revive the contents list.
  const bool externalWanted = IsSet(PolicyId::GenerateExternalContentsFile) &&
                              GetInt(PolicyId::GenerateExternalContentsFile);
  // With no inline list, an explicit request for an external file turns the inline list back on;
  // otherwise the external file is turned off.
  if (!GetInt(PolicyId::AddContentsList)) {
    if (externalWanted) {
      SetValue(*this, PolicyId::AddContentsList, kYes);
    } else {
      SetValue(*this, PolicyId::GenerateExternalContentsFile, kNo);
    }
    return;
  }
  // A split document with a contents list writes no external file unless the user set that policy.
  if (splitting) SetUnlessSet(*this, PolicyId::GenerateExternalContentsFile, kNo);
}

static constexpr const char* kIndentMarginStyle = "DIV STYLE=\"margin-left:24pt; margin-right:0pt;\"";

void FileControl::ApplyIndentationMarkup() {
  IntPolicy& code = Int(PolicyId::IndentationMarkupCode);
  auto choose = [this](const char* open, const char* close) {
    indentOpenMarkup_ = open;
    indentCloseMarkup_ = close;
  };
  // Above HTML 3.2, an explicitly set nonzero code picks its markup: 1 BLOCKQUOTE, 3 DIV class
  // indent, -1 "UL DUMMY". Any other value, such as 2 or 7, takes the margin DIV and is stored as
  // 2.
  if (GetInt(PolicyId::HTMLVersionToBeTargeted) > 1) {
    if (code.value != 0 && code.set) {
      if (code.value == 1) {
        choose("BLOCKQUOTE", "BLOCKQUOTE");
      } else if (code.value == 3) {
        choose("DIV CLASS=\"indent\"", "DIV");
      } else if (code.value == -1) {
        choose("UL DUMMY", "UL DUMMY");
      } else {
        choose(kIndentMarginStyle, "DIV");
        code.value = 2;
      }
      return;
    }
    // An unset or zero code falls to the rule set: Pembrelle gets the margin DIV (code 2), every
    // other set gets BLOCKQUOTE (code 1).
    if (ruleSet_ == kRuleSetPembrelle) {
      choose(kIndentMarginStyle, "DIV");
      code.value = 2;
      return;
    }
    choose("BLOCKQUOTE", "BLOCKQUOTE");
    code.value = 1;
    return;
  }
  // For HTML 3.2 only -1 keeps its own markup; every other code uses BLOCKQUOTE.
  if (code.value == -1) {
    choose("UL DUMMY", "UL DUMMY");
    return;
  }
  choose("BLOCKQUOTE", "BLOCKQUOTE");
  // Codes 0 and 1 stay as they are. A higher code, for example 3, reports "Indentation pattern 3
  // not supported in HTML 3.2" and becomes 1. Step 15 reads the code after this step, so the
  // normalised value decides the style sheet there.
  if (code.value <= 1) return;
  TextString& message = GetMessageText();
  message = "WARNING: Indentation pattern ";
  message.AppendNumber('d', code.value, 0);
  message.Append(" not supported in HTML 3.2.  Switching to BLOCKQUOTEs");
  ReportMessage(message.GetText(), 10);
  code.value = 1;
}

void FileControl::ApplyFontMarkup() {
  // The effective size is base plus delta. When it does not map to HTML size 3 at the output stage
  // (an output pass, or HTML output), FONT and size markup are forced on.
  const int points = GetInt(PolicyId::BaseFONTSizeInPts) + GetInt(PolicyId::DeltaFONTSizeInPts);
  const bool outputStage =
      context_ != nullptr && (context_->OutputPass != 0 || context_->GetOutputType() == kOutputHtml);
  if (PointSizeToHtmlSize(points) != 3 && outputStage) {
    SetValue(*this, PolicyId::AddFONTMarkup, kYes);
    SetValue(*this, PolicyId::AddFONTSizeMarkup, kYes);
  }
  if (!IsAnyFontSet(*this)) return;
  int markup = kYes;
  // With a font set, HTML 3.2 always uses FONT markup. Later versions use either CSS (no FONT
  // markup, embedded style sheet on) or FONT markup (style sheet off), depending on
  // UseCSSToImplementFonts.
  if (GetInt(PolicyId::HTMLVersionToBeTargeted) != 1) {
    const bool css = GetInt(PolicyId::UseCSSToImplementFonts) != 0;
    markup = css ? kNo : kYes;
    SetValue(*this, PolicyId::CreateEmbeddedStyleSheet, css ? kYes : kNo);
  }
  SetValue(*this, PolicyId::AddFONTMarkup, markup);
  SetValue(*this, PolicyId::AddFONTSizeMarkup, markup);
}

void FileControl::ApplyDerivedDefaults(int /*ignored*/, int force) {
  // 1. The older key of the emphasis switch, when set, speaks for the newer one.
  PolicySection& formatting = policyList_.GetSection(kTextFormattingSection);
  // When the older emphasis key is set, its value is copied into the newer key, which is marked
  // set.
  if (formatting.IsSet(kHighlightAsteriskEmphasisPolicy)) {
    const int highlight = formatting.GetBool(kHighlightAsteriskEmphasisPolicy);
    formatting.SetBool(kHighlightEmphasisPolicy, highlight, 1);
    formatting.SetSetMark(kHighlightAsteriskEmphasisPolicy, highlight);
  }

  // 2. Rule set: a set without its own takes the one a policy line chose for the run.
  if (ruleSet_ == kRuleSetNone && context_ != nullptr) ruleSet_ = context_->Commands.ruleSetCode;
  // A nonzero code that is not a forcing set is only reported and applies no values; kRuleSetNone
  // does neither.
  if (ruleSet_ != kRuleSetNone && !IsForcingRuleSet(ruleSet_)) {
    ReportMessage("UNSUPPORTED CASE: Unexpected Rule Set", 10);
  } else if (IsForcingRuleSet(ruleSet_)) {
    ApplyRuleSetValues(force);
  }

  // 3. Output type.
  ApplyOutputTypeDefaults();

  // 4. Limits.
  if (GetInt(PolicyId::AutomaticCentringTolerance) < 2) SetValue(*this, PolicyId::AutomaticCentringTolerance, 2);
  // Unlike the centring tolerance, which is raised to 2, a tab size below 2 becomes 4; a tab size
  // of 1 gives 4.
  if (GetInt(PolicyId::TABSize) < 2) SetValue(*this, PolicyId::TABSize, 4);

  // 5. Splitting.
  const int splitLevel = GetInt(PolicyId::SplitLevel);
  // A split document gets a navigation bar unless the user set that policy either way.
  if (!IsSet(PolicyId::AddNavigationBar) && (splitLevel > 0 || GetInt(PolicyId::SplitAtPageMarkers)))
    SetValue(*this, PolicyId::AddNavigationBar, kYes);
  // An unset anchor level is raised to the split level and never lowered: split level 3 with
  // anchor level 1 gives 3.
  if (!IsSet(PolicyId::ContentsAnchorsLevel) && GetInt(PolicyId::ContentsAnchorsLevel) < splitLevel)
    SetValue(*this, PolicyId::ContentsAnchorsLevel, splitLevel);

  // 6. Title with the delimiters in force.
  if (!IsSet(PolicyId::DocumentTitle)) BuildDocumentTitle();

  // 7. A simple file expects little structure.
  if (GetInt(PolicyId::KeepItSimple)) {
    // Entries with overUser overwrite even values the user set; the rest fill only unset policies.
    for (const SimpleFileValue& simple : SimpleFileValues()) {
      const auto id = static_cast<PolicyId>(simple.id);
      if (simple.overUser)
        SetValue(*this, id, simple.value);
      else
        SetUnlessSet(*this, id, simple.value);
    }
    // Only a KeepItSimple marked set turns table generation off and clears its set flag.
    if (IsSet(PolicyId::KeepItSimple)) {
      BoolPolicy& tables = Bool(PolicyId::AttemptTABLEGeneration);
      tables.value = kNo;
      tables.set = 0;
    }
  }

  // 8, 9. Encodings.
  ApplyEncodingDefaults();

  // 10. Output extension.
  ComputeWorkingExtension();

  // 11. Contents list.
  ApplyContentsListDefaults();

  // 12. Heading tags: the smallest tag has the larger number.
  IntPolicy& smallest = Int(PolicyId::SmallestAllowedHnTag);
  IntPolicy& largest = Int(PolicyId::LargestAllowedHnTag);
  // Each bound is clamped to 1..6. The larger number is the smaller tag, so smallest below largest
  // is inverted and both fall back to 3: 2 and 5 give 3 and 3, while 9 and 0 give 6 and 1.
  smallest.value = smallest.value < 1 ? 1 : (smallest.value > 6 ? 6 : smallest.value);
  largest.value = largest.value < 1 ? 1 : (largest.value > 6 ? 6 : largest.value);
  if (smallest.value < largest.value) {
    smallest.value = 3;
    largest.value = 3;
  }

  // 13. Indentation markup.
  ApplyIndentationMarkup();

  // 14. FONT tags, unless fonts go through CSS or are not marked up at all.
  if (context_ != nullptr) {
    // CSS counts only above HTML 3.2, so UseCSSToImplementFonts with version 1 still leaves FONT
    // tags on unless all font markup is suppressed.
    const bool css = GetInt(PolicyId::UseCSSToImplementFonts) != 0 &&
                     GetInt(PolicyId::HTMLVersionToBeTargeted) > 1;
    context_->Commands.fontTags = css || GetInt(PolicyId::SuppressAllFontMarkup) != 0 ? 0 : 1;
  }

  // 15. Embedded style sheet.
  if (ruleSet_ != kRuleSetZur && GetInt(PolicyId::IndentationMarkupCode) > 1)
    SetValue(*this, PolicyId::CreateEmbeddedStyleSheet, kYes);
  // A heading colour set by the user needs the embedded style sheet whatever the rule set.
  if (IsSet(PolicyId::HeadingsColour)) SetValue(*this, PolicyId::CreateEmbeddedStyleSheet, kYes);
  if (GetInt(PolicyId::UseCSSToImplementFonts) && IsAnyFontSet(*this))
    SetValue(*this, PolicyId::CreateEmbeddedStyleSheet, kYes);

  // 16. Font markup.
  ApplyFontMarkup();

  // 17. Emphasis tags.
  const bool strong = GetInt(PolicyId::UseEMAndSTRONGMarkup) != 0;
  // Chosen after the rule set and all loading, so the emphasis tags follow the final
  // UseEMAndSTRONGMarkup.
  boldOpen_ = strong ? "<STRONG>" : "<B>";
  boldClose_ = strong ? "</STRONG>" : "</B>";
  italicOpen_ = strong ? "<EM>" : "<I>";
  italicClose_ = strong ? "</EM>" : "</I>";

  // 18. Bullets.
  RecomputeBulletsActive();

  // 19. Help source keeps no underlining by default.
  if (GetInt(PolicyId::MakeWindowsHelpSourceFile))
    SetUnlessSet(*this, PolicyId::PreserveUnderliningOfHeadings, kNo);

  // 20. Paragraphs inside lists.
  IntPolicy& paragraphs = Int(PolicyId::PInsideListUsageCode);
  // With list code 1, usage 0 becomes 1 and usage 2 becomes 3, both marked set, and other values
  // stay. Any other list code gives 0 for code 2 and 1 for the rest, without touching the set
  // flag.
  const int listCode = GetInt(PolicyId::ListMarkupCode);
  if (listCode == 1) {
    if (paragraphs.value == 0) SetMarked(*this, PolicyId::PInsideListUsageCode, 1);
    if (paragraphs.value == 2) SetMarked(*this, PolicyId::PInsideListUsageCode, 3);
  } else {
    paragraphs.value = listCode == 2 ? 0 : 1;
  }

  // 21.
  if (context_ != nullptr && GetInt(PolicyId::InputFileContainsPCLCodes))
    context_->Commands.pclCodes = 0;

  // 22. HTML 3.2 knows neither.
  if (GetInt(PolicyId::HTMLVersionToBeTargeted) == 1) {
    // Applied after the rule set and indentation steps, so HTML 3.2 ends without incremental
    // indentation or HTML 4.0 entities whatever set them.
    SetValue(*this, PolicyId::UseIncrementalIndentationMarkup, kNo);
    SetValue(*this, PolicyId::UseOfHTML40EntitiesCode, 0);
  }

  // 23. RTF base size.
  if (context_ != nullptr && context_->GetOutputType() == kOutputRtf && !IsSet(PolicyId::BaseFONTSizeInPts))
    SetValue(*this, PolicyId::BaseFONTSizeInPts, 10);
}

// ---- Command-line settings ----

// A command-line switch goes into a policy nobody set explicitly (with whenOn, also into a
// set one when the switch is on); an "on" switch marks the policy set.
static void TakeCommandSwitch(FileControl& fc, PolicyId id, int value, bool whenOn) {
  // An off switch never changes the set flag. With whenOn, an on switch overrides a policy file:
  // AddContentsList set to no becomes yes. Without whenOn, a value already set stays: KeepItSimple
  // set to no stays no, though the switch marks it set.
  BoolPolicy& policy = fc.Bool(id);
  if (!policy.set || (whenOn && value)) policy.value = value;
  if (value) policy.set = 1;
}

// The signed offset from the command-line level, shift and count.
static int CommandOffsetOf(const CommandSettings& commands) {
  const int level = commands.offsetLevel;
  const int shift = commands.offsetShift;
  const int count = commands.offsetCount;
  // Levels 6 and above give -1 whatever the shift and count.
  if (level >= 6) return -1;
  // The shift gives a step: below -8 gives 4, -8 and -7 give 3, -6 and -5 give 2, -4 to -1 give 1,
  // and 0 or more gives 0.
  int d = shift < -8 ? 4 : shift < -6 ? 3 : shift < -4 ? 2 : shift < 0 ? 1 : 0;
  // A shift below -10 with a count below 1 gives 5. Any count above 0 with a nonzero step, or a
  // shift below -10 with a count, gives 0. Example: level 1, shift -7, count 0 gives 3 - 1 = 2;
  // with count 2 it gives 0 - 1 = -1.
  if (shift < -10 || (d > 0 && count > 0)) d = shift < -10 && count < 1 ? 5 : 0;
  return d - level;
}

void FileControl::ApplyCommandSettings(PolicyContext& context) {
  CommandSettings& commands = context.Commands;
  TakeCommandSwitch(*this, PolicyId::AddContentsList, commands.addContentsList, true);
  TakeCommandSwitch(*this, PolicyId::MakeDirectory, commands.makeDirectory, true);
  TakeCommandSwitch(*this, PolicyId::KeepItSimple, commands.simpleFile, false);
  TakeCommandSwitch(*this, PolicyId::ConcatenateResultsIntoOneFile, commands.concatenate, false);
  TakeCommandSwitch(*this, PolicyId::OutputPolicyFile, commands.createPolicyFile, false);
  TakeCommandSwitch(*this, PolicyId::CreateALogFile, commands.logRequested, false);
  // A requested log also takes the log file name from the command line, marked set, even when it
  // is empty.
  if (commands.logRequested) {
    TextPolicy& logName = Text(PolicyId::OutputLogFilename);
    logName.value = commands.logFileName;
    logName.set = 1;
  }
  TakeCommandSwitch(*this, PolicyId::PlaceDocumentInFrames, commands.frames, false);
  TakeCommandSwitch(*this, PolicyId::ShowTagsInOutput, commands.debugTags, false);

  // Silent mode wins over every layer; talking only where nobody asked for silence.
  BoolPolicy& display = Bool(PolicyId::DisplayMessages);
  // Silence (0) is always written and marked set. Talking (1) is written only into an unset
  // policy, so a policy file's "no" survives the switch.
  if (!display.set || !commands.displayMessages) display.value = commands.displayMessages;
  if (!commands.displayMessages) display.set = 1;

  // The value always follows the command line, but the policy is marked set only when DOS names
  // are on. The working extension is chosen here without looking at UseHTMExtension.
  BoolPolicy& dosNames = Bool(PolicyId::UseDOSFilenames);
  dosNames.value = commands.dosNames;
  if (commands.dosNames) {
    dosNames.set = 1;
    workingExtension_ = ".HTM";
  } else {
    const TextString& extension = GetText(PolicyId::OutputFileExtension);
    workingExtension_ = extension.IsEmpty() ? TextString(".html") : extension;
  }

  // Marked set, so ApplyContentsListDefaults forces both contents lists for a composition unit.
  if (commands.compositionUnit) SetMarked(*this, PolicyId::InputFileIsACompositionUnit, kYes);

  // /COMMA and /TABBED make the whole input one delimited table; the user typed them for this
  // run, so they win over a policy file's file type.
  if (commands.commaDelimited || commands.tabDelimited) {
    TextPolicy& type = Text(PolicyId::InputFileType);
    type.value = commands.commaDelimited ? "comma-delimited table" : "tab-delimited table";
    type.set = 1;
  }

  if (!commands.outputFolder.IsEmpty()) {
    TextPolicy& folder = Text(PolicyId::OutputDirectory);
    folder.value = commands.outputFolder;
    folder.set = 1;
  }

  // The name is loaded as the policy line "Rule set to be used : name". On success the derived
  // defaults are rerun with force 0, so the new set's values apply. On failure the name is
  // reported and cleared.
  if (!commands.ruleSetName.IsEmpty()) {
    TextString line("Rule set to be used : ");
    line.Append(commands.ruleSetName);
    int category = 0;
    if (LoadPolicyLine(line, category, 0) == kPolicyLineDone) {
      ApplyDerivedDefaults(0, 0);
    } else {
      TextString& message = GetMessageText();
      message = "CTX.Command ERROR: Unrecognised RuleSet \"";
      message.Append(commands.ruleSetName);
      message.AppendChar('"');
      ReportMessage(message.GetText(), 10);
      commands.ruleSetName.Clear();
    }
  }

  // Computed last, from the offset level, shift and count of the commands.
  CommandOffset = CommandOffsetOf(commands);
}
