#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "model/archive_reader.h"
#include "model/value_limits_trailer.h"

namespace lumora {

class ArchiveWriter;
class CLumoraDoc;
struct CLmComponent;

// The bytes of the document's ".lmd" file, exactly as saving writes them: the document's
// records, then the value-limits trailer.
std::string SerializeDocument(const CLumoraDoc& doc);
// The document's records alone, byte for byte what the original format holds.
std::string SerializeDocumentRecords(const CLumoraDoc& doc);

// What reading a document came to; true when it loaded, so `if (ReadDocument(...))` reads the
// way it behaves.
class ReadResult {
  public:
    ReadResult() = default;
    explicit ReadResult(FormatError error) : error_(std::move(error)) {}
    bool Succeeded() const { return !error_.has_value(); }
    explicit operator bool() const { return Succeeded(); }
    // Only after a failure.
    const FormatError& Error() const { return *error_; }

  private:
    std::optional<FormatError> error_;
};

// Empties doc and loads the file's bytes into it. A file that does not follow the format, or
// that loads into a model the program cannot work with (no form, other than 64 colour longs
// or 10 type counters), is an error; the document is then left empty. On success the first
// form is current and reservedText and reserved3 are cleared. The template text, `ready`, the
// title and the modified flag are the caller's (opening a file sets them). What followed the
// document goes to *trailer when given (Absent after an error).
ReadResult ReadDocument(std::span<const unsigned char> bytes, CLumoraDoc& doc,
                        ValueLimitsTrailer* trailer = nullptr);
ReadResult ReadDocument(std::string_view bytes, CLumoraDoc& doc,
                        ValueLimitsTrailer* trailer = nullptr);

// One component's record as the file holds it (its Number Edit limits and Option Button group
// are not part of it); the clipboard carries components in the same form.
void WriteComponentRecord(const CLmComponent& c, ArchiveWriter& ar);
bool ReadComponentRecord(ArchiveReader& ar, CLmComponent& c);

}  // namespace lumora
