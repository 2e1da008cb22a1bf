/*
 * Checks that ExclusivePropellentLoader lets only one caller hold a library at a time and that its
 * wrapper forwards each answer the library gives. The fake loader underneath shares one script,
 * whose release count shows when each holder gave its library back.
 */
#include "toolchain/exclusive_propellent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "build_fakes.h"

namespace lumora {
namespace {

using testing::FakeLoader;
using testing::FakePropellentScript;

TEST(ExclusivePropellent, ASecondUserWaitsUntilTheFirstReleasedTheLibrary) {
    FakePropellentScript script;
    script.compilerDescription = "openspin on PATH";
    ExclusivePropellentLoader loader(std::make_unique<FakeLoader>(script));
    LoadedPropellent first = loader.Load();
    ASSERT_EQ(first.status, PropellentLoadStatus::kLoaded);
    EXPECT_EQ(first.api->DescribeCompiler(), "openspin on PATH");

    // Atomic because the second thread writes it while the main thread reads it.
    std::atomic<bool> secondLoaded = false;
    std::thread second([&] {
        LoadedPropellent loaded = loader.Load();
        secondLoaded = loaded.status == PropellentLoadStatus::kLoaded;
    });
    // The wait only shows that the second load had not finished within 100 ms; it cannot prove the
    // thread is blocked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondLoaded);
    EXPECT_EQ(script.releases, 0);
    first.api.reset();
    second.join();
    EXPECT_TRUE(secondLoaded);
    // Two releases: the first library, and the second one, destroyed when its lambda returned.
    EXPECT_EQ(script.releases, 2);

    // A load that fails holds nothing.
    script.status = PropellentLoadStatus::kLoadFailed;
    EXPECT_EQ(loader.Load().status, PropellentLoadStatus::kLoadFailed);
    script.status = PropellentLoadStatus::kLoaded;
    // If the failed load had kept a hold, this load would wait forever.
    EXPECT_EQ(loader.Load().status, PropellentLoadStatus::kLoaded);
}

// Every entry point reaches the library; one the wrapper forgot falls back to the interface's
// default and quietly loses what the library answers.
TEST(ExclusivePropellent, PassesEachAnswerOfTheLibraryOn) {
    FakePropellentScript script;
    script.serialPorts = {"/dev/ttyUSB0"};
    script.downloadNotes = {"note"};
    script.image = {1, 2, 3, 4, 5};
    ExclusivePropellentLoader loader(std::make_unique<FakeLoader>(script));
    LoadedPropellent loaded = loader.Load();
    ASSERT_EQ(loaded.status, PropellentLoadStatus::kLoaded);
    EXPECT_EQ(loaded.api->SerialPorts(), script.serialPorts);
    EXPECT_EQ(loaded.api->DownloadNotes(), script.downloadNotes);
    // 1234 is the fake's fixed answer, so only forwarding can produce it.
    EXPECT_EQ(loaded.api->ImageSize(), 1234);
    EXPECT_EQ(loaded.api->ImageStart(3), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace lumora
