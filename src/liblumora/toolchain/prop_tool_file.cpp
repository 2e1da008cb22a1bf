/*
 * Writes the code editor's text as a UTF-16LE file into a given directory so another program can
 * open it. It also words the question asked when no program opens .spin files.
 */
#include "toolchain/prop_tool_file.h"

#include <fstream>
#include <string>
#include <system_error>

#include "model/text_encoding.h"

namespace lumora {

std::optional<std::filesystem::path> WritePropToolFile(const std::filesystem::path& directory,
                                                       std::u16string_view text) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (directory.empty()) {
        return std::nullopt;
    }
    // symlink_status counts a dangling link as existing. Such a link is therefore not created
    // through but refused by the check below.
    if (!fs::exists(fs::symlink_status(directory, error))) {
        fs::create_directories(directory, error);
        if (error) {
            return std::nullopt;
        }
        // Only the last directory of the path gets owner-only rights. A failure here is not
        // reported.
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    // The symlink test runs before is_directory, which follows links.
    if (fs::is_symlink(fs::symlink_status(directory, error)) ||
        !fs::is_directory(directory, error)) {
        return std::nullopt;
    }
    const fs::path path = directory / std::u16string(kPropToolFileName);
    std::string bytes;
    bytes.reserve(text.size() * 2);
    AppendUtf16Le(text, bytes);
    // An existing file of that name is truncated.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return std::nullopt;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so the check after it also catches a write that failed only at
    // the flush.
    out.close();
    if (!out) {
        return std::nullopt;
    }
    return path;
}

std::u16string NoSpinProgramQuestion(const std::filesystem::path& written) {
    return u"No program is set up to open .spin files. The code was written to " +
           FromUtf8(written.string()) + u".\n\nOpen it in Lumora's code editor instead?";
}

}  // namespace lumora
