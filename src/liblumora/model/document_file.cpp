#include "model/document_file.h"

#include <utility>

#include "model/checked_file.h"
#include "model/document.h"
#include "model/document_serialize.h"
#include "model/new_application.h"
#include "model/resource_texts.h"
#include "model/text_encoding.h"
#include "model/user_messages.h"

namespace lumora {

namespace {

std::u16string TitleFor(const std::filesystem::path& path) {
    return FromUtf8(path.filename().string());
}

// The file messages are written to follow "PROGRAM: "; on a line of their own they start a
// sentence.
std::u16string SentenceLine(const std::string& message) {
    std::u16string line = FromUtf8(message);
    if (!line.empty() && line.front() >= u'a' && line.front() <= u'z') {
        line.front() = static_cast<char16_t>(line.front() - u'a' + u'A');
    }
    return line + u".";
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t limit) {
    FileRead read = ReadRegularFilePrefix(path, limit);
    if (!read.ok()) {
        return std::nullopt;
    }
    return std::move(read.bytes);
}

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    return ReplaceFile(path, bytes).ok();
}

std::u16string OpenFailedMessage(const std::filesystem::path& path, const FileRead& read) {
    return std::u16string(kFailedToOpenMessage) + u"\n" + SentenceLine(FileReadMessage(path, read));
}

bool FileChangedSince(const std::filesystem::path& path, const std::optional<FileStamp>& stamp) {
    return StampFile(path) != stamp;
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
    const FileRead read = ReadRegularFile(path, kMaxDocumentFileBytes);
    if (!read.ok()) {
        // Nothing was read, so the open document is still whole.
        ShowMessage(OpenFailedMessage(path, read));
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(read.bytes.data());
    if (!LoadDocumentBytes(*this, std::span(data, read.bytes.size()))) {
        // The open document stays, and so does the stamp of its own file.
        return false;
    }
    fileStamp = StampFile(path);
    SetTitle(TitleFor(path));
    return true;
}

bool CLumoraDoc::OnSaveDocument(const std::filesystem::path& path) {
    lastSave = ReplaceFile(path, SerializeDocument(*this), saveOptions);
    if (!lastSave.ok()) {
        ShowMessage(std::u16string(kFailedToSaveMessage) + u"\n" +
                    SentenceLine(FileWriteMessage(path, lastSave)));
        return false;
    }
    fileStamp = StampFile(path);
    SetModifiedFlag(false);
    // The file holds the name the application had while it was written; the new title
    // applies from now on.
    SetTitle(TitleFor(path));
    return true;
}

}  // namespace lumora
