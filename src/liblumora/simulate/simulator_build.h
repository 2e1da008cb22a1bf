#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolchain/app_build.h"

namespace lumora {

class CLumoraDoc;
struct CLmObject;

// The bridge object that stands in for a driver object of the runtime (by its resource number)
// when the application is compiled for the simulator; empty for any other object, which is
// compiled unchanged.
std::u16string SimulatorBridgeText(const CLmObject& object);

// The application's objects as compiled for the simulator: the VGA, mouse and keyboard drivers
// replaced by their bridges, every other object (numbers, the user's) as it is.
std::vector<std::unique_ptr<CLmObject>> SimulatorObjects(
    const std::vector<std::unique_ptr<CLmObject>>& objects);

struct SimulatorImage {
    std::vector<std::uint8_t> bytes;
    std::string error;  // why there is no image, empty when there is one
};

// Compiles the application for the simulator. The designer and the tool compile through the
// toolchain; tests hand over a committed image.
class SimulatorCompiler {
  public:
    virtual ~SimulatorCompiler() = default;
    virtual SimulatorImage Compile(const CLumoraDoc& doc) = 0;
};

// Generates the source and compiles it with the bridges through the Propellent library, as a
// compile-only build does; its progress and errors go to the seams' Output pane as a build's.
class ToolchainSimulatorCompiler : public SimulatorCompiler {
  public:
    ToolchainSimulatorCompiler(BuildSeams& seams, ToolchainSettings settings)
        : seams_(seams), settings_(std::move(settings)) {}
    SimulatorImage Compile(const CLumoraDoc& doc) override;

  private:
    BuildSeams& seams_;
    ToolchainSettings settings_;
};

}  // namespace lumora
