#include "platform/AccessKeys.h"

#include <cstddef>
#include <deque>

char32_t AccessKeyOf(char32_t c) {
  if (c >= U'a' && c <= U'z')
    return c;
  if (c >= U'A' && c <= U'Z')
    return c + 0x20;
  // Latin-1: capitals 0xC0-0xDE, small letters 0xDF-0xFF; 0xD7 and 0xF7 are signs.
  if (c == 0xD7 || c == 0xF7)
    return 0;
  if (c >= 0xC0 && c <= 0xDE)
    return c + 0x20;
  if (c >= 0xDF && c <= 0xFF)
    return c;
  // Latin Extended-A: pairs of capital and small letter, the capital first.
  if (c == 0x178)
    return 0xFF;  // Y with diaeresis, whose small letter is in Latin-1
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return (c & 1) != 0 ? c + 1 : c;
  if (c == 0x138 || c == 0x149 || c == 0x17F || c == 0x192)
    return c;
  // Greek without accents.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
    return c + 0x20;
  if (c >= 0x3B1 && c <= 0x3C9)
    return c;
  // Cyrillic: the basic capitals, the capitals with marks, then their small letters.
  if (c >= 0x410 && c <= 0x42F)
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F)
    return c + 0x50;
  if (c >= 0x430 && c <= 0x45F)
    return c;
  if (c >= 0x490 && c <= 0x4BF)
    return c | 1;
  return 0;
}

char32_t KeyOfCharacter(char32_t c) { return c >= U'0' && c <= U'9' ? c : AccessKeyOf(c); }

char32_t ShownAccessKey(std::u32string_view shown) {
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    if (shown[i] != U'&')
      continue;
    if (shown[i + 1] != U'&')
      return KeyOfCharacter(shown[i + 1]);
    ++i;
  }
  return 0;
}

namespace {

constexpr std::size_t kNoMark = std::u32string::npos;

// A text with its marks taken out: the characters shown, and where its own mark stood.
struct PlainText {
  std::u32string characters;
  std::size_t ownMark = kNoMark;
};

// "&&" is one literal ampersand; '&' before a letter marks it (the first such mark counts,
// later ones are dropped); any other '&' is literal.
PlainText Unmark(std::u32string_view text) {
  PlainText plain;
  plain.characters.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c != U'&' || i + 1 == text.size()) {
      plain.characters.push_back(c);
      continue;
    }
    const char32_t next = text[i + 1];
    if (next == U'&') {
      plain.characters.push_back(U'&');
      ++i;
      continue;
    }
    if (AccessKeyOf(next) == 0) {
      plain.characters.push_back(U'&');
      continue;
    }
    if (plain.ownMark == kNoMark)
      plain.ownMark = plain.characters.size();
  }
  return plain;
}

bool IsTaken(const std::u32string& taken, char32_t key) {
  return taken.find(key) != std::u32string::npos;
}

bool StartsWord(const std::u32string& characters, std::size_t at) {
  if (at == 0)
    return true;
  const char32_t before = characters[at - 1];
  return AccessKeyOf(before) == 0 && !(before >= U'0' && before <= U'9');
}

// How readily a key is given: letters every keyboard of their script has (ASCII, Greek,
// Cyrillic) first, then Latin letters with marks (à, é, ä), which are typed differently, or
// not at all, on other keyboards; a digit only when a text has no free letter.
constexpr int kKeyRanks = 3;
int KeyRank(char32_t key) {
  if (key >= U'0' && key <= U'9')
    return 2;
  return key < 0x80 || key >= 0x370 ? 0 : 1;
}

// The position of the letter to mark: the first letter of a word whose key is free, else
// the first free letter, by the rank of its key (none with a mark when plainOnly); kNoMark
// when every key is taken.
std::size_t ChooseKey(const std::u32string& characters, const std::u32string& taken,
                      bool plainOnly) {
  for (int rank = 0; rank < kKeyRanks; ++rank) {
    if (plainOnly && rank == 1)
      continue;
    std::size_t anyFree = kNoMark;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const char32_t key = KeyOfCharacter(characters[i]);
      if (key == 0 || IsTaken(taken, key) || KeyRank(key) != rank)
        continue;
      if (StartsWord(characters, i))
        return i;
      if (anyFree == kNoMark)
        anyFree = i;
    }
    if (anyFree != kNoMark)
      return anyFree;
  }
  return kNoMark;
}

