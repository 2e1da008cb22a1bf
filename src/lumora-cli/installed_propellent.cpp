/*
 * Sorts build output lines into progress, warnings and failures by fixed prefixes, and finds the
 * installed Propellent library. When the install path is unknown, a loader that always fails
 * stands in for it.
 */
#include "installed_propellent.h"

#include "toolchain/stand_in_drivers.h"

namespace lumora::cli {

bool BuildOutput::IsFailureLine(std::u16string_view line) {
    for (std::u16string_view prefix :
         {u"Error in file: ", u"Error: ", u"Problem String: ", u"Download to Propeller RAM failed",
          u"Download to Propeller EEPROM failed", u"Could not save the program image"}) {
        if (line.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

bool BuildOutput::IsWarningLine(std::u16string_view line) {
    return line.starts_with(u"Warning: ") || line == kStandInDriversWarning;
}

InstalledPropellent::InstalledPropellent()
    : path_(InstalledPropellentPath(LUMORA_PROPELLENT_RELATIVE_DIR)) {
    if (path_) {
        library_.emplace(*path_);
    }
}

PropellentLoader& InstalledPropellent::Loader() {
    // The cast gives both arms of the conditional the same type, so either the real library or
    // none_ comes back as a PropellentLoader.
    return library_ ? static_cast<PropellentLoader&>(*library_) : none_;
}

}  // namespace lumora::cli
