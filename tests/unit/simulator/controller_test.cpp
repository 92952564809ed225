// Controllers: the controller record, the settings record that persists, the alarm, the rebuild
// rate, memory banks, temperature, the battery and its calibration over virtual time, pause and
// resume, and the scenario fields behind them.
#include "sim_fixture.h"

#include <string>

namespace simtest {
namespace {

// Only the start offset is bounds-checked by at(). The string then runs to the first zero byte, so
// the field must be zero-terminated inside the buffer.
std::string text(const Bytes& b, size_t offset) { return reinterpret_cast<const char*>(&b.at(offset)); }

using SimControllerTest = SimTest;

TEST_F(SimControllerTest, RecordOfThePciXController) {
    const Bytes r = deviceRecord(CONTROLLER_0);
    // The plain r[...] reads below have no bounds check, so a record of another size has to end
    // the test here.
    ASSERT_EQ(r.size(), 196u);
    EXPECT_EQ(u16(r, 4), 1u);
    EXPECT_EQ(u16(r, 6) & 0x0008, 0x0008u);  // DMA
    EXPECT_EQ(r[9] & 0x04, 0);               // alarm silent
    EXPECT_EQ(text(r, 26), "VRXSIM");
    EXPECT_EQ(text(r, 52), "3.7A-1022");
    // Bytes 83 and 87 hold the highest and lowest channel number, both inclusive: 3 and 0 mean 3 -
    // 0 + 1 = 4 channels.
    EXPECT_EQ(r[83], 3);
    EXPECT_EQ(r[87], 0);
    EXPECT_EQ(u16(r, 90), 50u);
    EXPECT_EQ(u32(r, 102), 0xFEB00000u);
    EXPECT_EQ(u16(r, 114), 11u);
    EXPECT_EQ(u32(r, 118), 256u);
    EXPECT_EQ(text(r, 126), "133");
    EXPECT_EQ(r[130], 2);
    EXPECT_EQ(r[134], 0x80);
    EXPECT_EQ(u32(r, 140), 0u);  // an alarm, no manual JBOD
    EXPECT_EQ(u16(r, 174), 23u);
    EXPECT_EQ(u16(r, 180), 32u);
    EXPECT_EQ(r[194], 0x84);
    // Channel descriptors: flags, speed, own ID; channel 2 is the ATA one, channel 3 sits at 182.
    EXPECT_EQ(u16(r, 148), 0x0250u);
    EXPECT_EQ(r[152], 160);
    EXPECT_EQ(u16(r, 154), 0x0070u);
    // Descriptors 0 to 2 lie 6 bytes apart from offset 148, with flags at +0, speed at +4 and own
    // ID at +5. Channel 2 therefore starts at 148 + 2 * 6 = 160, and its speed and ID are bytes
    // 164 and 165.
    EXPECT_EQ(u16(r, 160), 0x1000u);
    EXPECT_EQ(r[164], 100);
    EXPECT_EQ(r[165], 0);
    // The stride of 6 would put this descriptor at 166, so code that walks the channels needs a
    // special case for channel 3.
    EXPECT_EQ(u16(r, 182), 0x02C0u);
}

TEST_F(SimControllerTest, RecordOfTheOlderEisaController) {
    const Bytes r = deviceRecord(CONTROLLER_1);
    EXPECT_EQ(r[83] - r[87] + 1, 1);
    EXPECT_EQ(r[130], 1);
    // The PCI-X test reads four bytes at this offset. Here only the first two are checked.
    EXPECT_EQ(u16(r, 102), 0x7C80u);
    EXPECT_EQ(r[134], 0x10);
    // The bit has inverted sense: it is set when the alarm is missing and clear for the controller
    // that has one.
    EXPECT_EQ(u32(r, 140), 0x01000000u);  // no alarm
    EXPECT_EQ(r[194], 0);
    EXPECT_EQ(text(r, 126), "8");
}

TEST_F(SimControllerTest, OptionalRecordsAnswerOnlyWhereTheControllerHasThem) {
    const Reply banks = send(MSG_GET_MEMORY_BANKS, CONTROLLER_0);
    ASSERT_EQ(banks.status, 0u);
    // Four little-endian 32-bit values: 128, 128, 0 and 0. Their sum is the 256 that the
    // controller record carries at offset 118.
    EXPECT_EQ(banks.bytes, (Bytes{0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const Reply temperature = send(MSG_GET_HBA_TEMPERATURE, CONTROLLER_0);
    ASSERT_EQ(temperature.bytes.size(), 48u);
    EXPECT_EQ(u32(temperature.bytes, 0), 41u);
    EXPECT_EQ(send(MSG_GET_BATTERY_INFO, CONTROLLER_0).bytes.size(), 120u);

    // CONTROLLER_1 is a known tag without these parts, so the answer is "wrong object" and not
    // "unknown tag".
    for (const uint32_t message : {MSG_GET_MEMORY_BANKS, MSG_GET_HBA_TEMPERATURE, MSG_GET_BATTERY_INFO})
        EXPECT_EQ(send(message, CONTROLLER_1).status, VRXSIM_ERR_WRONG_OBJECT) << message;
    for (const uint32_t message : {MSG_GET_NV_INFO, MSG_SET_ALARM_ON, MSG_GET_BATTERY_INFO})
        EXPECT_EQ(send(message, DISK_2GB).status, VRXSIM_ERR_WRONG_OBJECT) << message;
    EXPECT_EQ(send(MSG_GET_NV_INFO, 0xDEAD).status, VRXSIM_ERR_UNKNOWN_TAG);
}

TEST_F(SimControllerTest, SettingsRecordPersistsAsWritten) {
    Bytes settings = send(MSG_GET_NV_INFO, CONTROLLER_0).bytes;
    ASSERT_EQ(settings.size(), 128u);
    EXPECT_EQ(settings[19], 0x10);
    EXPECT_EQ(settings[40], 0x10);
    EXPECT_EQ(text(settings, 112), "VS41A0012345");

    // Byte 127 is the last of the record, so reading it back shows that the full length is stored
    // and not just the leading fields.
    settings[51] = 0x18;
    settings[127] = 0xA5;
    EXPECT_EQ(send(MSG_SET_NV_INFO, CONTROLLER_0, settings).status, 0u);
    EXPECT_EQ(send(MSG_GET_NV_INFO, CONTROLLER_0).bytes, settings);

    // One byte less than the 128 the message needs. The refusal must come before the stored record
    // is touched, which the read after it confirms.
    const Bytes shortRecord(settings.begin(), settings.begin() + 127);
    EXPECT_EQ(send(MSG_SET_NV_INFO, CONTROLLER_0, shortRecord).status, VRXSIM_ERR_INPUT_TOO_SHORT);
    EXPECT_EQ(send(MSG_GET_NV_INFO, CONTROLLER_0).bytes, settings);
}

TEST_F(SimControllerTest, AlarmSoundsUntilSilencedDisabledOrRefused) {
    // Fetches a fresh record on every call, because a record read earlier is a copy that does not
    // follow later changes.
    auto sounding = [&] { return (deviceRecord(CONTROLLER_0)[9] & 0x04) != 0; };
    ASSERT_EQ(send(MSG_SET_ALARM_ON, CONTROLLER_0).status, 0u);
    EXPECT_TRUE(sounding());
    ASSERT_EQ(send(MSG_SET_ALARM_OFF, CONTROLLER_0).status, 0u);
    EXPECT_FALSE(sounding());

    // Disabling the alarm silences it, and a disabled alarm does not sound.
    send(MSG_SET_ALARM_ON, CONTROLLER_0);
    Bytes settings = send(MSG_GET_NV_INFO, CONTROLLER_0).bytes;
    // Sets one bit and sends the rest back as read, since the message replaces the whole record.
    // The alarm is still on at this point, so silence afterwards can only come from the disabling.
    settings[49] |= 0x02;
    ASSERT_EQ(send(MSG_SET_NV_INFO, CONTROLLER_0, settings).status, 0u);
    EXPECT_FALSE(sounding());
    // A disabled alarm is an invalid parameter, while a controller without an alarm is the wrong
    // object.
    EXPECT_EQ(send(MSG_SET_ALARM_ON, CONTROLLER_0).status, VRXSIM_ERR_INVALID_PARAMETER);

    EXPECT_EQ(send(MSG_SET_ALARM_ON, CONTROLLER_1).status, VRXSIM_ERR_WRONG_OBJECT);
    EXPECT_EQ(send(MSG_SET_ALARM_OFF, CONTROLLER_1).status, VRXSIM_ERR_WRONG_OBJECT);
}

TEST_F(SimControllerTest, RebuildRateShowsInTheRecord) {
    // The rate travels as four little-endian bytes, and the record shows it as 16 bits: 0x34, 0x12
    // reads back as 0x1234. Three bytes are too few even for a small rate.
    ASSERT_EQ(send(MSG_SET_REBUILD_RATE, CONTROLLER_1, {0x34, 0x12, 0, 0}).status, 0u);
    EXPECT_EQ(u16(deviceRecord(CONTROLLER_1), 90), 0x1234u);
    EXPECT_EQ(send(MSG_SET_REBUILD_RATE, CONTROLLER_1, {1, 0, 0}).status, VRXSIM_ERR_INPUT_TOO_SHORT);
}

TEST_F(SimControllerTest, CalibrationDrainsAndRechargesTheBatteryOverVirtualTime) {
    auto battery = [&] { return send(MSG_GET_BATTERY_INFO, CONTROLLER_0).bytes; };
    const Bytes before = battery();
    EXPECT_EQ(u32(before, 0), 0u);
    EXPECT_EQ(u32(before, 20), 1150u);
    EXPECT_EQ(u32(before, 36), 3u);
    EXPECT_EQ(before[47] & 1, 0);
    EXPECT_EQ(text(before, 72), "LiON");

    ASSERT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_0, {1}).status, 0u);
    // A second start is refused while the first is running, and it does not restart the run: the
    // times below still count from the first.
    EXPECT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_0, {1}).status, VRXSIM_ERR_BUSY);
    vrxsim_advance_clock(15000);
    const Bytes draining = battery();
    EXPECT_EQ(u32(draining, 0), 2u);  // calibrating
    EXPECT_EQ(draining[47] & 1, 1);   // write-through forced meanwhile
    EXPECT_LT(u32(draining, 20), 1150u);
    vrxsim_advance_clock(15000);
    // Clock 30000, halfway through the run: the charge is still falling compared with the reading
    // at 15000.
    EXPECT_LT(u32(battery(), 20), u32(draining, 20));

