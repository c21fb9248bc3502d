/*
 * Keeps four tables of interface texts (messages, dialogs, tooltips, menus) as function-local
 * statics and fills them for a chosen language. A filler is either a built-in translation or the
 * English rows with the language's marker in front. Select writes its rows, then turns the
 * language markers in the table into "**: ", so an untranslated text shows as "**: " followed by
 * the English. A table records its language and refills only when a different one is chosen.
 * Single entries can also be set one by one.
 */
#include "lang/InterfaceTexts.h"

#include <algorithm>
#include <array>

// Markers in the order their replacement runs.
static constexpr std::array<std::string_view, 8> kMarkers = {
    "es: ", "fr: ", "it: ", "se: ", "de: ", "ru: ", "pg: ", "nl: ",
};
static constexpr const char* kShownMarker = "**: ";

TextTable::TextTable(int count, int language) : texts_(count), language_(language) {}

// An index outside the table gives kMissingText instead of failing.
const char* TextTable::Get(int index) const {
  if (index < 0 || index >= Count())
    return kMissingText;
  return texts_[index].GetText();
}

void TextTable::Set(int index, std::string_view text) {
  if (index < 0 || index >= Count())
    return;
  texts_[index].AssignBytes(text.data(), static_cast<int>(text.size()));
}

void TextTable::ReplaceMarkers(int index) {
  if (index < 0 || index >= Count())
    return;
  TextString& text = texts_[index];
  for (std::string_view marker : kMarkers) {
    int at = -1;
    if (text.Find(0, marker.data(), &at, 1, 0))
      text.ReplaceSpan(at, static_cast<int>(marker.size()), kShownMarker);
  }
}

void TextTable::Select(int language, std::span<const TextRow> rows, std::string_view prefix,
                       std::span<const int> skipped) {
  // The language is recorded before the kLanguageOther return, so choosing Other keeps the current
  // texts and blocks an identical later call. Rows missing from the filler, and skipped ones, keep
  // their earlier texts. Example: prefix "de: " and row "Open" give "de: Open", which the marker
  // pass turns into "**: Open".
  if (language == language_)
    return;
  language_ = language;
  if (language == kLanguageOther)
    return;
  std::string text;
  for (const TextRow& row : rows) {
    if (std::find(skipped.begin(), skipped.end(), row.index) != skipped.end())
      continue;
    text.assign(prefix);
    text.append(row.text);
    Set(row.index, text);
  }
  // Every entry is passed, not only the rows just written.
  for (int index = 0; index < Count(); ++index)
    ReplaceMarkers(index);
}

TextTable& MessageTexts() {
  // Messages and tooltips start as never filled, dialogs and menus as without language.
  // GetMessageText fills messages with English on first use; GetDialogText fills nothing.
  static TextTable table(kMessageTextCount, kTableNeverFilled);
  return table;
}

TextTable& DialogTexts() {
  static TextTable table(kDialogTextCount, kTableNoLanguage);
  return table;
}

TextTable& ToolTipTexts() {
  static TextTable table(kToolTipTextCount, kTableNeverFilled);
  return table;
}

TextTable& MenuTexts() {
  static TextTable table(kMenuTextCount, kTableNoLanguage);
  return table;
}


std::string_view UntranslatedMarker(int language) {
  switch (language) {
    case kLanguageGerman: return "de: ";
    case kLanguageSpanish: return "es: ";
    case kLanguageFrench: return "fr: ";
    case kLanguagePortuguese: return "pg: ";
    case kLanguageItalian: return "it: ";
    case kLanguageSwedish: return "se: ";
    case kLanguageRussian: return "ru: ";
    case kLanguageDutch: return "nl: ";
    default: return {};
  }
}

std::span<const TextRow> EnglishTexts(TextTableKind table) {
  switch (table) {
    case TextTableKind::Messages: return EnglishMessageTexts();
    case TextTableKind::Dialog: return EnglishDialogTexts();
    case TextTableKind::ToolTips: return EnglishToolTipTexts();
    case TextTableKind::Menus: return EnglishMenuTexts();
  }
  return {};
}

TextFiller FillerOf(int language, TextTableKind table) {
  // A translated filler defines what its language file holds.
  if (HasBuiltInTranslation(language))
    return {TranslatedTextRows(language, table), {}, {}};
  // Languages without a marker, English included, get the English rows with no prefix.
  return {EnglishTexts(table), UntranslatedMarker(language), {}};
}

static void Select(TextTable& table, int language, TextTableKind kind) {
  const TextFiller filler = FillerOf(language, kind);
  table.Select(language, filler.rows, filler.prefix, filler.skipped);
}

// Relies on the built-in languages lying between English and Dutch in the enum.
static bool IsBuiltInLanguage(int language) {
  return language >= kLanguageEnglish && language <= kLanguageDutch;
}

void SelectMessageLanguage(int language) {
  Select(MessageTexts(), language, TextTableKind::Messages);
}
void SelectDialogLanguage(int language) { Select(DialogTexts(), language, TextTableKind::Dialog); }
void SelectMenuLanguage(int language) { Select(MenuTexts(), language, TextTableKind::Menus); }

void SelectToolTipLanguage(int language) {
  Select(ToolTipTexts(), language, TextTableKind::ToolTips);
  // The tooltip table then records English. A later English choice changes nothing, while choosing
  // the same outside language again refills it.
  if (language != kLanguageOther && !IsBuiltInLanguage(language))
    ToolTipTexts().RecordLanguage(kLanguageEnglish);
}

void SelectInterfaceLanguage(int language) {
  SelectToolTipLanguage(language);
  SelectMenuLanguage(language);
  SelectMessageLanguage(language);
  SelectDialogLanguage(language);
}

const char* GetMessageText(int index) {
  // A recorded language below -1 fills the table with English before the first read.
  if (MessageTexts().GetLanguage() < -1)
    SelectMessageLanguage(kLanguageEnglish);
  return MessageTexts().Get(index);
}

const char* GetDialogText(int index) { return DialogTexts().Get(index); }

void SetMessageText(int id, std::string_view text) {
  // Ids are offset by kMessageTextFirstId; ids outside the table are ignored.
  const int index = id - kMessageTextFirstId;
  if (index < 0 || index >= kMessageTextCount)
    return;
  std::string unescaped;
  unescaped.reserve(text.size());
  // Only "\n" and "\r" are escapes: "a\nb" becomes "a", a line break, "b". Any other backslash,
  // and one at the end, is kept as written.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text[i] == '\\' && i + 1 < text.size();
    if (escape && text[i + 1] == 'n') {
      unescaped.push_back('\n');
      ++i;
      continue;
    }
    if (escape && text[i + 1] == 'r') {
      unescaped.push_back('\r');
      ++i;
      continue;
    }
    unescaped.push_back(text[i]);
  }
  MessageTexts().Set(index, unescaped);
}

// Here the id is the index itself, unlike SetMessageText, and no escapes are turned into line
// breaks.
void SetDialogTextEntry(int id, std::string_view text) {
  if (id < 0 || id >= kDialogTextCount)
    return;
  DialogTexts().Set(id, text);
  // The other entries hold no marker: filling and every earlier call replaced theirs.
  DialogTexts().ReplaceMarkers(id);
}

std::string MessageWithPlaceholder(int index, std::string_view placeholder,
                                   std::string_view value) {
  std::string text = GetMessageText(index);
  // An empty placeholder leaves the text unchanged; searching for it would never advance.
  if (placeholder.empty())
    return text;
  // The search resumes after the inserted value, so a value containing the placeholder is not
  // expanded again. "%1 of %1" with "%1" set to "3" gives "3 of 3".
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}
