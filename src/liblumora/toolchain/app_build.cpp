/*
 * Turns the application and its objects into .spin files in a private action directory, then
 * drives the Propellent library to compile them and, when asked, save the image and load it onto
 * the chip. AppBuild keeps its own copy of the application code and of each object's stem, code,
 * name and flags, so edits to the document after construction do not reach the build.
 * ProgramPropellerRam creates the directory, writes the files, loads the library, and then calls
 * InitPropellent, ApplySettings and CompileSource in that order. It then goes through
 * ReportCompiled or ReportError and always ends with FinalizePropellent once the library is
 * loaded. A compile error is traced back through LocateCompileError, which reads the build's code,
 * objects, custom code and design texts.
 */
#include "toolchain/app_build.h"

#include <algorithm>
#include <utility>

#include "model/checked_file.h"
#include "model/document.h"
#include "model/output_sink.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "model/user_messages.h"
#include "toolchain/app_objects.h"
#include "toolchain/compile_error_place.h"
#include "toolchain/stand_in_drivers.h"

namespace lumora {

namespace {

// Added to an object's stem or to the application name to make the file name the compiler is
// given.
constexpr std::u16string_view kSpinExtension = u".spin";

// The files are written as the code's UTF-16LE units, exactly as held in memory, with nothing
// added in front.
std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    AppendUtf16Le(text, bytes);
    return bytes;
}

}  // namespace

AppBuild::AppBuild(std::u16string appName, std::u16string code,
                   const std::vector<std::unique_ptr<CLmObject>>& objects)
    : appName_(std::move(appName)), code_(std::move(code)) {
    // Each object is copied into a BuildObjectFile. The driver flag comes from the nonzero
    // resource number, and standIn comes from IsStandInDriver.
    objects_.reserve(objects.size());
    for (const auto& object : objects) {
        objects_.push_back({object->fileStem, object->code, object->name, IsRequiredObject(*object),
                            IsStandInDriver(*object)});
    }
}

// Only this constructor fills customCode_ and designTexts_. A build made from the plain
// constructor leaves them empty, so LocateCompileError can never point into custom code or name a
// design item as the cause.
AppBuild::AppBuild(const CLumoraDoc& doc, std::u16string code)
    : AppBuild(doc.appName, std::move(code), doc.objects) {
    customCode_ = doc.customCode;
    designTexts_ = CollectDesignItemTexts(doc);
}

// False for a build with no objects.
bool AppBuild::CarriesStandInDrivers() const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [](const BuildObjectFile& object) { return object.standIn; });
}

void AppBuild::ReportCompiled(OutputSink& output, PropellentApi& api, ProgramResult& result) const {
    output.AddOutputLine(u"Propellent compilation successful.");
    result.imageSize = api.ImageSize();
    result.outcome = ProgramOutcome::kCompiled;
    result.ramFigures = ReadHubRamFigures(api.ImageStart(kHubRamHeaderBytes));
    if (result.ramFigures) {
        output.AddOutputLine(HubRamLine(*result.ramFigures));
        if (const std::optional<std::u16string> warning = StackWarningLine(*result.ramFigures)) {
            output.AddOutputLine(*warning);
        }
    }
    if (CarriesStandInDrivers()) {
        output.AddOutputLine(kStandInDriversWarning);
    }
}

// Precondition: result.error holds a value. An error record with no file gives a single line and
// no error place.
void AppBuild::ReportError(OutputSink& output, const std::string& sourcePath,
                           ProgramResult& result) const {
    const CompileError& error = *result.error;
    result.outcome = ProgramOutcome::kCompileFailed;
    if (error.file.empty()) {
        // Not about any source file (no compiler, say): the message alone tells it.
        output.AddOutputLine(u"Error: " + FromUtf8(error.message));
        return;
    }
    output.AddOutputLine(u"Error in file: " + FromUtf8(error.file));
    output.AddOutputLine(u"Error: " + FromUtf8(error.message));
    // The problem string is cut from code_ only when the record names the full source path. An
    // error in an object file shows "With object." instead.
    const std::u16string problem = error.file == sourcePath
                                       ? ProblemText(code_, error.start, error.length)
                                       : std::u16string(u"With object.");
    output.AddOutputLine(u"Problem String: " + problem);
    // When the place cannot be told, the Output pane keeps just the three lines above.
    result.errorPlace = LocateCompileError(error, *this);
    if (result.errorPlace) {
        for (const std::u16string& line :
             ErrorPlaceLines(*result.errorPlace, FromUtf8(error.message))) {
            output.AddOutputLine(line);
        }
    }
}

