#pragma once

#include <filesystem>

namespace lumora::toolchain {

// Hands a Spin file to the desktop's program for ".spin" files (normally the Prop Tool); tests
// fake it so that nothing is launched.
class PropToolLauncher {
  public:
    virtual ~PropToolLauncher() = default;
    // Where "LumoraCode.spin" is written.
    virtual std::filesystem::path Directory() = 0;
    // Opens the file without waiting; false when the desktop has no program for it (other
    // failures the desktop reports itself).
    virtual bool Open(const std::filesystem::path& file) = 0;
};

class DesktopPropToolLauncher : public PropToolLauncher {
  public:
    std::filesystem::path Directory() override;
    bool Open(const std::filesystem::path& file) override;
};

}  // namespace lumora::toolchain
