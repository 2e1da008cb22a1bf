/*
 * Gives tests three file helpers: reading a whole file as raw bytes, listing a directory's names
 * in sorted order, and a scratch directory for each test. The scratch directory is created empty
 * when constructed and deleted with its contents when destroyed. Its name joins the process id
 * with the current test's suite and name, so different tests and different processes get different
 * paths.
 */
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace lumora::testing {

// Binary mode keeps every byte as it is, including NULs and byte-order marks. A file that cannot
// be opened streams nothing and gives an empty string.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The names in a directory, sorted.
inline std::vector<std::string> DirectoryEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorting makes the result independent of the order the filesystem iterates in.
    std::sort(names.begin(), names.end());
    return names;
}

// An empty directory of the running test's own, removed with everything in it afterwards.
class ScratchDir {
  public:
    ScratchDir() : path_(std::filesystem::temp_directory_path() / UniqueName()) {
        // A leftover directory with the same name is cleared first, so the test always starts from
        // an empty directory.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copies are forbidden because each copy's destructor would remove the same directory.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The implicit conversion lets a ScratchDir be passed wherever a path is expected, as the
    // build seams and the filesystem calls do.
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    static std::string UniqueName() {
        std::string name = "lumora-test-" + std::to_string(::getpid());
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += std::string("-") + test->test_suite_name() + "-" + test->name();
        }
        // A '/' in a test name would otherwise add directory levels under the temp directory.
        for (char& c : name) {
            if (c == '/') {
                c = '_';  // parameterised tests
            }
        }
        return name;
    }

    std::filesystem::path path_;
};

}  // namespace lumora::testing
