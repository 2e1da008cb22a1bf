#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// An option that takes the argument after it, and one that stands alone.
struct ValueOption {
    std::string_view name;
    std::optional<std::string>* target;
};
struct FlagOption {
    std::string_view name;
    bool* target;
};

// Reads every argument as one of the options or, once, as the design ("--new" or a path).
// The first argument that fits none, or an option without its value, is reported on err as
// "lumora-cli COMMAND: unexpected or incomplete argument 'ARG'" and ends the scan with false.
bool ScanDesignAndOptions(std::span<const std::string> args, std::span<const ValueOption> values,
                          std::span<const FlagOption> flags, std::string& source,
                          const char* command, std::ostream& err);

}  // namespace lumora::cli
