/*
 * Wraps another loader so that only one loaded library exists at a time. Load locks the mutex,
 * asks the inner loader for the library and, on success, moves the lock into a wrapper that
 * forwards every call to the real library and holds the lock until the wrapper is destroyed.
 * Another Load on any thread waits at the mutex until then.
 */
#include "toolchain/exclusive_propellent.h"

#include <utility>

namespace lumora {

namespace {

// The loaded library with the lock held for as long as it lives.
class HeldPropellent : public PropellentApi {
  public:
    // The lock arrives already owning the mutex, and moving it keeps that ownership inside this
    // object.
    HeldPropellent(std::unique_lock<std::mutex> lock, std::unique_ptr<PropellentApi> api)
        : lock_(std::move(lock)), api_(std::move(api)) {}
    void InitPropellent(void* window) override { api_->InitPropellent(window); }
    void ApplySettings(const ToolchainSettings& settings) override {
        api_->ApplySettings(settings);
    }
    std::optional<CompileError> CompileSource(const std::string& sourcePath) override {
        return api_->CompileSource(sourcePath);
    }
    std::optional<std::string> DownloadToPropeller() override {
        return api_->DownloadToPropeller();
    }
    std::vector<std::string> DownloadNotes() override { return api_->DownloadNotes(); }
    std::vector<std::string> SerialPorts() override { return api_->SerialPorts(); }
    std::string DescribeCompiler() override { return api_->DescribeCompiler(); }
    std::optional<std::int64_t> ImageSize() override { return api_->ImageSize(); }
    std::vector<std::uint8_t> ImageStart(std::size_t bytes) override {
        return api_->ImageStart(bytes);
    }
    bool SaveImage(const std::filesystem::path& path) override { return api_->SaveImage(path); }
    void FinalizePropellent() override { api_->FinalizePropellent(); }

  private:
    // Declared first, so the library is released before the lock.
    std::unique_lock<std::mutex> lock_;
    std::unique_ptr<PropellentApi> api_;
};

}  // namespace

LoadedPropellent ExclusivePropellentLoader::Load() {
    // The mutex is not recursive, so the thread holding a wrapper must destroy it before it calls
    // Load again.
    std::unique_lock<std::mutex> lock(mutex_);
    LoadedPropellent loaded = inner_->Load();
    // Only a loaded result carries the lock. On any failure, `lock` leaves scope at the return and
    // unlocks, because nothing is held.
    if (loaded.status == PropellentLoadStatus::kLoaded && loaded.api) {
        loaded.api = std::make_unique<HeldPropellent>(std::move(lock), std::move(loaded.api));
    }
    return loaded;
}

}  // namespace lumora
