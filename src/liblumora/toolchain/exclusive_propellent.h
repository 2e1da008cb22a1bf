#pragma once

#include <memory>
#include <mutex>

#include "toolchain/propellent_api.h"

namespace lumora {

// Lets one user at a time hold the library: the library keeps a single session, so a build and
// a settings look-up on two threads must not interleave. Load waits until the library loaded
// before has been released.
class ExclusivePropellentLoader : public PropellentLoader {
  public:
    explicit ExclusivePropellentLoader(std::unique_ptr<PropellentLoader> inner)
        : inner_(std::move(inner)) {}
    LoadedPropellent Load() override;

  private:
    std::unique_ptr<PropellentLoader> inner_;
    std::mutex mutex_;
};

}  // namespace lumora
