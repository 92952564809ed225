// Calls that make one Java object per engine entry, on a host far larger than the default: a poll
// over 170 arrays in each tag list and a log read of 50 000 records. The bridge deletes each local
// reference once the object is handed over, so -Xcheck:jni never warns about the local-reference
// capacity (ctest fails any test whose output has that warning) however many entries there are.
#include <string>

#include "event_test.h"

namespace vrxtest {
namespace {

constexpr int kArrays = 170;
constexpr int kRecords = 50000;
constexpr jint kController = 256;

// The scenario (the default one unless given) with `add` put at the front of one of its lists.
std::string DefaultWith(const std::string& list, const std::string& add,
                        std::string scenario = Simulator::Get().DefaultScenario()) {
    const std::string key = "\"" + list + "\": [";
    const size_t at = scenario.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    return scenario.insert(at + key.size(), add);
}

class LocalReferenceTest : public EventTest {};

TEST_F(LocalReferenceTest, APollOverManyArraysHandsEachOneOver) {
    // kArrays mirrors on the first controller, each over two disks of its own.
    std::string disks, arrays;
    for (int i = 0; i < kArrays; ++i) {
        const int first = 1000 + 2 * i;
        for (const int tag : {first, first + 1}) {
            disks += "{ \"tag\": " + std::to_string(tag) +
                     ", \"controller\": 256, \"channel\": 3, \"id\": " + std::to_string(tag % 256) +
                     ", \"lun\": " + std::to_string(tag / 256) + ", \"blockSize\": 512, \"lastBlock\": 2097151 },";
        }
        arrays += "{ \"tag\": " + std::to_string(3000 + i) +
                  ", \"controller\": 256, \"raidType\": 1, \"stripeSize\": 128, \"members\": [ " +
                  std::to_string(first) + ", " + std::to_string(first + 1) + " ] },";
    }
    sim().LoadScenarioText(DefaultWith("arrays", arrays, DefaultWith("disks", disks)));
    StartConnected();

    proc().Int("nPollEngine", "(I)I", kController);
    ExpectNoException();
    // Each array is in both tag lists: the controller's and the whole system's.
    EXPECT_GE(StateEvents().size() + TaskEvents().size(), size_t{2 * kArrays});
}

// One log page filled with records of 8 payload bytes, served again and again.
Bytes FullLogPage() {
    constexpr size_t kRecord = 4 + 8, kRoom = 4096;
    Bytes page = {0, 0, 0, 0};
    while (page.size() + kRecord <= kRoom) page.insert(page.end(), {5, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8});
    const size_t length = page.size() - 4;
    page[2] = static_cast<uint8_t>(length);
    page[3] = static_cast<uint8_t>(length >> 8);
    return page;
}

TEST_F(LocalReferenceTest, ALogReadOfManyRecordsHandsEachOneOver) {
    const Bytes page = FullLogPage();
    const int perPage = static_cast<int>((page.size() - 4) / 12);
    StartConnected();
    sim().RawReply(msg::kReadLog, kController, page, 0, (kRecords + perPage - 1) / perPage);

    proc().Long("nReadLog", "(IJII)J", kController, jlong{0}, 0, 0);
    ExpectNoException();
    EXPECT_GE(RawEvents().size(), size_t{kRecords});
}

}  // namespace
}  // namespace vrxtest
