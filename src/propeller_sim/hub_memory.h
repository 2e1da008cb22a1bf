#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace propeller_sim {

// The hub's 64 KB address space: 32 KB of RAM, then 32 KB of ROM. Addresses wrap at 16 bits and
// words and longs are aligned by dropping the low address bits, as on the chip. Writes to the
// ROM half are ignored.
class HubMemory {
  public:
    static constexpr uint32_t kRamSize = 0x8000;
    static constexpr uint32_t kSize = 0x10000;

    uint8_t ReadByte(uint32_t address) const { return bytes_[address & 0xFFFF]; }
    uint16_t ReadWord(uint32_t address) const {
        const uint32_t a = address & 0xFFFE;
        return static_cast<uint16_t>(bytes_[a] | bytes_[a + 1] << 8);
    }
    uint32_t ReadLong(uint32_t address) const {
        const uint32_t a = address & 0xFFFC;
        return static_cast<uint32_t>(bytes_[a]) | static_cast<uint32_t>(bytes_[a + 1]) << 8 |
               static_cast<uint32_t>(bytes_[a + 2]) << 16 |
               static_cast<uint32_t>(bytes_[a + 3]) << 24;
    }
    void WriteByte(uint32_t address, uint8_t value) {
        const uint32_t a = address & 0xFFFF;
        if (a < kRamSize) {
            bytes_[a] = value;
        }
    }
    void WriteWord(uint32_t address, uint16_t value) {
        const uint32_t a = address & 0xFFFE;
        if (a < kRamSize) {
            bytes_[a] = static_cast<uint8_t>(value);
            bytes_[a + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    void WriteLong(uint32_t address, uint32_t value) {
        const uint32_t a = address & 0xFFFC;
        if (a < kRamSize) {
            for (int i = 0; i < 4; ++i) {
                bytes_[a + i] = static_cast<uint8_t>(value >> (8 * i));
            }
        }
    }

    std::span<uint8_t> Ram() { return {bytes_.data(), kRamSize}; }
    std::span<const uint8_t> Ram() const { return {bytes_.data(), kRamSize}; }
    void ClearRam() { std::memset(bytes_.data(), 0, kRamSize); }
    // The ROM half; shorter data leaves the rest zero.
    void LoadRom(std::span<const uint8_t> rom) {
        std::memset(bytes_.data() + kRamSize, 0, kSize - kRamSize);
        if (!rom.empty()) {  // an empty span may carry a null pointer
            std::memcpy(bytes_.data() + kRamSize, rom.data(),
                        rom.size() < kSize - kRamSize ? rom.size() : kSize - kRamSize);
        }
    }

  private:
    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace propeller_sim
