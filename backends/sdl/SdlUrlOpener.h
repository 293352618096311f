#pragma once
// Web addresses open in the system browser through SDL.
#include "engine/services/UrlOpener.h"

namespace backends {

class SdlUrlOpener : public engine::UrlOpener {
 protected:
  bool Open(const std::string& url) override;
};

}  // namespace backends
