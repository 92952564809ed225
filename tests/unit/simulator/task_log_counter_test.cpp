// Array tasks, the controller event log and the I/O counters of the simulated engine.
#include "sim_fixture.h"

#include <string>

namespace simtest {
namespace {

// Drives the simulated engine by messages and checks three things: array tasks that progress with
// a simulated clock, each controller's event log read page by page, and the I/O counters.
// SimTaskTest and SimLogTest extend SimTest with helpers that decode raw reply bytes into
// TaskReply and LogPage. Tests move time on with vrxsim_advance_clock, and calls move it a little
// as well, so running tasks and growing counters are held to bounds while finished states are
// compared exactly. A test that resets the simulator or loads another scenario connects again
// before it sends anything.
constexpr uint32_t kArrayStripes = 17783250 / 128;
constexpr uint32_t kTaskMs = 20000;

struct TaskReply {
    uint32_t status, done, total;
    // The last four bytes of the 12-byte reply. The third is the one the tests watch: 0 idle, 3
    // rebuilding, 4 degraded, 10 or 11 for the two kinds of verify.
    Bytes statusBytes;
};

class SimTaskTest : public SimTest {
protected:
    TaskReply taskStatus(uint32_t tag) {
        Reply r = send(MSG_GET_TASK_STATUS, tag);
        // A refused request yields only its status, with zero counts and no status bytes, so check
        // status before indexing statusBytes.
        if (r.status != 0) return {r.status, 0, 0, {}};
        EXPECT_EQ(r.bytes.size(), 12u);
        return {r.status, u32(r.bytes, 0), u32(r.bytes, 4), Bytes(r.bytes.begin() + 8, r.bytes.end())};
    }
    // A member fails with no hot spare to take its place: the array stays degraded.
    void failMember() {
        // The spare has to go first, while the array is still whole, or it could take over the
        // moment the member fails.
        removeHotSpare();
        ASSERT_EQ(send(MSG_SET_DEVICE_STATE, MEMBER_2, {3}).status, 0u);
    }
};

TEST_F(SimTaskTest, IdleArrayReportsItsStatusBytes) {
    const TaskReply idle = taskStatus(ARRAY_RAID5);
    EXPECT_EQ(idle.status, 0u);
    EXPECT_EQ(idle.done, 0u);
    // Integer division drops the remainder: 17783250 / 128 is 138931 with 82 left over. An idle
    // array still reports this total, with nothing done.
    EXPECT_EQ(idle.total, kArrayStripes);
    EXPECT_EQ(idle.statusBytes, (Bytes{0, 0x20, 0, 0}));
}

TEST_F(SimTaskTest, VerifyRunsWithTheClockAndEnds) {
    struct Case {
        uint32_t message;
        uint8_t main;
    } cases[] = {{MSG_RAID_VERIFY, 10}, {MSG_RAID_VERIFY_EX, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both cases run against the same simulator, so events are counted from here rather than
        // from zero.
        const size_t events = vrxsim_event_count();
        ASSERT_EQ(send(c.message, ARRAY_RAID5).status, 0u);
        vrxsim_advance_clock(kTaskMs / 2);
        const TaskReply half = taskStatus(ARRAY_RAID5);
        EXPECT_EQ(half.statusBytes, (Bytes{0, 0x20, c.main, 0}));
        // Half of the 20000 ms should put about 69465 of 138931 stripes behind it. The bounds are
        // loose, above 46310 and below the total, because the calls themselves also advance the
        // clock.
        EXPECT_GT(half.done, kArrayStripes / 3);
        EXPECT_LT(half.done, kArrayStripes);
        // Brings the total to 30000 ms, well past the task's end, so the array must be idle again.
        vrxsim_advance_clock(kTaskMs);
        EXPECT_EQ(taskStatus(ARRAY_RAID5).statusBytes, (Bytes{0, 0x20, 0, 0}));
        EXPECT_EQ(vrxsim_event_count(), events + 2);  // started, complete
    }
}

TEST_F(SimTaskTest, RebuildBringsTheFailedMemberBack) {
    failMember();
    const Bytes degraded = taskStatus(ARRAY_RAID5).statusBytes;
    EXPECT_EQ(degraded[2], 4);
    ASSERT_EQ(send(MSG_RAID_REBUILD, ARRAY_RAID5).status, 0u);
    EXPECT_EQ(taskStatus(ARRAY_RAID5).statusBytes[2], 3);
    uint8_t array[4] = {}, member[4] = {};
    ASSERT_EQ(vrxsim_device_status(ARRAY_RAID5, array), 1);
    // The device status must change along with the task status; comparing with the degraded bytes
    // shows that it no longer reports the plain degraded state.
    EXPECT_NE(Bytes(array, array + 4), degraded);  // rebuilding
    vrxsim_advance_clock(kTaskMs);
    EXPECT_EQ(taskStatus(ARRAY_RAID5).statusBytes, (Bytes{0, 0x20, 0, 0}));
    ASSERT_EQ(vrxsim_device_status(MEMBER_2, member), 1);
    EXPECT_EQ(member[2], 0);
}

TEST_F(SimTaskTest, AStoppedRebuildLeavesTheArrayDegraded) {
    failMember();
    const Bytes degraded = taskStatus(ARRAY_RAID5).statusBytes;
    ASSERT_EQ(send(MSG_RAID_REBUILD, ARRAY_RAID5).status, 0u);
    EXPECT_EQ(send(MSG_ABORT_TASK, ARRAY_RAID5).status, 0u);
    EXPECT_EQ(taskStatus(ARRAY_RAID5).statusBytes, degraded);
    vrxsim_advance_clock(kTaskMs);
    // A full task length later nothing has changed, which shows that the aborted rebuild does not
    // complete in the background.
    EXPECT_EQ(taskStatus(ARRAY_RAID5).statusBytes, degraded);
}

TEST_F(SimTaskTest, AbortStopsTheTask) {
    ASSERT_EQ(send(MSG_RAID_VERIFY, ARRAY_RAID5).status, 0u);
    EXPECT_EQ(send(MSG_ABORT_TASK, ARRAY_RAID5).status, 0u);
    EXPECT_EQ(taskStatus(ARRAY_RAID5).statusBytes[2], 0);
    VrxSimEvent last{};
    // Events are indexed from 0, so the newest is at count - 1. The abort has just logged one,
    // which keeps that subtraction from wrapping.
    ASSERT_EQ(vrxsim_event_at(vrxsim_event_count() - 1, &last), 1);
    EXPECT_EQ(std::string(last.text), "Data verify aborted");
}

TEST_F(SimTaskTest, RefusedWhereTheArrayCannotDoIt) {
    struct Case {
        const char* what;
        bool degraded;
        bool running;
        uint32_t message;
        uint32_t tag;
        uint32_t status;
    } cases[] = {
        {"verify a disk", false, false, MSG_RAID_VERIFY, DISK_2GB, VRXSIM_ERR_WRONG_OBJECT},
        {"verify a degraded array", true, false, MSG_RAID_VERIFY, ARRAY_RAID5, VRXSIM_ERR_WRONG_STATE},
        {"verify while verifying", false, true, MSG_RAID_VERIFY_EX, ARRAY_RAID5, VRXSIM_ERR_BUSY},
        {"rebuild an optimal array", false, false, MSG_RAID_REBUILD, ARRAY_RAID5, VRXSIM_ERR_WRONG_STATE},
        {"abort with nothing running", false, false, MSG_ABORT_TASK, ARRAY_RAID5, VRXSIM_ERR_NO_TASK},
        {"abort on a controller", false, false, MSG_ABORT_TASK, CONTROLLER_0, VRXSIM_ERR_WRONG_OBJECT},
        {"task status of a disk", false, false, MSG_GET_TASK_STATUS, DISK_2GB, VRXSIM_ERR_WRONG_OBJECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a reset simulator, so a failed member or a running verify from an
        // earlier row cannot decide this row's status. The reset comes before the connect and the
        // row's own setup, which it would otherwise undo.
        vrxsim_reset();
        engineId_ = connect();
        if (c.degraded) failMember();
        if (c.running) {
            ASSERT_EQ(send(MSG_RAID_VERIFY, ARRAY_RAID5).status, 0u);
        }
        EXPECT_EQ(send(c.message, c.tag).status, c.status);
    }
}

TEST_F(SimTaskTest, ArrayWithoutRedundancyIsNotVerified) {
    std::string scenario(vrxsim_default_scenario());
    const std::string raid5 = "\"raidType\": 5";
    // Guards the replace below: std::string::replace throws std::out_of_range when given npos as
    // its position.
    ASSERT_NE(scenario.find(raid5), std::string::npos);
    scenario.replace(scenario.find(raid5), raid5.size(), "\"raidType\": 0");
    char error[256] = {};
    ASSERT_EQ(vrxsim_load_scenario_text(scenario.c_str(), error, sizeof error), 0) << error;
    engineId_ = connect();
    // Both requests get the wrong object status, not the wrong state one that a redundant array
    // gives: no change of state would make them possible.
    EXPECT_EQ(send(MSG_RAID_VERIFY, ARRAY_RAID5).status, VRXSIM_ERR_WRONG_OBJECT);
    EXPECT_EQ(send(MSG_RAID_REBUILD, ARRAY_RAID5).status, VRXSIM_ERR_WRONG_OBJECT);
}

// --- event log ---

struct LogRecord {
    uint16_t type;
    uint8_t category, headerByte;
    Bytes payload;
};

struct LogPage {
    uint32_t status;
    // Counts the records only; the 4-byte page header in front of them is extra.
    uint32_t length;  // L
    std::vector<LogRecord> records;
};

class SimLogTest : public SimTest {
protected:
    LogPage readPage(uint32_t controller, uint32_t cursor) {
        Bytes input(4);
        // The cursor travels as four bytes, lowest first: 100000 is 0x000186A0 and goes out as A0
        // 86 01 00.
        for (int i = 0; i < 4; ++i) input[i] = static_cast<uint8_t>(cursor >> (8 * i));
        Reply r = send(MSG_READ_LOG, controller, input, 4096);
        LogPage page{r.status, 0, {}};
        if (r.status != 0) return page;
        page.length = u16(r.bytes, 2);
        EXPECT_EQ(r.bytes.size(), 4 + page.length);
        // Records start after the page header. Each has a 4-byte header of its own whose last byte
        // is the payload length, so a record is read only when a whole header remains.
        for (size_t at = 4; at + 4 <= r.bytes.size();) {
            const uint8_t len = r.bytes[at + 3];
            // Type and category share the first two bytes. A second byte of 0xF0 gives category
            // 15, and the mask 0xFFF keeps those four bits out of the type.
            page.records.push_back({static_cast<uint16_t>(u16(r.bytes, at) & 0xFFF),
                                    static_cast<uint8_t>(r.bytes[at + 1] >> 4), r.bytes[at + 2],
                                    Bytes(r.bytes.begin() + at + 4, r.bytes.begin() + at + 4 + len)});
            // The step includes the header, so even a record with an empty payload moves the loop
            // forward.
            at += 4 + len;
        }
        return page;
    }
    // The bytes of the page's records that count towards the log's length.
    static uint32_t used(const LogPage& page) {
        uint32_t total = 0;
        // Category 15 is housekeeping put into the page and has no place in the log's own offsets.
        // Other records count header and payload, so the vendor record takes 4 + 200 = 204 bytes.
        for (const LogRecord& r : page.records)
            if (r.category != 15) total += 4 + static_cast<uint32_t>(r.payload.size());
        return total;
    }
};

TEST_F(SimLogTest, FirstPageHoldsAStampAnEndMarkerTheVendorRecordAndTheEvents) {
    const LogPage page = readPage(CONTROLLER_0, 0);
    ASSERT_EQ(page.status, 0u);
    // Controller 0's three events of the default scenario; controller 1's is in its own log.
    ASSERT_EQ(page.records.size(), 6u);
    EXPECT_EQ(page.records[0].category, 15);
    EXPECT_EQ(page.records[0].type, 86);
    // The page reaches the log's end: the marker, housekeeping too, comes before the records.
    const LogRecord& end = page.records[1];
    EXPECT_EQ(end.type, 1);
    EXPECT_EQ(end.category, 15);
    // The marker holds an absolute log offset. It equals the page's used bytes here only because
    // this read began at cursor 0.
    EXPECT_EQ(u32(end.payload, 4), used(page));
    EXPECT_EQ(page.records[2].type, 29);
    EXPECT_EQ(page.records[2].payload.size(), 200u);
    EXPECT_EQ(std::string(page.records[2].payload.begin(), page.records[2].payload.begin() + 6), "VRXSIM");
    EXPECT_EQ(page.records[3].type, 2);  // note
    EXPECT_EQ(u32(page.records[3].payload, 4), uint32_t{CONTROLLER_0});
    // The text starts at payload offset 12 and runs to the end without a terminator; a trailing
    // zero byte would make this comparison fail.
    EXPECT_EQ(std::string(page.records[3].payload.begin() + 12, page.records[3].payload.end()), "controller 0 started");
    EXPECT_EQ(page.records[4].type, 4);  // array state
    EXPECT_EQ(page.records[4].category, 2);

    const LogPage other = readPage(CONTROLLER_1, 0);
    // Stamp, end marker, vendor record and this controller's single event, which is therefore at
    // index 3.
    ASSERT_EQ(other.records.size(), 4u);
    EXPECT_EQ(std::string(other.records[3].payload.begin() + 12, other.records[3].payload.end()),
              "controller 1 started");
}

TEST_F(SimLogTest, PagesFollowOnFromTheCursorAndReadingLeavesTheLogAsItIs) {
    // Enough events for several pages.
    for (int i = 0; i < 12; ++i) send(MSG_SET_DEVICE_STATE, DISK_SCRATCH, {static_cast<uint8_t>(i % 2 ? 0 : 3)});
    // Reads from cursor until a page holds nothing but housekeeping, appending the type of each
    // log record and leaving cursor at the log's end. Returns the number of pages that held
    // records.
    const auto readAll = [&](uint32_t& cursor, std::vector<uint16_t>& types) {
        int pages = 0;
        for (LogPage page = readPage(CONTROLLER_0, cursor); used(page) > 0; page = readPage(CONTROLLER_0, cursor)) {
            EXPECT_LE(page.length, 512u);
            for (const LogRecord& r : page.records)
                if (r.category != 15) types.push_back(r.type);
            // Advancing by page.length instead would count the housekeeping records too and land
            // past the next record's start.
            cursor += used(page);
            ++pages;
        }
        return pages;
    };
    uint32_t end = 0;
    std::vector<uint16_t> types;
    EXPECT_GT(readAll(end, types), 1);
    // One vendor record, controller 0's three starting events and the twelve state changes sent
    // above.
    EXPECT_EQ(types.size(), 1u + 3 + 12);
    // At the end a page of housekeeping alone, whose marker names the end; read again, the same.
    const LogPage last = readPage(CONTROLLER_0, end);
    ASSERT_EQ(last.records.size(), 2u);
    EXPECT_EQ(u32(last.records[1].payload, 4), end);
    uint32_t again = 0;
    types.clear();
    // A second pass from 0 must reach the same end, so reading consumes nothing and adds nothing.
    readAll(again, types);
    EXPECT_EQ(again, end);
    // A new event starts where the log ended.
    send(MSG_SET_DEVICE_STATE, DISK_SCRATCH, {3});
    // The loop's last round, i = 11, set the disk to 0, so the 3 just sent is a real change and
    // logs one event.
    const LogPage next = readPage(CONTROLLER_0, end);
    ASSERT_EQ(next.records.size(), 3u);
    EXPECT_EQ(next.records[2].type, 3);
    EXPECT_EQ(next.records[2].headerByte, 2);  // the model's device state event
    // Here the read began at end, not 0, so the marker's absolute offset is the cursor plus the
    // new record's bytes.
    EXPECT_EQ(u32(next.records[1].payload, 4), end + used(next));
}

TEST_F(SimLogTest, RefusedReads) {
    EXPECT_EQ(readPage(CONTROLLER_0, 3).status, VRXSIM_ERR_INVALID_PARAMETER);       // inside a record
    EXPECT_EQ(readPage(CONTROLLER_0, 100000).status, VRXSIM_ERR_INVALID_PARAMETER);  // past the log's end
    EXPECT_EQ(readPage(DISK_2GB, 0).status, VRXSIM_ERR_WRONG_OBJECT);
    // Two bytes cannot hold the 4-byte cursor.
    EXPECT_EQ(send(MSG_READ_LOG, CONTROLLER_0, {0, 0}).status, VRXSIM_ERR_INPUT_TOO_SHORT);
    EXPECT_EQ(send(MSG_READ_LOG_DONE, CONTROLLER_0).status, 0u);
    EXPECT_EQ(send(MSG_READ_LOG_DONE, DISK_2GB).status, VRXSIM_ERR_WRONG_OBJECT);
}

// --- I/O counters ---

TEST_F(SimTest, CountersGrowWithTheClockAndClear) {
    // The record is 73 counters of 4 bytes each, 292 in all, and starts at zero.
    EXPECT_EQ(send(MSG_GET_DEVICE_IO_STATS, ARRAY_RAID5).bytes, Bytes(292, 0));
    vrxsim_advance_clock(10000);
    const Bytes array = send(MSG_GET_DEVICE_IO_STATS, ARRAY_RAID5).bytes;
    ASSERT_EQ(array.size(), 292u);
    EXPECT_GE(u32(array, 0), 1200u);                                       // read_cmds
    // Offsets are four times the field's zero-based index: write_cmds is row 22 of the field
    // table, so 21 * 4 = 84. In the same way 236 below is row 60, phyReadSize_cmds.
    EXPECT_GE(u32(array, 84), 800u);                                       // write_cmds
    EXPECT_EQ(u32(send(MSG_GET_DEVICE_IO_STATS, MEMBER_1).bytes, 0), 0u);  // members see physical I/O only
    EXPECT_GT(u32(send(MSG_GET_DEVICE_IO_STATS, MEMBER_1).bytes, 236), 0u);
    const Bytes hba = send(MSG_GET_HBA_IO_STATS, CONTROLLER_0).bytes;
    // Nine 4-byte counters, the last of them at offset 32.
    ASSERT_EQ(hba.size(), 36u);
    EXPECT_EQ(u32(hba, 4), 65536u);  // totalCacheBlks
    EXPECT_GT(u32(hba, 32), 0u);     // cmdCount

    EXPECT_EQ(send(MSG_CLEAR_DEVICE_IO_STATS, ARRAY_RAID5).status, 0u);
    EXPECT_EQ(send(MSG_CLEAR_HBA_IO_STATS, CONTROLLER_0).status, 0u);
    // Calls move the clock too, so the counters start growing again at once.
    EXPECT_LT(u32(send(MSG_GET_DEVICE_IO_STATS, ARRAY_RAID5).bytes, 0), u32(array, 0));
    // After a clear the count is small but may not be zero, so it is compared with the earlier
    // reading.
    EXPECT_LT(u32(send(MSG_GET_HBA_IO_STATS, CONTROLLER_0).bytes, 32), u32(hba, 32));

    EXPECT_EQ(send(MSG_GET_DEVICE_IO_STATS, CONTROLLER_0).status, VRXSIM_ERR_WRONG_OBJECT);
    EXPECT_EQ(send(MSG_GET_HBA_IO_STATS, DISK_2GB).status, VRXSIM_ERR_WRONG_OBJECT);
}

}  // namespace
}  // namespace simtest
