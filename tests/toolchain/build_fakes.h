/*
 * Supplies test doubles for the toolchain: an output sink that records what reaches the Output
 * pane, a fake Propellent library, and a fake loader that hands that library out. The loader and
 * every library it makes share one FakePropellentScript by reference. A test fills the script with
 * answers before the build and reads it afterwards for the calls made, the last settings, the
 * source directory as it was at compile time, and the load and release counts. The script must
 * outlive the loader and every library the loader has made.
 */
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/output_sink.h"
#include "test_files.h"
#include "toolchain/propellent_api.h"

namespace lumora::testing {

// The Output pane: every line, and "<scroll>" where the pane was scrolled to its end.
class RecordingOutput : public OutputSink {
  public:
    // Each call appends a marker, so a test can check where clears and scrolls fall among the
    // recorded lines.
    void ClearOutput() override { events.push_back("<clear>"); }
    void AddOutputLine(std::u16string_view line) override {
        std::string text;
        for (char16_t c : line) {
            text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        events.push_back(text);
    }
    void ScrollOutputToEnd() override { events.push_back("<scroll>"); }
    std::vector<std::string> events;
};

// What the fake library saw and what it answers; shared by every library the loader makes.
struct FakePropellentScript {
    // Load reports this status, and any value other than kLoaded makes Load return no library.
    PropellentLoadStatus status = PropellentLoadStatus::kLoaded;
    std::optional<CompileError> compileError;  // file "<source>": the source's path
    std::optional<std::string> downloadFailure;
    std::vector<std::string> downloadNotes;
    bool saveImageWorks = true;
    std::vector<std::uint8_t> image;  // what ImageStart hands out
    std::string compilerDescription;
    std::vector<std::string> serialPorts;

    // Raised once per Load call, whatever the status.
    int loads = 0;
    // Raised when a FakePropellent is destroyed, and by Load itself for kEntryPointMissing, so a
    // test can compare it with loads.
    int releases = 0;
    // Entry point names in call order, for example Init(null), Settings(...), Compile, Download,
    // Finalize.
    std::vector<std::string> calls;
    ToolchainSettings lastSettings;
    std::string sourcePath;
    // The directory as CompileSource found it: file name -> bytes, and its mode bits.
    std::map<std::string, std::string> filesAtCompile;
    // Permission bits only, including setuid, setgid and sticky, kept by the 07777 mask below.
    unsigned directoryMode = 0;
};

class FakePropellent : public PropellentApi {
  public:
    // Holds only a reference, so the script must outlive this object.
    explicit FakePropellent(FakePropellentScript& script) : script_(script) {}
    // Counting here lets a test see exactly when a holder gave the library back.
    ~FakePropellent() override { ++script_.releases; }

    void InitPropellent(void* window) override {
        script_.calls.push_back(window == nullptr ? "Init(null)" : "Init(window)");
    }
    void ApplySettings(const ToolchainSettings& settings) override {
        script_.calls.push_back("Settings(" + settings.compilerPath + "," + settings.libraryFolder +
                                "," + settings.serialPort + ")");
        script_.lastSettings = settings;
    }
    std::optional<CompileError> CompileSource(const std::string& sourcePath) override {
        script_.calls.push_back("Compile");
        script_.sourcePath = sourcePath;
        // The snapshot covers the source's parent directory, so it shows every file written beside
        // the source before compiling, with its bytes.
        const auto dir = std::filesystem::path(sourcePath).parent_path();
        struct stat info {};
        ::stat(dir.c_str(), &info);
        script_.directoryMode = info.st_mode & 07777;
        // Entries are stored by file name and the map is never cleared, so a second compile
        // replaces earlier bytes but keeps names that have since gone.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            script_.filesAtCompile[entry.path().filename().string()] = ReadWholeFile(entry.path());
        }
        // Copied so the placeholder rewrite below leaves the script unchanged, and a later compile
        // still sees "<source>".
        std::optional<CompileError> error = script_.compileError;
        if (error && error->file == "<source>") {
            error->file = sourcePath;  // the test cannot know the private directory's name
        }
        return error;
    }
    std::optional<std::string> DownloadToPropeller() override {
        script_.calls.push_back("Download");
        return script_.downloadFailure;
    }
    std::vector<std::string> DownloadNotes() override { return script_.downloadNotes; }
    std::vector<std::string> SerialPorts() override { return script_.serialPorts; }
    std::string DescribeCompiler() override { return script_.compilerDescription; }
    // Fixed and independent of image, so a test can tell that the value was passed through
    // unchanged.
    std::optional<std::int64_t> ImageSize() override { return 1234; }
    bool SaveImage(const std::filesystem::path& path) override {
        script_.calls.push_back("SaveImage(" + path.filename().string() + ")");
        // When saving fails nothing is written, so the target keeps whatever it held before.
        if (script_.saveImageWorks) {
            std::ofstream(path, std::ios::binary) << "compiled image";
        }
        return script_.saveImageWorks;
    }
    // Clamped to the image: with five bytes, asking for 3 gives the first three and asking for 10
    // gives all five, and an empty image gives an empty vector.
    std::vector<std::uint8_t> ImageStart(std::size_t bytes) override {
        return {script_.image.begin(), script_.image.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                   bytes, script_.image.size()))};
    }
    void FinalizePropellent() override { script_.calls.push_back("Finalize"); }

  private:
    FakePropellentScript& script_;
};

class FakeLoader : public PropellentLoader {
  public:
    explicit FakeLoader(FakePropellentScript& script) : script_(script) {}
    LoadedPropellent Load() override {
        ++script_.loads;
        // kEntryPointMissing counts a release even though no library object is made; kLoadFailed
        // counts none.
        if (script_.status == PropellentLoadStatus::kEntryPointMissing) {
            ++script_.releases;
        }
        if (script_.status != PropellentLoadStatus::kLoaded) {
            return {script_.status, nullptr};
        }
        // Every successful load builds a fresh library on the same script, so counters and calls
        // accumulate across loads.
        return {PropellentLoadStatus::kLoaded, std::make_unique<FakePropellent>(script_)};
    }

  private:
    FakePropellentScript& script_;
};

}  // namespace lumora::testing
