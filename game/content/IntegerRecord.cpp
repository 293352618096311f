/*
 * Reads chosen top-level members of a JSON object into a map of ints, reporting trouble in `error`
 * instead of throwing for bad JSON. Callers check ok() before trusting a 0, since absent members
 * and failed reads give 0 too.
 */
#include "game/content/IntegerRecord.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace game {

int IntegerRecordRead::operator[](std::string_view name) const {
  // The map's std::less<> lets find take the string_view without building a string.
  auto found = fields.find(name);
  return found == fields.end() ? 0 : found->second;
}

IntegerRecordRead ReadIntegerRecord(std::string_view text, const std::vector<std::string>& memberNames) {
  IntegerRecordRead read;
  // Only the top-level members are kept: whatever is nested below them is skipped as it is read.
  auto topLevelOnly = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 1; };
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text, topLevelOnly);
  } catch (const nlohmann::json::exception& e) {
    read.error = e.what();
    return read;
  }
  if (!root.is_object()) {
    read.error = std::string("the text holds a JSON ") + root.type_name() + ", not an object";
    return read;
  }
  for (const std::string& name : memberNames) {
    auto member = root.find(name);
    if (member == root.end()) continue;
    const bool whole = member->is_number_integer();
    // `whole` comes first because get on a text would throw. Unsigned values are compared as
    // unsigned, so huge ones cannot wrap: 3000000000 is refused, being above 2147483647.
    const bool inRange = whole && (member->is_number_unsigned()
                                       ? member->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                       : member->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                             member->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!inRange) {
      read.error = "\"" + name + "\" holds " + member->dump() + ", not a whole number within an int";
      // Members read before the bad one go too, so a failed record holds no half of its values.
      read.fields.clear();
      return read;
    }
    read.fields[name] = member->get<int>();
  }
  return read;
}

}  // namespace game
