/*
 * Passes each read and write straight to the preferences under the declared key; nothing is
 * cached, so equal keys see each other's writes at once.
 */
#include "game/core/StoredKey.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"

namespace game {

int StoredInt::Get() const { return engine::Prefs().GetInt(key, absent); }

void StoredInt::Set(int value) const { engine::Prefs().SetInt(key, value); }

float StoredFloat::Get() const { return engine::Prefs().GetFloat(key, absent); }

void StoredFloat::Set(float value) const { engine::Prefs().SetFloat(key, value); }

// The store has no bool here, so the absent value is turned into the same 1 or 0 that Set writes.
bool StoredFlag::Get() const { return engine::Prefs().GetInt(key, absent ? 1 : 0) == 1; }

void StoredFlag::Set(bool on) const { engine::Prefs().SetInt(key, on ? 1 : 0); }

bool StoredString::Has() const { return engine::Prefs().HasKey(key); }

std::string StoredString::Get() const { return engine::Prefs().GetString(key); }

void StoredString::Set(const std::string& value) const { engine::Prefs().SetString(key, value); }

}  // namespace game
