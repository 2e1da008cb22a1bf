/*
 * Produces the font used to draw glyphs, either copied from the embedded table or read from a file
 * of one of two accepted sizes. LoadRomFontFile reads the file through ReadRegularFile, checks the
 * size, and then hands the bytes to RomFontFromBytes. Every error it reports is prefixed with the
 * quoted path.
 */
#include "screen/rom_font.h"

#include <vector>

#include "model/checked_file.h"

namespace lumora {

namespace embedded {
extern const std::span<const std::uint32_t, kFontLongs> builtInFont;
}

namespace {

// Reports the actual size so the user can see which of the two accepted sizes was missed.
std::string SizeMessage(std::uintmax_t size) {
    return "a ROM font file must hold 16384 bytes (the font region) or 32768 bytes (the hub ROM "
           "from $8000 to $FFFF); this one holds " +
           std::to_string(size) + " bytes";
}

}  // namespace

RomFont BuiltInFont() {
    RomFont font;
    std::copy(embedded::builtInFont.begin(), embedded::builtInFont.end(), font.longs.begin());
    return font;
}

// Any other length is refused before the loop reads memory.
std::optional<RomFont> RomFontFromBytes(std::span<const unsigned char> bytes, std::string& error) {
    if (bytes.size() != kFontBytes && bytes.size() != kHubRomImageBytes) {
        error = SizeMessage(bytes.size());
        return std::nullopt;
    }
    RomFont font;
    // Reads from the start of the bytes whichever size was accepted.
    for (std::size_t i = 0; i < font.longs.size(); ++i) {
        const unsigned char* b = &bytes[4 * i];
        // Little-endian: bytes 01 02 03 04 give the long 0x04030201.
        font.longs[i] = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                        (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
    }
    return font;
}

std::optional<RomFont> LoadRomFontFile(const std::filesystem::path& path, std::string& error) {
    std::string name = "'";
    name += path.string();
    name += "': ";
    // Opened without blocking and checked as opened, so a pipe or a device is refused at once.
    const FileRead read = ReadRegularFile(path, kHubRomImageBytes);
    // A file over the read limit reports the size it stated, since its bytes were not read.
    if (read.problem == FileReadProblem::TooLarge) {
        error = name + SizeMessage(read.statedSize);
        return std::nullopt;
    }
    if (!read.ok()) {
        error = FileReadMessage(path, read);
        return std::nullopt;
    }
    // Checked here as well, so a short file gets the path-prefixed size message.
    if (read.bytes.size() != kFontBytes && read.bytes.size() != kHubRomImageBytes) {
        error = name + SizeMessage(read.bytes.size());
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes(read.bytes.begin(), read.bytes.end());
    auto font = RomFontFromBytes(bytes, error);
    if (!font) {
        // Prefixes the path to any error from RomFontFromBytes, matching the other messages.
        error.insert(0, name);
    }
    return font;
}

}  // namespace lumora
