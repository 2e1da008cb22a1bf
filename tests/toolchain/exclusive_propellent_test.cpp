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

    std::atomic<bool> secondLoaded = false;
    std::thread second([&] {
        LoadedPropellent loaded = loader.Load();
        secondLoaded = loaded.status == PropellentLoadStatus::kLoaded;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondLoaded);
    EXPECT_EQ(script.releases, 0);
    first.api.reset();
    second.join();
    EXPECT_TRUE(secondLoaded);
    EXPECT_EQ(script.releases, 2);

    // A load that fails holds nothing.
    script.status = PropellentLoadStatus::kLoadFailed;
    EXPECT_EQ(loader.Load().status, PropellentLoadStatus::kLoadFailed);
    script.status = PropellentLoadStatus::kLoaded;
    EXPECT_EQ(loader.Load().status, PropellentLoadStatus::kLoaded);
}

}  // namespace
}  // namespace lumora
