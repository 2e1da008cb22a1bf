/*
 * Detects driver objects whose code carries a fixed marker phrase, and replaces their code with
 * driver files read from a library folder. CanUseLibraryDrivers and ReplaceStandInDrivers apply
 * the same checks and the same ReadLibraryDriverFiles read. Only ReplaceStandInDrivers reports a
 * reason through UserMessages and changes the document. LibraryDriversHelp lists the file names
 * the folder must hold.
 */
#include "toolchain/stand_in_drivers.h"

#include <algorithm>
#include <utility>

#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"
#include "model/user_messages.h"
#include "toolchain/app_objects.h"

namespace lumora {

namespace {

// Every stand-in of ours says so in its opening comment; no real driver does.
constexpr std::u16string_view kStandInMark = u"This object is an interface stand-in";

}  // namespace

std::u16string LibraryDriversHelp() {
    std::u16string help =
        u"Parallax publishes the four driver objects with the Propeller Tool (its Library "
        u"folder) and in the Propeller Object Exchange (OBEX). The folder must hold:";
    // One indented line per DriverFileStems entry, each with .spin appended.
    for (const std::u16string_view stem : DriverFileStems()) {
        help.append(u"\n    ").append(stem).append(u".spin");
    }
    return help;
}

bool IsStandInDriver(const CLmObject& object) {
    // Both conditions must hold: a required object whose code contains the marker. A required
    // object without the marker is never counted.
    return IsRequiredObject(object) && object.code.find(kStandInMark) != std::u16string::npos;
}

bool CarriesStandInDrivers(const std::vector<std::unique_ptr<CLmObject>>& objects) {
    return std::any_of(objects.begin(), objects.end(),
                       [](const auto& object) { return IsStandInDriver(*object); });
}

bool CanUseLibraryDrivers(const CLumoraDoc& doc, const std::filesystem::path& folder) {
    if (folder.empty() || !CarriesStandInDrivers(doc.objects)) {
        return false;
    }
    const LibraryDriverFiles files = ReadLibraryDriverFiles(doc, folder);
    // The files are read only to test them, and the result is discarded.
    return files.problem.empty() && !files.replacements.empty();
}

bool ReplaceStandInDrivers(CLumoraDoc& doc, const std::filesystem::path& folder,
                           UserMessages& messages) {
    if (!CarriesStandInDrivers(doc.objects)) {
        messages.ShowMessage(u"This application already carries the library's drivers.");
        return false;
    }
    if (folder.empty()) {
        messages.ShowMessage(
            u"Set the Propeller library folder in Toolchain Settings to use Parallax's drivers.");
        return false;
    }
    LibraryDriverFiles files = ReadLibraryDriverFiles(doc, folder);
    // All replacements are checked before any change, so either every one is applied or none is.
    if (!files.problem.empty() || files.replacements.empty()) {
        messages.ShowMessage(u"The drivers were not replaced: " + files.problem);
        return false;
    }
    for (auto& [object, code] : files.replacements) {
        // The read text is moved in, and files is not used after this loop.
        object->code = std::move(code);
    }
    // The document is marked modified only after a successful swap.
    doc.SetModifiedFlag(true);
    return true;
}

}  // namespace lumora
