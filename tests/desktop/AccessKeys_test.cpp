// The access keys given to the labelled controls of one window.
#include "platform/AccessKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

struct KeyCase {
  const char* name;
  std::u32string taken;  // before
  std::vector<AccessKeyLabel> labels;
  std::vector<std::u32string> shown;
  std::u32string takenAfter;
};

const KeyCase kCases[] = {
    // First letters of words, in the labels' order; a taken first letter passes to the
    // next word, then to any letter.
    {"first letters", U"",
     {{U"Output to source", true}, {U"Overwrite files", true}, {U"Open", true}},
     {U"&Output to source", U"Overwrite &files", U"O&pen"}, U"ofp"},
    {"next word before any letter", U"",
     {{U"Save", true}, {U"Save policy file", true}},
     {U"&Save", U"Save &policy file"}, U"sp"},
    {"any letter when every first letter is taken", U"",
     {{U"Tab", true}, {U"Tab", true}, {U"Tab", true}, {U"Tab", true}},
     {U"&Tab", U"T&ab", U"Ta&b", U"Tab (&C)"}, U"tabc"},
    // Keys of the window taken before: by case, a capital is its small letter's key.
    {"taken keys avoided", U"oc",
     {{U"OK", true}, {U"Cancel", true}},
     {U"O&K", U"C&ancel"}, U"ocka"},
    // A shown text none of whose letters is left shows a free key after it.
    {"all letters taken", U"abc",
     {{U"cab", true}, {U"Cab & bac", true}},
     {U"cab (&D)", U"Cab && bac (&E)"}, U"abcde"},
    {"digits when no Latin letter is free", U"abcdefghijklmnopqrstuvwxyz",
     {{U"Choose...", true}, {U"Choose...", true}},
     {U"Choose... (&1)", U"Choose... (&2)"}, U"abcdefghijklmnopqrstuvwxyz12"},
    // A text whose letters are all taken gets one when its holder has another free letter;
    // through a chain of holders when need be, the shortest, the rest keeping their keys.
    {"holder moves to a free letter", U"",
     {{U"ab", true}, {U"a", true}},
     {U"a&b", U"&a"}, U"ab"},
    {"chain of holders", U"",
     {{U"ab", true}, {U"bc", true}, {U"xy", true}, {U"a", true}},
     {U"a&b", U"b&c", U"&xy", U"&a"}, U"abxc"},
    // The main action is served first, hidden controls after the shown ones, when a letter
    // is short too.
    {"hidden served last", U"",
     {{U"ab", true, KeyTurn::Hidden}, {U"a", true}},
     {U"a&b", U"&a"}, U"ab"},
    {"shown first when one letter is left", U"",
     {{U"t", true, KeyTurn::Hidden}, {U"xt", true}, {U"x", true}},
     {U"t", U"x&t", U"&x"}, U"xt"},
    // A label a user needs least gives its letters up to the shown ones first, even when it
    // comes before them.
    {"spare served after the shown", U"",
     {{U"xy", true, KeyTurn::Spare}, {U"x", true}, {U"y", true}},
     {U"xy", U"&x", U"&y"}, U"xy"},
    {"spare gives its key up", U"",
     {{U"xy", true, KeyTurn::Spare}, {U"xy", true}, {U"y", true}, {U"x", true}},
     {U"xy", U"&xy", U"&y", U"x (&A)"}, U"xya"},
    // A letter with a mark gives way to a plain letter that others make room for.
    {"plain letter in place of a marked one", U"",
     {{U"ab", true}, {U"äa", true}, {U"bc", true, KeyTurn::Spare}},
     {U"a&b", U"ä&a", U"b&c"}, U"abc"},
    {"plain letter from a spare label", U"",
     {{U"ab", true}, {U"äa", true}, {U"b", true, KeyTurn::Spare}},
     {U"a&b", U"ä&a", U"b"}, U"ab"},
    // A shown label gets its plain letter before a hidden label takes the letter it needs, and
    // a hidden label moves no shown one onto a letter with a mark.
    {"plain letter before the hidden take theirs", U"",
     {{U"ac", true}, {U"aé", true}, {U"c", true, KeyTurn::Hidden}},
     {U"a&c", U"&aé", U"c"}, U"ac"},
    {"hidden moves no shown label onto a mark", U"",
     {{U"àb", true}, {U"b", true, KeyTurn::Hidden}},
     {U"à&b", U"b"}, U"b"},
    // A label a user needs least does without a key rather than take one with a mark.
    {"spare without a marked key", U"x",
     {{U"xé", true, KeyTurn::Spare}},
     {U"xé"}, U"x"},
    {"spare before hidden", U"",
     {{U"z", true, KeyTurn::Hidden}, {U"z", true, KeyTurn::Spare}},
     {U"z", U"&z"}, U"z"},
    {"main action first", U"c",
     {{U"Conversion", true}, {U"Convert", true, KeyTurn::MainAction}},
     {U"Co&nversion", U"C&onvert"}, U"con"},
    // Neither a text's own mark nor a key the window took before is moved for another.
    {"own mark and taken key stay", U"b",
     {{U"&ab", true}, {U"ab", true}},
     {U"&ab", U"ab (&C)"}, U"bac"},
    // A text's own mark is kept, before the others take theirs; a taken one is dropped.
    {"own mark kept and served first", U"",
     {{U"Files", true}, {U"&Folder", true}},
     {U"F&iles", U"&Folder"}, U"fi"},
    {"own mark on a taken key", U"f",
     {{U"&Folder", true}},
     {U"F&older"}, U"fo"},
    {"second own mark dropped", U"",
     {{U"&Save &all", true}},
     {U"&Save all"}, U"s"},
    // Literal ampersands are shown.
    {"literal ampersands doubled", U"",
     {{U"Save & exit", true}, {U"Tom && Jerry", true}, {U"1 & 2 &", true}},
     {U"&Save && exit", U"&Tom && Jerry", U"&1 && 2 &&"}, U"st1"},
    // Words start after anything that is no letter or digit; a digit is a key only for a
    // text none of whose letters is free.
    {"word starts", U"d",
     {{U"d'informations", true}, {U"2nd level", true}, {U"x-ray", true}},
     {U"d'&informations", U"2nd &level", U"&x-ray"}, U"dilx"},
    {"digit when the letters are taken", U"editlv",
     {{U"Edit level 1", true}, {U"Edit level 2", true}, {U"1 Edit", true}},
     {U"Edit level &1", U"Edit level &2", U"1 Edit (&A)"}, U"editlv12a"},
    // Labels that take no key lose their mark but show their ampersands.
    {"no key for notes", U"",
     {{U"&Note & more", false}, {U"Note", true}},
     {U"Note && more", U"&Note"}, U"n"},
    // Letters beyond ASCII: a Latin letter with a mark (an umlaut, an accent) is typed
    // differently on other keyboards, so it is a key only when no plain letter is free.
    {"German", U"",
     {{U"Übernehmen", true}, {U"über", true}, {U"Ändern", true}, {U"Größe", true}},
     {U"Ü&bernehmen", U"üb&er", U"Ä&ndern", U"&Größe"}, U"beng"},
    {"French", U"",
     {{U"Voir les résultats...", true}, {U"Écrire", true}, {U"à propos", true}},
     {U"&Voir les résultats...", U"É&crire", U"à &propos"}, U"vcp"},
    {"letter with a mark as the last resort", U"bder",
     {{U"Bäder", true}},
     {U"B&äder"}, U"bderä"},
    {"a plain letter before a first letter with a mark", U"bder",
     {{U"Bäder", true}, {U"äx", true}},
     {U"B&äder", U"ä&x"}, U"bderäx"},
    {"Cyrillic", U"",
     {{U"Отмена", true}, {U"отменить", true}, {U"Ёлка", true}, {U"ёж", true}},
     {U"&Отмена", U"о&тменить", U"&Ёлка", U"ё&ж"}, U"отёж"},
    {"Cyrillic own mark", U"о",
     {{U"&Отмена", true}, {U"П&араметры", true}},
     {U"О&тмена", U"П&араметры"}, U"оат"},
};

}  // namespace

TEST(AccessKeys, AssignsOneKeyPerLabelOfAWindow) {
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::u32string taken = c.taken;
    const std::vector<MarkedLabel> marked = AssignAccessKeys(c.labels, taken);
    ASSERT_EQ(marked.size(), c.shown.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
      EXPECT_EQ(Utf8(marked[i].shown), Utf8(c.shown[i])) << "label " << i;
      EXPECT_EQ(marked[i].key, ShownAccessKey(c.shown[i])) << "label " << i;
    }
    EXPECT_EQ(Utf8(taken), Utf8(c.takenAfter));
  }
}