void AppBuild::WriteObjectFiles(const ActionDirectory& directory) const {
    for (const BuildObjectFile& object : objects_) {
        // A file that cannot be written is skipped; the compiler then reports it missing.
        if (IsPlainFileName(object.fileStem)) {
            // The result of WriteFile is ignored here. A missing object only shows up later as a
            // compile error.
            directory.WriteFile(object.fileStem + std::u16string(kSpinExtension),
                                Utf16LeBytes(object.code));
        }
    }
}

std::optional<ActionDirectory> AppBuild::WriteObjectsForEditing(
    const std::filesystem::path& temporaryParent) const {
    // Only the object files are written here; the application source is not.
    std::optional<ActionDirectory> directory = ActionDirectory::Create(temporaryParent);
    if (directory) {
        WriteObjectFiles(*directory);
    }
    return directory;
}

void AppBuild::AcceptEditedCode(std::u16string edited, UserMessages& messages) {
    // The edited text is kept even when it holds a tab; the message is only a warning.
    code_ = std::move(edited);
    if (code_.find(u'\t') != std::u16string::npos) {
        messages.ShowMessage(kTabsDetectedMessage);
    }
}

namespace {

// The library writes the image into the action's own folder; from there it replaces the chosen
// file as a save does, so a full disk never leaves a cut image in place of the previous one.
bool SaveImageReplacing(PropellentApi& api, const ActionDirectory& directory,
                        const std::filesystem::path& target, std::string& problem) {
    // Stages under the target's own file name inside the action directory, so the image is
    // complete before the target is touched.
    const std::filesystem::path staged = directory.FullPath(FromUtf8(target.filename().string()));
    // A failure inside the library leaves problem empty, and the caller then prints its line
    // without a reason.
    if (!api.SaveImage(staged)) {
        return false;
    }
    const FileRead read = ReadRegularFile(staged);
    if (!read.ok()) {
        problem = FileReadMessage(staged, read);
        return false;
    }
    // The bytes come from the staged file as read back, not from the library's memory.
    const FileWrite written = ReplaceFile(target, read.bytes);
    problem = FileWriteMessage(target, written);
    return written.ok();
}

}  // namespace

