// The transport's heap allocations per message, counted by replacing malloc, calloc and realloc
// (operator new calls malloc): Reset, Insert, Send and Extract, and a list reply loaded into the
// tag list, make none once the connection is up. The engine is a stub that answers a 196-byte
// record or a full 170-entry list, so only the bridge's side is counted.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine_connection.h"

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);

namespace {

std::atomic<long> allocations{0};

}  // namespace

extern "C" void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

namespace {

constexpr uint32_t kRecordSize = 196;
constexpr uint32_t kListEntries = 170;

// Answers a record of kRecordSize bytes or a list of kListEntries 6-byte entries, as an engine would.
EngineStatus VRX_ENGINE_CALL StubEngine(uint32_t, uint32_t message, uint32_t, EngineBuffer* reply, EngineBuffer*,
                                        uint32_t) {
    const uint32_t length = message == MSG_ID_PHYSICALS ? kListEntries * vrx::TagList::kEntrySize : kRecordSize;
    for (uint32_t i = 0; i < length && i < reply->capacity; ++i) reply->data[i] = static_cast<uint8_t>(i);
    reply->writeIndex = length;
    reply->readIndex = 0;
    return 0;
}

// One message as the native methods build it: a pass-through header and command block in, a
// record out.
void RecordMessage(vrx::EngineConnection& connection) {
    std::array<uint8_t, 12> commandBlock{0x12, 0, 0, 0, 0x40};
    std::array<uint8_t, kRecordSize> record;
    connection.Reset();
    connection.Insert16(1);
    connection.Insert32(64);
    connection.Insert(commandBlock.data(), commandBlock.size());
    connection.Send(MSG_GET_INFO, 0x101);
    connection.Extract(record.data(), record.size());
    uint32_t word = 0;
    connection.Extract32(word);
    benchmark::DoNotOptimize(record);
    benchmark::DoNotOptimize(word);
}

void ListMessage(vrx::EngineConnection& connection) {
    connection.Reset();
    connection.SendForTags(MSG_ID_PHYSICALS, 0x100);
    benchmark::DoNotOptimize(connection.tags().count());
}

template <void (*kMessage)(vrx::EngineConnection&)>
void AllocationsPerMessage(benchmark::State& state) {
    vrx::BindEngineEntry(StubEngine);
    vrx::EngineConnection& connection = vrx::eng;
    kMessage(connection);  // start-up: the tag list grows to the largest list once
    const long before = allocations.load();
    for (auto _ : state) kMessage(connection);
    const long made = allocations.load() - before;
    state.counters["allocations_per_message"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    if (made != 0) state.SkipWithError("the transport allocated on the heap after start-up");
}

BENCHMARK(AllocationsPerMessage<RecordMessage>)->Name("Transport/record_message");
BENCHMARK(AllocationsPerMessage<ListMessage>)->Name("Transport/list_message_170");

}  // namespace

BENCHMARK_MAIN();