    // Brings the clock to 15000 + 15000 + 30000 = 60000, by when the run has ended by itself. The
    // charge is back at 1150 and the value at offset 36 has gone from 3 to 4.
    vrxsim_advance_clock(30000);
    const Bytes after = battery();
    EXPECT_EQ(u32(after, 0), 0u);
    EXPECT_EQ(u32(after, 20), 1150u);
    EXPECT_EQ(u32(after, 36), 4u);
    EXPECT_EQ(after[47] & 1, 0);
}

TEST_F(SimControllerTest, CalibrationModes) {
    EXPECT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_0, {0}).status, VRXSIM_ERR_INVALID_PARAMETER);  // none runs
    EXPECT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_0, {2}).status, VRXSIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_0, {}).status, VRXSIM_ERR_INPUT_TOO_SHORT);
    EXPECT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_1, {1}).status, VRXSIM_ERR_WRONG_OBJECT);
    ASSERT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_0, {1}).status, 0u);
    // Mode 0 stops a running calibration, so the byte refused at the top of the test is accepted
    // now. The state at offset 0 drops back to 0 without any clock advance.
    ASSERT_EQ(send(MSG_CALIBRATE_BATTERY, CONTROLLER_0, {0}).status, 0u);
    EXPECT_EQ(u32(send(MSG_GET_BATTERY_INFO, CONTROLLER_0).bytes, 0), 0u);
}

