// The statistics field tables and the counters' unsigned reading.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "io_stats_fields.h"

namespace vrx {
namespace {

TEST(IoStatsFieldTest, TablesHoldEachFieldOnceAtItsRow) {
    const auto device = DeviceStatsFields();
    ASSERT_EQ(device.size(), 73u);
    // Rows at the boundaries of the record's groups, numbered from 1 as the engine documents them.
    const std::pair<size_t, std::string> rows[] = {
        {1, "read_cmds"},
        {9, "read_seqLAhits"},
        {10, "hostReadSize_num1k"},
        {21, "hostReadSize_num1Mplus"},
        {22, "write_cmds"},
        {31, "write_wrCleanBlks"},
        {43, "hostWriteSize_num1Mplus"},
        {44, "disconnects"},
        {47, "numStripeXing"},
        {60, "phyReadSize_cmds"},
        {61, "phyWriteSize_num1k"},
        {73, "phyWriteSize_cmds"},
    };
    for (const auto& [row, name] : rows) EXPECT_EQ(device[row - 1], name) << "row " << row;
    EXPECT_EQ(std::set<std::string>(device.begin(), device.end()).size(), device.size());

    const auto hba = HbaStatsFields();
    ASSERT_EQ(hba.size(), 9u);
    EXPECT_EQ(std::string(hba.front()), "scsiResets");
    EXPECT_EQ(std::string(hba[4]), "lockedBlks");
    EXPECT_EQ(std::string(hba.back()), "cmdCount");
}

TEST(IoStatsFieldTest, CountersAreUnsignedAndMissingOnesReadZero) {
    const std::vector<uint8_t> record = {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    const ByteView view(record.data(), record.size());
    EXPECT_EQ(StatsCounter(view, 0), 4294967295LL);
    EXPECT_EQ(StatsCounter(view, 1), 0x04030201LL);
    EXPECT_EQ(StatsCounter(view, 2), 0);  // only two of its four bytes returned
}

}  // namespace
}  // namespace vrx
