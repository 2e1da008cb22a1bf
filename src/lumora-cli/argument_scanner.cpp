/*
 * Scans a command's arguments against tables of value options and flags, taking at most one design
 * argument, and reports the first one that fits none of these.
 */
#include "argument_scanner.h"

#include <ostream>

namespace lumora::cli {

bool ScanDesignAndOptions(std::span<const std::string> args, std::span<const ValueOption> values,
                          std::span<const FlagOption> flags, std::string& source,
                          const char* command, std::ostream& err) {
    ArgumentScanner scanner(args);
    while (const std::string* next = scanner.Next()) {
        const std::string& arg = *next;
        bool known = false;
        bool ok = true;
        for (const ValueOption& option : values) {
            // The known test keeps the first matching table entry; a repeated value option fails
            // because TakeValue refuses a target that is already set.
            if (!known && arg == option.name) {
                known = true;
                ok = scanner.TakeValue(*option.target);
            }
        }
        for (const FlagOption& flag : flags) {
            // A repeated flag just sets its target to true again and is accepted, unlike a
            // repeated value option.
            if (!known && arg == flag.name) {
                known = true;
                *flag.target = true;
            }
        }
        if (!known) {
            // Reached only by unknown arguments: a second design, or any other word starting with
            // '-', fails here.
            ok = source.empty() && IsSourceArgument(arg);
            if (ok) {
                source = arg;
            }
        }
        if (!ok) {
            err << "lumora-cli " << command << ": unexpected or incomplete argument '" << arg
                << "'\n";
            return false;
        }
    }
    return true;
}

}  // namespace lumora::cli
