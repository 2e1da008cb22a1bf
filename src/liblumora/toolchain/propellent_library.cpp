/*
 * Opens the propellent shared library with dlopen and adapts its C entry points to PropellentApi.
 * Load opens the file, and LoadedLibrary looks up four required entry points and the optional
 * ones. If any required one is missing, destroying the object closes the handle through
 * LibraryHandle. Every string the library returns is copied out at once, because its pointers stay
 * valid only until the next call. An optional entry point that is missing yields an empty or
 * absent result instead of a call. InstalledPropellentPath builds the library's path from where
 * the running executable lies.
 */
#include "toolchain/propellent_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

#include "toolchain/propellent_abi.h"

namespace lumora {

namespace {

// Releases the handle exactly once, whichever way the loaded object ends.
class LibraryHandle {
  public:
    // Takes ownership of a handle from dlopen, which Load has already checked for null.
    explicit LibraryHandle(void* handle) : handle_(handle) {}
    ~LibraryHandle() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;

    // dlsym gives null when the name is not exported. Callers test for that before use.
    template <typename Fn>
    Fn Find(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }

  private:
    void* handle_;
};

// A null pointer becomes an empty string.
std::string Copy(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

// Splits at '\n'. A last line without its '\n' still counts, and an empty line between two breaks
// is kept. Example: "a\n\nb" gives {"a", "", "b"}, "a\n" gives {"a"}, and null gives nothing.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(*c);
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

class LoadedLibrary : public PropellentApi {
  public:
    // From here the handle belongs to handle_, so every way this object ends closes it.
    explicit LoadedLibrary(void* handle) : handle_(handle) {}

    // Every lookup runs even when a required one fails. Only init_, compile_, download_ and
    // finalize_ decide the result, and the rest may stay null.
    bool FindEntryPoints() {
        init_ = handle_.Find<InitPropellentFn>("InitPropellent");
        compile_ = handle_.Find<CompileSourceFn>("CompileSource");
        download_ = handle_.Find<DownloadToPropellerFn>("DownloadToPropeller");
        finalize_ = handle_.Find<FinalizePropellentFn>("FinalizePropellent");
        setCompiler_ = handle_.Find<SetCompilerPathFn>("SetCompilerPath");
        setLibrary_ = handle_.Find<SetLibraryPathFn>("SetLibraryPath");
        setPort_ = handle_.Find<SetSerialPortFn>("SetSerialPort");
        imageSize_ = handle_.Find<GetImageSizeFn>("GetImageSize");
        saveImage_ = handle_.Find<SaveImageFn>("SaveImage");
        setEeprom_ = handle_.Find<SetLoadToEepromFn>("SetLoadToEeprom");
        setLoader_ = handle_.Find<SetExternalLoaderFn>("SetExternalLoader");
        notes_ = handle_.Find<GetDownloadNotesFn>("GetDownloadNotes");
        ports_ = handle_.Find<GetSerialPortsFn>("GetSerialPorts");
        describe_ = handle_.Find<DescribeCompilerFn>("DescribeCompiler");
        imageStart_ = handle_.Find<GetImageStartFn>("GetImageStart");
        return init_ != nullptr && compile_ != nullptr && download_ != nullptr &&
               finalize_ != nullptr;
    }

    // Both reserved arguments are passed as 0.
    void InitPropellent(void* window) override { init_(window, 0, 0); }

    // Each setter is skipped when the library lacks it. An empty setting passes "" through, which
    // the library takes as restoring its own choice.
    void ApplySettings(const ToolchainSettings& settings) override {
        if (setCompiler_ != nullptr) {
            setCompiler_(settings.compilerPath.c_str());
        }
        if (setLibrary_ != nullptr) {
            setLibrary_(settings.libraryFolder.c_str());
        }
        if (setPort_ != nullptr) {
            setPort_(settings.serialPort.c_str());
        }
        if (setEeprom_ != nullptr) {
            setEeprom_(settings.loadToEeprom ? 1 : 0);
        }
        if (setLoader_ != nullptr) {
            setLoader_(settings.externalLoader.c_str());
        }
    }

    std::optional<CompileError> CompileSource(const std::string& sourcePath) override {
        // A null record means the compile succeeded. Otherwise the record's strings are copied
        // before any further call can invalidate them.
        const PropellentError* record = compile_(sourcePath.c_str(), 1);
        if (record == nullptr) {
            return std::nullopt;
        }
        return CompileError{Copy(record->file), record->start, record->length,
                            Copy(record->message)};
    }

    std::optional<std::string> DownloadToPropeller() override {
        // The reason text is copied right away for the same reason.
        const char* reason = download_(nullptr, 1);
        if (reason == nullptr) {
            return std::nullopt;
        }
        return std::string(reason);
    }

    std::vector<std::string> DownloadNotes() override {
        return notes_ == nullptr ? std::vector<std::string>() : Lines(notes_());
    }

    std::vector<std::string> SerialPorts() override {
        return ports_ == nullptr ? std::vector<std::string>() : Lines(ports_());
    }

    std::string DescribeCompiler() override {
        return describe_ == nullptr ? std::string() : Copy(describe_());
    }

    // The library reports -1 for no kept image. Any negative size is treated as absent.
    std::optional<std::int64_t> ImageSize() override {
        if (imageSize_ == nullptr) {
            return std::nullopt;
        }
        const std::int64_t size = imageSize_();
        if (size < 0) {
            return std::nullopt;
        }
        return size;
    }

    bool SaveImage(const std::filesystem::path& path) override {
        // Only a return of exactly 1 counts as success.
        return saveImage_ != nullptr && saveImage_(path.c_str()) == 1;
    }

    std::vector<std::uint8_t> ImageStart(std::size_t bytes) override {
        // The buffer is capped at 4096 bytes. Example: asking for 16 when the library copies 12
        // leaves 12 bytes. A result of -1 leaves none, and a count larger than the buffer is
        // clipped to it.
        constexpr std::size_t kMostBytes = 4096;
        std::vector<std::uint8_t> start(std::min(bytes, kMostBytes));
        const std::int32_t copied =
            imageStart_ == nullptr
                ? -1
                : imageStart_(start.data(), static_cast<std::int32_t>(start.size()));
        start.resize(copied < 0 ? 0 : std::min(start.size(), static_cast<std::size_t>(copied)));
        return start;
    }

    void FinalizePropellent() override { finalize_(); }

  private:
    LibraryHandle handle_;
    InitPropellentFn init_ = nullptr;
    CompileSourceFn compile_ = nullptr;
    DownloadToPropellerFn download_ = nullptr;
    FinalizePropellentFn finalize_ = nullptr;
    SetCompilerPathFn setCompiler_ = nullptr;
    SetLibraryPathFn setLibrary_ = nullptr;
    SetSerialPortFn setPort_ = nullptr;
    GetImageSizeFn imageSize_ = nullptr;
    SaveImageFn saveImage_ = nullptr;
    SetLoadToEepromFn setEeprom_ = nullptr;
    SetExternalLoaderFn setLoader_ = nullptr;
    GetDownloadNotesFn notes_ = nullptr;
    GetSerialPortsFn ports_ = nullptr;
    DescribeCompilerFn describe_ = nullptr;
    GetImageStartFn imageStart_ = nullptr;
};

}  // namespace

LoadedPropellent PropellentLibraryLoader::Load() {
    // RTLD_LOCAL keeps the library's symbols out of the program's own namespace.
    void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return {PropellentLoadStatus::kLoadFailed, nullptr};
    }
    auto library = std::make_unique<LoadedLibrary>(handle);
    if (!library->FindEntryPoints()) {
        // Returning destroys `library`, which closes the handle. That is why the caller receives
        // this status with the library already released.
        return {PropellentLoadStatus::kEntryPointMissing, nullptr};
    }
    return {PropellentLoadStatus::kLoaded, std::move(library)};
}

std::optional<std::filesystem::path> InstalledPropellentPath(const std::string& relativeDir) {
    std::error_code error;
    // Reads the running executable's path from the Linux /proc link. An error or an empty result
    // gives nothing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) {
        return std::nullopt;
    }
    // Example: an executable at /opt/app/bin/app with relativeDir "../lib" gives /opt/app/lib/
    // followed by kPropellentFileName. lexically_normal removes the ".." without touching the file
    // system.
    return (self.parent_path() / relativeDir / kPropellentFileName).lexically_normal();
}

}  // namespace lumora
