#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace lumora::cli {

// Walks a command's arguments in order. An option with a value takes the argument after it,
// once: a repeated option, or one at the end without its value, is refused.
class ArgumentScanner {
  public:
    explicit ArgumentScanner(std::span<const std::string> args) : args_(args) {}

    // The next argument, or nullptr after the last.
    const std::string* Next() { return at_ < args_.size() ? &args_[at_++] : nullptr; }

    // The value of the option just read.
    bool TakeValue(std::optional<std::string>& target) {
        if (at_ >= args_.size() || target) {
            return false;
        }
        target = args_[at_++];
        return true;
    }

  private:
    std::span<const std::string> args_;
    std::size_t at_ = 0;
};

// "--new" or a path: what render and preview accept as the design to read.
inline bool IsSourceArgument(const std::string& arg) {
    return arg == "--new" || arg.rfind('-', 0) != 0;
}

}  // namespace lumora::cli
