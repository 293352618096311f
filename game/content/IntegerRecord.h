#pragma once
// A JSON object text read as a record of integer fields, by exact member name: the earlier
// edition kept its settings so. A member not asked for is ignored, a member missing reads as 0.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct IntegerRecordRead {
  std::map<std::string, int, std::less<>> fields;
  // Why the text is not such a record; empty when it is.
  std::string error;

  bool ok() const { return error.empty(); }
  int operator[](std::string_view name) const;
};

// Every member asked for must be absent or a whole number within an int; a text that is not a
// JSON object, or any member asked for that holds something else, makes the read fail.
IntegerRecordRead ReadIntegerRecord(std::string_view text, const std::vector<std::string>& memberNames);

}  // namespace game