// Each early return leaves the outcome that names the step that failed. Once the library is
// loaded, every path goes through FinalizePropellent and then releases the API and the directory,
// in that order.
ProgramResult AppBuild::ProgramPropellerRam(BuildSeams& seams,
                                            const ProgramOptions& options) const {
    ProgramResult result;
    OutputSink& output = seams.output;
    output.AddOutputLine(u"Creating output files in temp directory.");

    std::optional<ActionDirectory> directory = ActionDirectory::Create(seams.temporaryParent);
    // Nothing has been written or loaded at this point, so the action just stops.
    if (!directory) {
        seams.messages.ShowMessage(u"Cannot create a build directory in " +
                                   FromUtf8(seams.temporaryParent.string()) + u".");
        result.outcome = ProgramOutcome::kNoDirectory;
        return result;
    }
    WriteObjectFiles(*directory);
    const std::u16string sourceName = appName_ + std::u16string(kSpinExtension);
    // An application name that is not a plain file name is refused here, after the object files
    // have already been written.
    if (!IsPlainFileName(appName_) || !directory->WriteFile(sourceName, Utf16LeBytes(code_))) {
        seams.messages.ShowMessage(u"Cannot write the source file " + sourceName + u".");
        result.outcome = ProgramOutcome::kSourceNotWritten;
        return result;
    }
    // The same full path goes to CompileSource and to ReportError, where it decides whether an
    // error lies in the application source or in an object.
    const std::string sourcePath = directory->FullPath(sourceName);

    output.AddOutputLine(u"Invoking Propellent to compile and program Prop.");
    LoadedPropellent loaded = seams.loader.Load();
    // Only this load failure drops the directory and scrolls the Output pane before returning.
    if (loaded.status == PropellentLoadStatus::kEntryPointMissing) {
        seams.messages.ShowMessage(kDllFailureMessage);
        result.outcome = ProgramOutcome::kDllFailure;
        directory.reset();
        output.ScrollOutputToEnd();
        return result;
    }
    // A load that reports success but hands back no API is treated as a failed load.
    if (loaded.status != PropellentLoadStatus::kLoaded || !loaded.api) {
        // The action ends here; its files still go with its directory.
        seams.messages.ShowMessage(kDllFailedToLoadMessage);
        result.outcome = ProgramOutcome::kDllFailedToLoad;
        return result;
    }

    PropellentApi& api = *loaded.api;
    api.InitPropellent(options.window);
    api.ApplySettings(options.settings);
    result.error = api.CompileSource(sourcePath);
    if (!result.error) {
        ReportCompiled(output, api, result);
        std::string imageProblem;
        // Saving the image comes first: a failed save skips the load entirely. A successful save
        // falls through to the load checks below, and without download the outcome stays
        // kCompiled.
        if (options.imageOut &&
            !SaveImageReplacing(api, *directory, *options.imageOut, imageProblem)) {
            output.AddOutputLine(u"Could not save the program image to " +
                                 FromUtf8(options.imageOut->string()) + u"." +
                                 (imageProblem.empty() ? u"" : u" " + FromUtf8(imageProblem)));
            result.outcome = ProgramOutcome::kImageNotSaved;
        } else if (options.download && CarriesStandInDrivers() && options.confirmStandInLoad &&
                   !options.confirmStandInLoad()) {
            output.AddOutputLine(u"Not loaded: the program carries stand-in drivers.");
            result.outcome = ProgramOutcome::kLoadDeclined;
        } else if (options.download) {
            // Reported done only once the library says the chip confirmed the load.
            const std::optional<std::string> failure = api.DownloadToPropeller();
            // The library's notes are copied to the Output pane whether or not the load failed.
            for (const std::string& note : api.DownloadNotes()) {
                output.AddOutputLine(FromUtf8(note));
            }
            const std::u16string target = options.settings.loadToEeprom
                                              ? u"Download to Propeller EEPROM"
                                              : u"Download to Propeller RAM";
            if (failure) {
                output.AddOutputLine(target + u" failed: " + FromUtf8(*failure));
                result.outcome = ProgramOutcome::kDownloadFailed;
            } else {
                output.AddOutputLine(target + u" complete.");
                result.outcome = ProgramOutcome::kDownloaded;
            }
        }
    } else {
        ReportError(output, sourcePath, result);
    }
    // FinalizePropellent must run while the API object is still held.
    api.FinalizePropellent();
    loaded.api.reset();
    directory.reset();
    output.ScrollOutputToEnd();
    return result;
}

// Both labels follow the same loadToEeprom setting that chooses the download line.
std::u16string_view ProgramButtonLabel(const ToolchainSettings& settings) {
    return settings.loadToEeprom ? u"Program Propeller EEPROM" : u"Program Propeller RAM";
}

// Example: "a\tb\r\nc" becomes "a" followed by eight spaces, "b", CR and "c" (12 units), so start
// 9 with length 3 gives "b\rc". A tab always becomes exactly eight spaces, whatever its column,
// and a lone CR or LF stays as it is.
std::u16string ProblemText(std::u16string_view code, std::int64_t start, std::int64_t length) {
    std::u16string cut;
    cut.reserve(code.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == u'\r' && i + 1 < code.size() && code[i + 1] == u'\n') {
            cut.push_back(u'\r');
            ++i;
        } else if (code[i] == u'\t') {
            cut.append(8, u' ');
        } else {
            cut.push_back(code[i]);
        }
    }
    // A negative start, a length of zero or less, or a start at or past the end gives an empty
    // string. substr clips a length that runs past the end.
    if (start < 0 || length <= 0 || static_cast<std::uint64_t>(start) >= cut.size()) {
        return {};
    }
    return cut.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

}  // namespace lumora