TEST_F(SimControllerTest, PauseAndResumeNameAControllerOrAnObjectOnIt) {
    EXPECT_EQ(send(MSG_PAUSE_IO, CONTROLLER_0).status, 0u);
    // The disk sits on CONTROLLER_0, so its tag resumes the controller that was paused by its own
    // tag.
    EXPECT_EQ(send(MSG_RESUME_IO, DISK_2GB).status, 0u);
    EXPECT_EQ(send(MSG_PAUSE_IO, 0xDEAD).status, VRXSIM_ERR_UNKNOWN_TAG);
}

TEST_F(SimControllerTest, ScenarioControllerFieldsAreChecked) {
    // Ends inside the open controller object, after a comma, so that each case can add one more
    // field to it.
    const std::string head = R"({"version": 1, "system": {"osFlags": 0, "osMajor": 5, "osMinor": 0},
        "driver": {"major": 3, "version": "7A", "year": 2024}, "controllers": [{"tag": 16, "number": 0,
        "channels": [{"number": 0}], )";
    struct Case {
        const char* body;
        const char* problem;
    } cases[] = {
        {R"("hostBus": {"type": "vme"})", "at /controllers/0/hostBus/type: unknown host bus type \"vme\""},
        {R"("memory": {"banks": [1, 2]})", "at /controllers/0/memory/banks: expected four memory bank values"},
        {R"("settings": {"termination": [1]})", "at /controllers/0/settings/termination: expected three"},
        {R"("settings": {"serialNumber": "12345678901234567"})", "at /controllers/0/settings/serialNumber"},
    };
    for (const Case& c : cases) {
        // The tail closes the controller, the list and the document, so the field under test is
        // the only thing wrong. The serial number case has 17 characters, while offset 112 of the
        // 128-byte settings record leaves room for 16.
        const std::string scenario = head + c.body + "}]}";
        char error[512] = {};
        EXPECT_NE(vrxsim_load_scenario_text(scenario.c_str(), error, sizeof error), 0) << c.body;
        EXPECT_NE(std::string(error).find(c.problem), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace simtest