std::u32string Shown(const std::u32string& characters, std::size_t mark) {
  std::u32string shown;
  shown.reserve(characters.size() + 2);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (i == mark || characters[i] == U'&')
      shown.push_back(U'&');
    shown.push_back(characters[i]);
  }
  return shown;
}

// The position of a letter of key: at the start of a word when one is, else the first.
std::size_t PositionOfKey(const std::u32string& characters, char32_t key) {
  std::size_t first = kNoMark;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (KeyOfCharacter(characters[i]) != key)
      continue;
    if (StartsWord(characters, i))
      return i;
    if (first == kNoMark)
      first = i;
  }
  return first;
}

// How MakeRoom may make room.
struct RoomRule {
  bool plainOnly = false;  // only keys of rank 0 are given along the chain
  // Labels that may end a chain by giving their key up and going without one; none when
  // null.
  const std::vector<bool>* spare = nullptr;
};

// Gives label `keyless` a key by moving others: the shortest chain of labels, each taking the
// key of the next, whose last moves to a free letter of its own text, or, by the rule, gives
// up its key. Only keys chosen here move (movable); a text's own mark and the window's keys
// taken before stay where they are. false when no chain exists.
bool MakeRoom(std::size_t keyless, const std::vector<PlainText>& plain,
              std::vector<std::size_t>& marks, const std::vector<bool>& movable,
              std::u32string& taken, const RoomRule& rule = {}) {
  const std::size_t count = plain.size();
  // The label that holds a key, found by the key.
  const auto holder = [&](char32_t key) {
    for (std::size_t i = 0; i < count; ++i) {
      if (marks[i] != kNoMark && KeyOfCharacter(plain[i].characters[marks[i]]) == key)
        return i;
    }
    return kNoMark;
  };
  // Breadth first, so that as few labels as possible change their keys.
  std::vector<std::size_t> from(count, kNoMark);
  std::vector<char32_t> via(count, 0);  // the key a label gives to the one before it
  std::vector<bool> seen(count, false);
  std::deque<std::size_t> queue{keyless};
  seen[keyless] = true;
  while (!queue.empty()) {
    const std::size_t label = queue.front();
    queue.pop_front();
    // By the rank of their keys, as ChooseKey takes them.
    std::u32string letters;
    for (int rank = 0; rank < kKeyRanks; ++rank) {
      for (const char32_t c : plain[label].characters) {
        const char32_t key = KeyOfCharacter(c);
        if (key != 0 && KeyRank(key) == rank)
          letters.push_back(c);
      }
    }
    // The end of the chain: each label takes the key the next one leaves.
    const auto takeAlong = [&](std::size_t last, char32_t key) {
      char32_t next = key;
      for (std::size_t at = last; at != kNoMark; at = from[at]) {
        marks[at] = PositionOfKey(plain[at].characters, next);
        next = via[at];
      }
    };
    std::size_t spareHolder = kNoMark;
    char32_t spareKey = 0;
    for (const char32_t c : letters) {
      const char32_t key = KeyOfCharacter(c);
      if (rule.plainOnly && KeyRank(key) != 0)
        continue;
      if (!IsTaken(taken, key)) {
        taken.push_back(key);
        takeAlong(label, key);
        return true;
      }
      const std::size_t other = holder(key);
      if (other == kNoMark || !movable[other] || seen[other])
        continue;
      if (rule.spare != nullptr && (*rule.spare)[other] && spareHolder == kNoMark) {
        spareHolder = other;
        spareKey = key;
      }
      seen[other] = true;
      from[other] = label;
      via[other] = key;
      queue.push_back(other);
    }
    // No free letter here: a label that may go without a key gives its key up.
    if (spareHolder != kNoMark) {
      marks[spareHolder] = kNoMark;
      takeAlong(label, spareKey);
      return true;
    }
  }
  return false;
}

