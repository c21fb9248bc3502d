#include "engine/EntityTable.h"

#include <algorithm>
#include <cstddef>
#include <vector>

static std::string_view NameOf(const EntityEntry& entry) {
  return {entry.name.GetText(), static_cast<std::size_t>(entry.name.GetLength())};
}

void EntityTable::Fill() {
  Clear();
  const auto rows = EntityRows();
  // Each list in the order Add gives it row by row (ascending, among equal keys the later row
  // first), found by sorting the rows' places: the entries are then built once each where they
  // stay, where adding them one by one would move every entry after each.
  std::vector<std::size_t> order(rows.size());
  const auto build = [&](std::vector<EntityEntry>& entries, auto less) {
    // Later rows first: the stable sort keeps them so among rows of equal keys.
    for (std::size_t i = 0; i < order.size(); ++i)
      order[i] = order.size() - 1 - i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(rows[a], rows[b]); });
    entries.reserve(rows.size());
    for (const std::size_t i : order) {
      EntityEntry& entry = entries.emplace_back();
      entry.name.AssignBytes(rows[i].name.data(), static_cast<int>(rows[i].name.size()));
      entry.code = rows[i].code;
    }
  };
  build(byName_, [](const EntityRow& a, const EntityRow& b) { return a.name < b.name; });
  build(byCode_, [](const EntityRow& a, const EntityRow& b) { return a.code < b.code; });
}

int EntityTable::Add(std::string_view name, int code) {
  EntityEntry entry;
  entry.name.AssignBytes(name.data(), static_cast<int>(name.size()));
  entry.code = code;
  // Each new entry goes before the first one that is not smaller, so among equal keys the
  // newest comes first and a lower-bound search finds it.
  const auto nameAt = std::lower_bound(
      byName_.begin(), byName_.end(), name,
      [](const EntityEntry& e, std::string_view n) { return NameOf(e) < n; });
  byName_.insert(nameAt, entry);
  const auto codeAt = std::lower_bound(
      byCode_.begin(), byCode_.end(), code,
      [](const EntityEntry& e, int c) { return e.code < c; });
  byCode_.insert(codeAt, std::move(entry));
  return 1;
}

void EntityTable::Clear() {
  byName_.clear();
  byCode_.clear();
}

const EntityEntry* EntityTable::FindByCode(int code) const {
  const auto at = std::lower_bound(
      byCode_.begin(), byCode_.end(), code,
      [](const EntityEntry& e, int c) { return e.code < c; });
  if (at == byCode_.end() || at->code != code)
    return nullptr;
  return &*at;
}

const EntityEntry* EntityTable::FindByName(std::string_view name) const {
  const auto at = std::lower_bound(
      byName_.begin(), byName_.end(), name,
      [](const EntityEntry& e, std::string_view n) { return NameOf(e) < n; });
  if (at == byName_.end() || NameOf(*at) != name)
    return nullptr;
  return &*at;
}
