#pragma once

#include <ostream>

#include "model/archive_reader.h"
#include "model/document_file.h"
#include "model/text_encoding.h"
#include "model/user_messages.h"

namespace lumora::cli {

// The command line's message box: one line per message on the given stream.
class StreamMessages : public UserMessages {
  public:
    explicit StreamMessages(std::ostream& os) : os_(os) {}
    void ShowMessage(std::u16string_view text) override { os_ << ToUtf8(text) << '\n'; }
    // One line, so a script's log keeps the reason beside the message.
    void ShowFormatError(const FormatError& error) override {
        os_ << "Unexpected file format: " << DescribeFormatError(error) << '\n';
    }

  private:
    std::ostream& os_;
};

}  // namespace lumora::cli
