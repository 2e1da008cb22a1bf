#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class CLumoraDoc;
class UserMessages;
struct CLmObject;

inline constexpr std::u16string_view kStandInDriversWarning =
    u"Stand-in drivers: this program shows nothing on a real board. Set the Propeller library "
    u"folder in Toolchain Settings to use Parallax's drivers.";
inline constexpr std::u16string_view kStandInLoadQuestion =
    u"This program carries Lumora's stand-in drivers: on a real board its screen stays black "
    u"and it reads no mouse or keyboard.\n\nLoad it anyway?";

// Where Parallax publishes the four driver objects and the file names the library folder must
// hold.
std::u16string LibraryDriversHelp();

// One of our own interface stand-ins, which compile but drive no hardware.
bool IsStandInDriver(const CLmObject& object);
bool CarriesStandInDrivers(const std::vector<std::unique_ptr<CLmObject>>& objects);

// Whether "Use the library's drivers" can be offered: the application carries stand-ins and
// the folder holds a readable file for every driver object.
bool CanUseLibraryDrivers(const CLumoraDoc& doc, const std::filesystem::path& folder);

// "Use the library's drivers": the folder's files replace the code of all four driver objects
// at once, and the document is marked modified. When the folder lacks one of them, or the
// application carries no stand-ins, the reason is shown and nothing changes. True when
// replaced.
bool ReplaceStandInDrivers(CLumoraDoc& doc, const std::filesystem::path& folder,
                           UserMessages& messages);

// Asking before loading a program with stand-ins, once per session: after a Yes the question
// is not asked again; after a No it is asked at the next load.
class StandInLoadConsent {
  public:
    bool Allow(const std::function<bool()>& ask) {
        if (!given_) {
            given_ = ask();
        }
        return given_;
    }

  private:
    bool given_ = false;
};

}  // namespace lumora
