#include "model/document_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "model/document.h"
#include "model/document_serialize.h"
#include "model/new_application.h"
#include "model/resource_texts.h"
#include "model/text_encoding.h"
#include "model/user_messages.h"

namespace lumora {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::u16string TitleFor(const std::filesystem::path& path) {
    return FromUtf8(path.filename().string());
}

// Creates a file that did not exist before ("x" mode), so no other file is ever truncated.
FileHandle CreateFreshFile(const std::filesystem::path& target, std::filesystem::path& created) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::filesystem::path candidate = target;
        candidate += ".tmp" + std::to_string(attempt);
        if (std::FILE* file = std::fopen(candidate.c_str(), "wbx")) {
            created = candidate;
            return FileHandle(file);
        }
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t limit) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Read in chunks: the size of a pipe or a device is not known in advance.
    std::string bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= limit && (in.read(chunk, sizeof chunk) || in.gcount() > 0)) {
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes.append(chunk, std::min(got, limit + 1 - bytes.size()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary;
    FileHandle file = CreateFreshFile(path, temporary);
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fflush(file.get()) == 0;
    const bool closed = std::fclose(file.release()) == 0;
    std::error_code ec;
    if (written && closed) {
        std::filesystem::rename(temporary, path, ec);
        if (!ec) {
            return true;
        }
    }
    std::filesystem::remove(temporary, ec);
    return false;
}

std::string DescribeUnreadableFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "the file does not exist";
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return "it is a folder";
    }
    errno = 0;
    if (const FileHandle file{std::fopen(path.c_str(), "rb")}; !file) {
        return errno != 0 ? std::generic_category().message(errno) : "it cannot be opened";
    }
    return "it could not be read";
}

std::u16string OpenFailedText(const std::filesystem::path& path, std::string_view reason) {
    std::u16string text(kFailedToOpenMessage);
    text += u'\n';
    text += FromUtf8(path.string());
    text += u": ";
    text += FromUtf8(std::string(reason));
    text += u'.';
    return text;
}

std::string DescribeFormatError(const FormatError& error) {
    return error.reason + " at byte " + std::to_string(error.offset);
}

std::u16string UnexpectedFileFormatText(const FormatError& error) {
    std::u16string text(kUnexpectedFileFormatMessage);
    text += u'\n';
    text += FromUtf8(DescribeFormatError(error));
    return text;
}

bool LoadDocumentBytes(CLumoraDoc& doc, std::span<const unsigned char> bytes) {
    // Checked on a scratch document first, so a file that fails leaves the open one whole.
    {
        CLumoraDoc scratch;
        if (const ReadResult read = ReadDocument(bytes, scratch); !read) {
            if (UserMessages* messages = doc.Messages()) {
                messages->ShowFormatError(read.Error());
            }
            return false;
        }
    }
    doc.ready = false;
    ValueLimitsTrailer trailer = ValueLimitsTrailer::Absent;
    if (const ReadResult read = ReadDocument(bytes, doc, &trailer); !read) {
        // The same bytes just read cleanly; should they not, the shell's usual fallback.
        doc.ShowMessage(UnexpectedFileFormatText(read.Error()));
        StartNewApplication(doc);
        return false;
    }
    // A loaded application always runs on this program's runtime.
    doc.templateText = RuntimeTemplateText();
    doc.ready = true;
    doc.SetModifiedFlag(false);
    if (trailer == ValueLimitsTrailer::Damaged) {
        doc.ShowMessage(kValueLimitsResetMessage);
    }
    return true;
}

bool CLumoraDoc::OnOpenDocument(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        // Nothing was read, so the open document is still whole.
        ShowMessage(OpenFailedText(path, DescribeUnreadableFile(path)));
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    if (!LoadDocumentBytes(*this, std::span(data, bytes->size()))) {
        return false;
    }
    SetTitle(TitleFor(path));
    return true;
}

bool CLumoraDoc::OnSaveDocument(const std::filesystem::path& path) {
    if (!ReplaceFileContents(path, SerializeDocument(*this))) {
        ShowMessage(kFailedToSaveMessage);
        return false;
    }
    SetModifiedFlag(false);
    // The file holds the name the application had while it was written; the new title
    // applies from now on.
    SetTitle(TitleFor(path));
    return true;
}

}  // namespace lumora
