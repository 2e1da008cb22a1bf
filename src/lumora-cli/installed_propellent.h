#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "model/output_sink.h"
#include "model/text_encoding.h"
#include "toolchain/propellent_library.h"

namespace lumora::cli {

// The build's Output pane: progress lines go to stdout; warnings, the lines that report a
// failure and all that follows one (where the error lies) to stderr.
class BuildOutput : public OutputSink {
  public:
    BuildOutput(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void ClearOutput() override {}
    void AddOutputLine(std::u16string_view line) override {
        failed_ = failed_ || IsFailureLine(line);
        (failed_ || IsWarningLine(line) ? err_ : out_) << ToUtf8(line) << '\n';
    }
    void ScrollOutputToEnd() override {}

  private:
    static bool IsFailureLine(std::u16string_view line);
    static bool IsWarningLine(std::u16string_view line);
    std::ostream& out_;
    std::ostream& err_;
    bool failed_ = false;
};

// The propellent library installed beside the program; when the program cannot tell where it
// is installed, a loader that fails as a missing library would.
class InstalledPropellent {
  public:
    InstalledPropellent();
    PropellentLoader& Loader();
    // Where the library was looked for, when known.
    const std::optional<std::filesystem::path>& Path() const { return path_; }

  private:
    class NoLibrary : public PropellentLoader {
      public:
        LoadedPropellent Load() override { return {PropellentLoadStatus::kLoadFailed, nullptr}; }
    };
    std::optional<std::filesystem::path> path_;
    std::optional<PropellentLibraryLoader> library_;
    NoLibrary none_;
};

}  // namespace lumora::cli
