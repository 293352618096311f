#pragma once
// Opening a web address in the system browser.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for an address the browser may be sent to: http or https, a host, at most 2048
// characters, printable ASCII only (no spaces or control characters).
bool IsWebAddress(std::string_view url);

class UrlOpener {
 public:
  UrlOpener() = default;
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;
  virtual ~UrlOpener() = default;

  // Opens `url`; anything but a web address is refused with a warning and never reaches the
  // platform. False when refused or when the platform could not open it.
  bool OpenURL(const std::string& url);

 protected:
  virtual bool Open(const std::string& url) = 0;
};

// Headless: notes and logs each address instead of opening it.
class RecordingUrlOpener : public UrlOpener {
 public:
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  bool Open(const std::string& url) override;

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