// A shown label left with a letter with a mark takes a plain letter when the others can make
// room for one, a spare label giving its key up if need be.
void PreferPlainLetters(std::span<const AccessKeyLabel> labels, const std::vector<PlainText>& plain,
                        std::vector<std::size_t>& marks, const std::vector<bool>& movable,
                        const std::vector<bool>& spare, std::u32string& taken) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!movable[i] || labels[i].turn >= KeyTurn::Spare ||
        KeyRank(KeyOfCharacter(plain[i].characters[marks[i]])) == 0)
      continue;
    const std::vector<std::size_t> keptMarks = marks;
    const std::u32string keptTaken = taken;
    const char32_t key = KeyOfCharacter(plain[i].characters[marks[i]]);
    taken.erase(taken.find(key), 1);
    marks[i] = kNoMark;
    if (!MakeRoom(i, plain, marks, movable, taken, {true, nullptr}) &&
        !MakeRoom(i, plain, marks, movable, taken, {true, &spare})) {
      marks = keptMarks;
      taken = keptTaken;
    }
  }
}

// A key for a text that none of its own letters can serve: the first free Latin letter,
// else the first free digit; 0 when every one is taken.
char32_t SpareKey(const std::u32string& taken) {
  for (char32_t key = U'a'; key <= U'z'; ++key) {
    if (!IsTaken(taken, key))
      return key;
  }
  for (char32_t key : std::u32string_view(U"1234567890")) {
    if (!IsTaken(taken, key))
      return key;
  }
  return 0;
}

}  // namespace

std::vector<MarkedLabel> AssignAccessKeys(std::span<const AccessKeyLabel> labels,
                                          std::u32string& taken) {
  std::vector<PlainText> plain;
  plain.reserve(labels.size());
  for (const AccessKeyLabel& label : labels)
    plain.push_back(Unmark(label.text));
  std::vector<std::size_t> marks(labels.size(), kNoMark);
  // First the texts that mark their own key.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::size_t own = plain[i].ownMark;
    if (!labels[i].takesKey || own == kNoMark)
      continue;
    const char32_t key = AccessKeyOf(plain[i].characters[own]);
    if (IsTaken(taken, key))
      continue;
    taken.push_back(key);
    marks[i] = own;
  }
  // Each turn is served whole before the next.
  std::vector<bool> movable(labels.size(), false);
  std::vector<bool> spare(labels.size(), false);
  for (std::size_t i = 0; i < labels.size(); ++i)
    spare[i] = labels[i].turn == KeyTurn::Spare;
  for (const KeyTurn turn : {KeyTurn::MainAction, KeyTurn::Shown, KeyTurn::Spare, KeyTurn::Hidden}) {
    // Before the hidden labels take theirs, which would hold letters the shown ones need.
    if (turn == KeyTurn::Hidden)
      PreferPlainLetters(labels, plain, marks, movable, spare, taken);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].turn != turn || !labels[i].takesKey || marks[i] != kNoMark)
        continue;
      // A label a user needs least does without a key rather than take one with a mark.
      marks[i] = ChooseKey(plain[i].characters, taken, turn == KeyTurn::Spare);
      if (marks[i] == kNoMark)
        continue;
      taken.push_back(KeyOfCharacter(plain[i].characters[marks[i]]));
      movable[i] = true;
    }
    // A text whose letters were all taken by the texts before it gets a key when those can
    // take other letters of theirs, else when a label of the spare turn gives its key up.
    // A spare or hidden label moves no label served before it onto a letter with a mark.
    const RoomRule moveRule{turn >= KeyTurn::Spare, nullptr};
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].turn == turn && labels[i].takesKey && marks[i] == kNoMark &&
          (MakeRoom(i, plain, marks, movable, taken, moveRule) ||
           (turn < KeyTurn::Spare && MakeRoom(i, plain, marks, movable, taken, {false, &spare}))))
        movable[i] = true;
    }
  }
  std::vector<MarkedLabel> marked;
  marked.reserve(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::size_t mark = marks[i];
    marked.push_back({Shown(plain[i].characters, mark),
                      mark == kNoMark ? char32_t{0} : KeyOfCharacter(plain[i].characters[mark])});
    // A shown control whose own letters are all held by others shows a free key after its
    // text, "(&X)", so that every control a user works with has one.
    const bool shown = labels[i].turn == KeyTurn::MainAction || labels[i].turn == KeyTurn::Shown;
    if (mark != kNoMark || !labels[i].takesKey || !shown)
      continue;
    const char32_t key = SpareKey(taken);
    if (key == 0)
      continue;
    taken.push_back(key);
    const char32_t letter = key >= U'a' && key <= U'z' ? key - U'a' + U'A' : key;
    marked.back().shown += std::u32string(U" (&") + letter + U")";
    marked.back().key = key;
  }
  return marked;
}
