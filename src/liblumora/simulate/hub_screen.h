#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hub_memory.h"
#include "model/colors.h"
#include "model/records.h"
#include "screen/tile_screen.h"

namespace lumora {

// Reads the program's screen words and colour longs from hub RAM into a TileScreen, so that the
// design view's compositor draws the running program. A screen word holds a 64-byte image
// address (bits 15..6) and a colour set (bits 5..0): addresses in the ROM's first 16 KB are the
// font's glyphs; addresses in RAM are the application's bitmap images, which the runtime moves to a
// 64-byte boundary at start-up and which are found again by their contents.
class HubScreenReader {
  public:
    // The bitmaps must outlive the reader; their order is the generated source's.
    explicit HubScreenReader(const std::vector<std::unique_ptr<CLmBitmap>>& bitmaps);

    // Brings `colors` and `screen` (built on `colors`) up to date; only changed tiles are
    // written, so the screen's list of changes stays short.
    void Read(const propeller_sim::HubMemory& hub, std::uint32_t screenAddress,
              std::uint32_t colorAddress, ColorTable& colors, TileScreen& screen);

    // Forgets what was read, for a restarted program.
    void Reset();

  private:
    struct Placed {
        const CLmBitmap* bitmap = nullptr;
        std::uint32_t firstImage = 0;  // chip images before this bitmap's
        std::uint32_t images = 0;
    };
    void WriteTile(const propeller_sim::HubMemory& hub, int index, std::uint16_t word,
                   TileScreen& screen);
    std::optional<std::uint32_t> FindImages(const propeller_sim::HubMemory& hub);
    bool ImagesAt(const propeller_sim::HubMemory& hub, std::uint32_t base) const;

    std::vector<Placed> placed_;
    std::vector<std::uint32_t> imageLongs_;  // every bitmap's longs, as generated
    std::optional<std::uint32_t> imageBase_;
    std::vector<std::int32_t> lastWords_;  // -1: not read yet
};

}  // namespace lumora
