#pragma once

#include <string_view>

namespace lumora {

struct FormatError;

// The modal warning box with one OK button and the application's title. The designer shows a
// real box; tests record; the command-line tool prints to stderr.
class UserMessages {
  public:
    virtual ~UserMessages() = default;
    virtual void ShowMessage(std::u16string_view text) = 0;
    // A file that is not an application: the box's text with the reason on a second line.
    virtual void ShowFormatError(const FormatError& error);
};

}  // namespace lumora
