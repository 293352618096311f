/*
 * Checks that an address is fit for the browser before handing it on. OpenURL runs IsWebAddress
 * ahead of the virtual Open, so an implementation gets only addresses that passed through it, and
 * its result becomes OpenURL's result. RecordingUrlOpener's Open keeps the address in a list and
 * reports success.
 */
#include "engine/services/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
constexpr std::size_t kMaxUrlLength = 2048;

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool IsWebAddress(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7f) return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // The last '@' ends the user part: "me@host:80" becomes "host:80" here and "host" once the port
  // goes.
  if (auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  // A port goes; the colons of a bracketed IPv6 address stay.
  if (auto colon = host.rfind(':'); colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos)
    host = host.substr(0, colon);
  // ":80" leaves nothing by now and "[]:80" only the brackets; neither names a host.
  return !host.empty() && host != "[]";
}

bool UrlOpener::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    // Quoted, so a hostile address cannot forge log lines.
    Log::Warning("Refused to open {}: not an http or https address", Trace::Quote(url.substr(0, kMaxUrlLength)));
    return false;
  }
  return Open(url);
}

bool RecordingUrlOpener::Open(const std::string& url) {
  opened_.push_back(url);
  Log::Info("Opening web address {}", url);
  return true;
}

}  // namespace engine
