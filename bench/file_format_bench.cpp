/*
 * Measures how long saving and loading a large application document takes with Google Benchmark,
 * and compares that with two floors: a plain memcpy of the saved bytes, and rebuilding the same
 * model by copying its records without decoding anything. A function-local static builds the large
 * document and its serialized bytes once, and the save, load, copy and build benchmarks all read
 * it without changing it. A separate benchmark builds documents with more and more forms and
 * reports load time against file size for a linear complexity fit.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "large_application.h"
#include "model/document.h"
#include "model/document_serialize.h"
#include "model/new_application.h"

namespace {

// Built once per program run and shared by the benchmarks below.
struct LargeFile {
    LargeFile() {
        lumora::bench::BuildLargeApplication(doc);
        bytes = lumora::SerializeDocument(doc);
    }
    lumora::CLumoraDoc doc;
    std::string bytes;
};

// Built on the first call, which each benchmark makes before its timed loop, so building and
// serializing the document is never timed.
const LargeFile& Large() {
    static const LargeFile large;
    return large;
}

void BM_SaveLargeApplication(benchmark::State& state) {
    const LargeFile& large = Large();
    for (auto _ : state) {
        std::string bytes = lumora::SerializeDocument(large.doc);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Throughput uses the size saved at construction, not each iteration's result, so it is
    // reported in file bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * large.bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(large.bytes.size());
}
BENCHMARK(BM_SaveLargeApplication)->Unit(benchmark::kMillisecond);

void BM_LoadLargeApplication(benchmark::State& state) {
    const LargeFile& large = Large();
    for (auto _ : state) {
        lumora::CLumoraDoc doc;
        const auto read = lumora::ReadDocument(large.bytes, doc);
        // A failed read marks the run as skipped with the reader's reason; the break is needed
        // because SkipWithError does not leave the loop by itself.
        if (!read) {
            state.SkipWithError(read.Error().reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(doc.forms.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * large.bytes.size()));
}
BENCHMARK(BM_LoadLargeApplication)->Unit(benchmark::kMillisecond);

// The floor for both: touching every byte of the file once.
void BM_CopyFileBytes(benchmark::State& state) {
    const std::string& bytes = Large().bytes;
    for (auto _ : state) {
        std::string copy(bytes.size(), '\0');
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the copy's writes count as visible, so the memcpy cannot be dropped as dead
        // stores.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CopyFileBytes)->Unit(benchmark::kMillisecond);

// What any loader of this model must do besides reading bytes: allocate the same records and
// strings, fill them from ready values and free them again. It shows how much of loading is
// the model's own allocations rather than decoding.
void BM_BuildLargeModel(benchmark::State& state) {
    const lumora::CLumoraDoc& source = Large().doc;
    for (auto _ : state) {
        lumora::CLumoraDoc doc;
        doc.forms.reserve(source.forms.size());
        for (const auto& form : source.forms) {
            // Only caption, name and components are copied; every other member keeps whatever
            // default initialization gives it.
            auto copy = std::make_unique_for_overwrite<lumora::CLmForm>();
            copy->caption = form->caption;
            copy->name = form->name;
            copy->components.reserve(form->components.size());
            for (const auto& component : form->components) {
                copy->components.push_back(std::make_unique<lumora::CLmComponent>(*component));
            }
            doc.forms.push_back(std::move(copy));
        }
        for (const auto& bitmap : source.bitmaps) {
            doc.bitmaps.push_back(std::make_unique<lumora::CLmBitmap>(*bitmap));
        }
        for (const auto& object : source.objects) {
            doc.objects.push_back(std::make_unique<lumora::CLmObject>(*object));
        }
        doc.customCode = source.customCode;
        doc.templateText = source.templateText;
        benchmark::DoNotOptimize(doc.forms.data());
    }
}
BENCHMARK(BM_BuildLargeModel)->Unit(benchmark::kMillisecond);

// Loading must grow with the file, whatever makes it large: here the number of forms.
void BM_LoadByFormCount(benchmark::State& state) {
    lumora::CLumoraDoc source;
    lumora::StartNewApplication(source);
    // With range(0) = 4, three forms are added, each with 32 components whose tools cycle 0 to 6
    // by c % 7.
    for (int f = 1; f < state.range(0); ++f) {
        source.AddForm();
        for (int c = 0; c < 32; ++c) {
            source.AddComponent(static_cast<lumora::AddTool>(c % 7));
        }
    }
    const std::string bytes = lumora::SerializeDocument(source);
    for (auto _ : state) {
        lumora::CLumoraDoc doc;
        benchmark::DoNotOptimize(lumora::ReadDocument(bytes, doc));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    // N is the file's byte size rather than the form count, so the oN fit checks that load time
    // grows with file size.
    state.SetComplexityN(static_cast<std::int64_t>(bytes.size()));
}
// Multiplier 4 over 4 to 1024 runs 4, 16, 64, 256 and 1024 forms.
BENCHMARK(BM_LoadByFormCount)
    ->RangeMultiplier(4)
    ->Range(4, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
