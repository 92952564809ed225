// nGetHbaInfo and the alarm queries through the JVM and the simulator: the HbaInfo, BusInfo array
// and BatteryInfo stored in the caller's fields, the traces, and the exact engine calls.
#include <string>

#include "controller_test.h"

namespace vrxtest {
namespace {

// The native writes one of these two lines for each channel it reads, in channel order, so a list
// of traces shows both how many channels were walked and which of them were ATA.
const std::string kScsiTrace = "JNI.nGetHbaInfo(): found SCSI channel.";
const std::string kUdmaTrace = "JNI.nGetHbaInfo(): found UDMA channel.";

// Offsets of the controller record as the tests lay it out.
namespace layout {
// Byte offsets into the 196-byte reply to kGetInfo. The channel count is not stored: it comes from
// kUpper and kLower as upper - lower + 1. A channel's speed lies 4 bytes past its start, so
// channel 0 has it at 152 and channel 3 at 186.
inline constexpr size_t kTag = 0, kType = 4, kNumber = 12, kVendor = 26, kProduct = 35, kUpper = 83, kLower = 87,
                        kIo = 102, kDriver = 106, kIrq = 114, kModules = 116, kMemory = 118, kSpeedText = 126,
                        kBusType = 130, kChannel0 = 148, kFree = 174, kMaxComponents = 180, kChannel3 = 182,
                        kHostBus = 194;
}  // namespace layout

class HbaInfoTest : public ControllerTest {};

// Expects the simulator's stock values for every kind of source: the controller record, the memory
// bank reply, the alarm queries, the temperature and the settings. A change in any one of the
// messages behind the object shows up here first.
TEST_F(HbaInfoTest, ThePciXControllerWithItsBatteryAndFourChannels) {
    ASSERT_TRUE(GetHbaInfo(kPciX));
    const ObjectRef hba = StoredHba();
    ASSERT_TRUE(hba.present());
    EXPECT_EQ(hba.Int("tag"), kPciX);
    EXPECT_EQ(hba.Short("type"), 1);
    EXPECT_EQ(hba.Int("driverHbaNum"), 0);
    EXPECT_EQ(hba.Short("addrHbaNum"), 0);
    EXPECT_EQ(hba.Byte("numChannels"), 4);
    EXPECT_EQ(hba.Str("vendorID"), "VRXSIM");
    EXPECT_EQ(hba.Str("productID"), "VRX-4100 RAID");
    EXPECT_EQ(hba.Str("fwRevision"), "3.7A-1022");
    EXPECT_EQ(hba.Byte("hostBusType"), 2);
    EXPECT_FALSE(hba.Bool("manualJbodMode"));
    // False although channel 2 is an ATA channel, so one ATA channel somewhere on the controller
    // is not enough to set the flag. FieldSignednessAndWidthRules sets it through the word at
    // kChannel0.
    EXPECT_FALSE(hba.Bool("isATA"));
    EXPECT_TRUE(hba.Bool("hasAlarm"));
    // The address has its top bit set and so is negative as a Java int; the cast compares the bit
    // pattern instead.
    EXPECT_EQ(static_cast<uint32_t>(hba.Int("ioAddress")), 0xFEB00000u);
    EXPECT_EQ(hba.Str("busType"), "PCI-X, 64");
    EXPECT_EQ(hba.Byte("irqNum"), 11);
    EXPECT_FALSE(hba.Bool("irqLevel"));
    EXPECT_TRUE(hba.Bool("dma"));
    EXPECT_EQ(hba.Str("hostBusSpeed"), "1064");
    EXPECT_TRUE(hba.Bool("eata"));  // "VRX-4100": the fifth character is "4"
    EXPECT_EQ(hba.Int("memSize"), 256);
    EXPECT_EQ(hba.Short("moduleList"), 0x13);
    EXPECT_EQ(hba.Int("memBank0"), 0x80);
    EXPECT_EQ(hba.Int("memBank1"), 0x80);
    EXPECT_EQ(hba.Int("memBank2"), 0);
    EXPECT_EQ(hba.Int("memBank3"), 0);
    EXPECT_EQ(hba.Short("maxComponents"), 32);
    EXPECT_EQ(hba.Short("freeRaidEntries"), 23);
    // Follows from the banks: 80h has bit 7 set, which is the ECC bit. The older controller's 10h
    // has it clear and gives false.
    EXPECT_TRUE(hba.Bool("ECC_memory"));
    EXPECT_TRUE(hba.Bool("alarmEnabled"));
    EXPECT_FALSE(hba.Bool("alarmOn"));
    EXPECT_EQ(hba.Long("currTemperature"), 41);
    EXPECT_EQ(hba.Str("serialNumber"), "VS41A0012345");
    // Four channels: bit 4 is in masks A and C, not in B.
    EXPECT_EQ(hba.Int("terminationState"), 1);
    // The third entry differs because channel 2 is the ATA one, matching the third row of the
    // table in OneBusInfoPerChannel.
    EXPECT_EQ(proc().Traces(), (std::vector<std::string>{kScsiTrace, kScsiTrace, kUdmaTrace, kScsiTrace}));
}

TEST_F(HbaInfoTest, OneBusInfoPerChannel) {
    ASSERT_TRUE(GetHbaInfo(kPciX));
    ASSERT_EQ(BusCount(), 4);
    // One row per channel, indexed by channel number. Row 2 is the ATA channel, with id 0 and none
    // of the SCSI features; row 3 is the only differential one.
    struct Expected {
        jint speed;
        jbyte id;
        bool ata, wide, differential, queueing, cable, autoTermination;
    } expected[] = {
        {160, 7, false, true, false, true, false, true},
        {80, 7, false, true, false, true, true, false},
        {100, 0, true, false, false, false, false, false},
        {160, 7, false, true, true, false, false, true},
    };
    for (jsize c = 0; c < 4; ++c) {
        const ObjectRef bus = Bus(c);
        ASSERT_TRUE(bus.present()) << c;
        const Expected& e = expected[c];
        EXPECT_EQ(bus.Int("hbaTag"), kPciX) << c;
        EXPECT_EQ(bus.Short("addrHbaNum"), 0) << c;
        EXPECT_EQ(bus.Byte("addrBusNum"), c) << c;
        EXPECT_EQ(bus.Bool("isATA"), e.ata) << c;
        EXPECT_EQ(bus.Byte("addrId"), e.id) << c;
        EXPECT_EQ(bus.Bool("isWideScsi"), e.wide) << c;
        EXPECT_EQ(bus.Bool("isDifferentialScsi"), e.differential) << c;
        EXPECT_FALSE(bus.Bool("isFibreChannel")) << c;
        EXPECT_EQ(bus.Int("speed"), e.speed) << c;
        EXPECT_EQ(bus.Bool("commandQueueingEnabled"), e.queueing) << c;
        EXPECT_EQ(bus.Bool("externalCableAttached"), e.cable) << c;
        EXPECT_EQ(bus.Bool("autoTerminationSupported"), e.autoTermination) << c;
    }
}

// The numeric readings are Java longs and the date parts and flags are bytes, so each getter must
// match the declared type of its field. How large values widen is checked in
// FieldSignednessAndWidthRules.
TEST_F(HbaInfoTest, TheBatteryRecord) {
    ASSERT_TRUE(GetHbaInfo(kPciX));
    const ObjectRef battery = StoredBattery();
    ASSERT_TRUE(battery.present());
    EXPECT_EQ(battery.Byte("flags"), 0);
    EXPECT_EQ(battery.Long("status"), 0);
    EXPECT_EQ(battery.Long("voltage"), 4080);
    EXPECT_EQ(battery.Long("designCapacity"), 1200);
    EXPECT_EQ(battery.Long("fullChargeCapacity"), 1150);
    EXPECT_EQ(battery.Long("remainingCapacity"), 1150);
    EXPECT_EQ(battery.Long("remainingTime"), 4320);
    EXPECT_EQ(battery.Long("maxRemainingTime"), 4320);
    EXPECT_EQ(battery.Long("temperature"), 33);
    EXPECT_EQ(battery.Long("maintenanceCycleCount"), 3);
    EXPECT_EQ(battery.Long("hwDesignVersion"), 2);
    EXPECT_EQ(battery.Byte("manufactureDay"), 12);
    EXPECT_EQ(battery.Byte("manufactureMonth"), 3);
    EXPECT_EQ(battery.Byte("manufactureYear"), 24);
    EXPECT_EQ(battery.Long("writeThruThreshold"), 300);
    EXPECT_EQ(battery.Long("predictiveFailureThreshold"), 600);
    EXPECT_EQ(battery.Long("thresholdEnable"), 1);
    EXPECT_EQ(battery.Byte("maintenanceDay"), 1);
    EXPECT_EQ(battery.Byte("maintenanceMonth"), 4);
    EXPECT_EQ(battery.Byte("initCalibDay"), 14);
    EXPECT_EQ(battery.Byte("initCalibYear"), 24);
    EXPECT_EQ(battery.Str("deviceChemistry"), "LiON");
    EXPECT_EQ(battery.Str("manufacturerName"), "VRXSIM CELLS");
    EXPECT_EQ(battery.Str("deviceName"), "BBU-41");
}

TEST_F(HbaInfoTest, SendsItsMessagesInOrderWithoutInput) {
    ASSERT_TRUE(GetHbaInfo(kPciX));
    // kGetNvInfo and kGetInfo each appear twice because the call also runs both alarm queries. The
    // first kGetNvInfo answers alarmEnabled, and kUpdateStatus with the second kGetInfo answers
    // alarmOn. The last kGetNvInfo supplies the serial number and termination masks. Tests that
    // fault a single read depend on this order.
    EXPECT_EQ(Messages(),
              (std::vector<uint32_t>{msg::kGetMemoryBanks, msg::kGetInfo, msg::kGetNvInfo, msg::kUpdateStatus,
                                     msg::kGetInfo, msg::kGetHbaTemperature, msg::kGetBatteryInfo, msg::kGetNvInfo}));
    for (const EngineCall& call : sim().Calls()) {
        EXPECT_EQ(call.tag, static_cast<uint32_t>(kPciX)) << call.message;
        EXPECT_TRUE(call.input.empty()) << call.message;
    }
}

// The older controller has no battery, alarm, temperature sensor nor memory bank message.
TEST_F(HbaInfoTest, TheOlderEisaControllerFallsBackWhereItLacksAnswers) {
    // The first call is there to fill the battery field. Without it the field would be null both
    // before and after the older controller's call, and the test could not tell "left alone" from
    // "cleared".
    ASSERT_TRUE(GetHbaInfo(kPciX));
    const ObjectRef earlierBattery = StoredBattery();
    ASSERT_TRUE(GetHbaInfo(kOlder));
    const ObjectRef hba = StoredHba();
    EXPECT_EQ(hba.Int("tag"), kOlder);
    EXPECT_EQ(hba.Short("addrHbaNum"), 1);
    EXPECT_EQ(hba.Byte("numChannels"), 1);
    EXPECT_EQ(hba.Str("busType"), "EISA");
    EXPECT_EQ(hba.Str("hostBusSpeed"), "8");
    EXPECT_EQ(hba.Int("ioAddress"), 0x7C80);
    EXPECT_EQ(hba.Byte("irqNum"), 2);  // 0012h
    EXPECT_TRUE(hba.Bool("irqLevel"));
    EXPECT_FALSE(hba.Bool("hasAlarm"));
    EXPECT_FALSE(hba.Bool("dma"));
    // Every bank from the record's bank byte, 10h, which has no ECC bit.
    for (const char* bank : {"memBank0", "memBank1", "memBank2", "memBank3"}) EXPECT_EQ(hba.Int(bank), 0x10) << bank;
    EXPECT_FALSE(hba.Bool("ECC_memory"));
    EXPECT_EQ(hba.Long("currTemperature"), 0);
    EXPECT_EQ(hba.Str("serialNumber"), "VS21B0000417");
    EXPECT_EQ(hba.Int("terminationState"), 0);  // bit 1 in mask B
    EXPECT_EQ(BusCount(), 1);
    // No battery record: the field keeps the earlier controller's object.
    EXPECT_TRUE(Env()->IsSameObject(StoredBattery().get(), earlierBattery.get()));
}

// Feeds values with the top bit set, or text that fills its whole field, through handmade replies.
// Fields as wide as their source keep the bits and turn negative, while wider fields are
// zero-extended: tag FFFFFFF0h becomes -16, but a driver number of FFFFh becomes 65535.
TEST_F(HbaInfoTest, FieldSignednessAndWidthRules) {
    using namespace layout;
    // Upper and lower are both 0, which makes exactly one channel (0 - 0 + 1). Bit 12 of that
    // channel's word, 1000h, is what the isATA check further down relies on.
    const RecordBytes record = RecordBytes(196)
                                   .U32(kTag, 0xFFFFFFF0)
                                   .U16(kType, 0xFFFF)
                                   .U16(kDriver, 0xFFFF)
                                   .U8(kNumber, 0xFF)
                                   .U8(kUpper, 0)
                                   .U8(kLower, 0)
                                   .U16(kIrq, 0x0013)
                                   .U32(kMemory, 0xFFFFFFFF)
                                   .U16(kModules, 0x8001)
                                   .U8(kBusType, 0xFF)
                                   .U16(kMaxComponents, 0xFFFF)
                                   .U16(kFree, 0x8000)
                                   .Text(kProduct, "ABCD\x80")
                                   .Text(kVendor, "123456789")  // all nine bytes, no zero
                                   .U16(kChannel0, 0x1000);
    sim().RawReply(msg::kGetInfo, kPciX, record.bytes());
    // Banks 1 and 2 stay zero on purpose: a zero bank must not count against ECC, while 12345680h
    // and FFFF0080h both have bit 7 set.
    sim().RawReply(msg::kGetMemoryBanks, kPciX, RecordBytes(16).U32(0, 0x12345680).U32(12, 0xFFFF0080).bytes());
    sim().RawReply(msg::kGetHbaTemperature, kPciX, RecordBytes(48).U32(0, 0xFFFFFFFF).bytes());
    // The sixteen characters at offset 72 fill the chemistry field with no terminating zero.
    // Reading must stop at the field's width, and the empty manufacturer name checks that nothing
    // spills over.
    sim().RawReply(msg::kGetBatteryInfo, kPciX,
                   RecordBytes(120).U32(0, 0xFFFFFFFF).U8(44, 0xFF).U8(47, 0x81).Text(72, "0123456789ABCDEF").bytes());
    ASSERT_TRUE(GetHbaInfo(kPciX));
    const ObjectRef hba = StoredHba();
    EXPECT_EQ(hba.Int("tag"), -16);
    EXPECT_EQ(hba.Short("type"), -1);
    EXPECT_EQ(hba.Int("driverHbaNum"), 0xFFFF);  // zero-extended into the int
    EXPECT_EQ(hba.Short("addrHbaNum"), 0xFF);
    // 0013h splits into the low four bits, 3, as the interrupt number and bit 4 as the level flag.
    EXPECT_EQ(hba.Byte("irqNum"), 3);
    EXPECT_TRUE(hba.Bool("irqLevel"));
    EXPECT_EQ(hba.Int("memSize"), -1);
    EXPECT_EQ(hba.Short("moduleList"), static_cast<jshort>(0x8001));
    EXPECT_EQ(hba.Byte("hostBusType"), -1);
    EXPECT_EQ(hba.Short("maxComponents"), -1);
    EXPECT_EQ(hba.Short("freeRaidEntries"), static_cast<jshort>(0x8000));
    EXPECT_TRUE(hba.Bool("eata"));  // 80h is -128 as a signed byte
    EXPECT_EQ(hba.Str("vendorID"), "123456789");
    EXPECT_TRUE(hba.Bool("isATA"));
    EXPECT_EQ(hba.Int("memBank0"), 0x5680);  // low 16 bits
    EXPECT_EQ(hba.Int("memBank3"), 0x0080);
    EXPECT_TRUE(hba.Bool("ECC_memory"));  // bit 7 of every nonzero whole value
    // The raw FFFFFFFFh must arrive as 4294967295 and not as -1, since the Java field is a long
    // and the source is unsigned.
    EXPECT_EQ(hba.Long("currTemperature"), 0xFFFFFFFFll);
    const ObjectRef battery = StoredBattery();
    EXPECT_EQ(battery.Long("status"), 0xFFFFFFFFll);
    EXPECT_EQ(battery.Byte("manufactureDay"), -1);
    EXPECT_EQ(battery.Byte("flags"), static_cast<jbyte>(0x81));
    EXPECT_EQ(battery.Str("deviceChemistry"), "0123456789ABCDEF");
    EXPECT_EQ(battery.Str("manufacturerName"), "");
}

TEST_F(HbaInfoTest, IoAddressBusTypeAndSpeedByHostBus) {
    using namespace layout;
    // The bus type picks the part of the 32-bit I/O value: type 0 takes the high half (5678h),
    // type 1 the low half (1234h) and type 2 all of it. A known host bus descriptor overrides the
    // bus name and speed but not the address, so type 1 with 84h reads "PCI-X, 64" and still gives
    // 1234h. Descriptors 00h and 06h fall back to the name for the type and the record's own speed
    // text.
    struct Case {
        uint8_t busType, descriptor;
        jint ioAddress;
        const char *typeText, *speedText;
    } cases[] = {
        {0, 0x00, 0x5678, "ISA", "66"},         {1, 0x00, 0x1234, "EISA", "66"},
        {2, 0x00, 0x56781234, "PCI", "66"},     {2, 0x01, 0x56781234, "PCI-33, 32", "132"},
        {1, 0x84, 0x1234, "PCI-X, 64", "1064"}, {2, 0x06, 0x56781234, "PCI", "66"},
    };
    for (const Case& c : cases) {
        const RecordBytes record = RecordBytes(196)
                                       .U32(kIo, 0x56781234)
                                       .U8(kBusType, c.busType)
                                       .U8(kHostBus, c.descriptor)
                                       .Text(kSpeedText, "66");
        sim().RawReply(msg::kGetInfo, kPciX, record.bytes());
        ASSERT_TRUE(GetHbaInfo(kPciX));
        const ObjectRef hba = StoredHba();
        EXPECT_EQ(hba.Int("ioAddress"), c.ioAddress) << c.typeText;
        EXPECT_EQ(hba.Str("busType"), c.typeText);
        EXPECT_EQ(hba.Str("hostBusSpeed"), c.speedText) << c.typeText;
    }
}

TEST_F(HbaInfoTest, ChannelCountsAndTermination) {
    using namespace layout;
    // The array length is upper - lower + 1, but at most four entries get an object, so 4 and 0
    // give five slots with the last one null. Termination looks at the bit numbered by the channel
    // count: set in A and C but not B gives 1, set in B gives 0, and set in none gives 2. With
    // three channels that bit is 08h; with eight it would be 100h, beyond a byte mask, so even FFh
    // in A and C gives 2.
    struct Case {
        uint8_t upper, lower;
        jsize length, filled;
        uint8_t maskA, maskB, maskC;
        jint termination;
    } cases[] = {
        {2, 0, 3, 3, 0x08, 0x00, 0x08, 1},
        {4, 0, 5, 4, 0x00, 0x20, 0x00, 0},
        {8, 1, 8, 4, 0xFF, 0x00, 0xFF, 2},  // eight channels have no mask bit
        {0, 1, 0, 0, 0x01, 0x01, 0x01, 0},  // no channels: the bit of channel count 0
    };
    for (const Case& c : cases) {
        // Channels 0 and 3 get different speeds, 10 and 13, so the later check on bus 3 proves
        // that its data comes from its own offset.
        const RecordBytes record =
            RecordBytes(196).U8(kUpper, c.upper).U8(kLower, c.lower).U8(kChannel0 + 4, 10).U8(kChannel3 + 4, 13);
        sim().RawReply(msg::kGetInfo, kPciX, record.bytes());
        // The first settings read answers the alarm query, the second the termination masks.
        sim().AddFault("message=125 count=1 status=0 reply=keep");
        sim().RawReply(msg::kGetNvInfo, kPciX,
                       RecordBytes(128).U8(19, c.maskA).U8(20, c.maskB).U8(40, c.maskC).bytes());
        ASSERT_TRUE(GetHbaInfo(kPciX));
        EXPECT_EQ(StoredHba().Byte("numChannels"), static_cast<jbyte>(c.length));
        ASSERT_EQ(BusCount(), c.length);
        // Slots past the fourth must exist and be null, so Java code walking the array has to
        // expect null entries.
        for (jsize i = 0; i < c.length; ++i) EXPECT_EQ(Bus(i).present(), i < c.filled) << i;
        if (c.filled == 4) {
            EXPECT_EQ(Bus(3).Int("speed"), 13);
        }
        EXPECT_EQ(StoredHba().Int("terminationState"), c.termination) << int{c.upper};
    }
}

TEST_F(HbaInfoTest, OptionalMessagesThatFailLeaveTheirFieldsAlone) {
    // Memory banks: each bank from the record's byte 134.
    sim().AddFault("message=246 count=1");
    // The call still succeeds when an optional message fails. Here the bank value 80h comes from
    // the controller record instead of the memory bank reply.
    ASSERT_TRUE(GetHbaInfo(kPciX));
    for (const char* bank : {"memBank0", "memBank1", "memBank2", "memBank3"})
        EXPECT_EQ(StoredHba().Int(bank), 0x80) << bank;

    sim().AddFault("message=224 count=1");
    ASSERT_TRUE(GetHbaInfo(kPciX));
    EXPECT_EQ(StoredHba().Long("currTemperature"), 0);

    // Keeps the object stored by the previous call, so the identity check can show that a failed
    // battery read neither replaces nor clears it.
    const ObjectRef before = StoredBattery();
    sim().AddFault("message=226 count=1");
    ASSERT_TRUE(GetHbaInfo(kPciX));
    EXPECT_TRUE(Env()->IsSameObject(StoredBattery().get(), before.get()));

    // The final settings read: serial number and termination keep their constructor values.
    sim().AddFault("message=125 count=1 status=0 reply=keep");
    // Faults on one message are used up in order. The entry before this one takes the alarm
    // query's settings read and lets it succeed, so this one fails the second read, which carries
    // the serial number and masks.
    sim().AddFault("message=125 count=1");
    ASSERT_TRUE(GetHbaInfo(kPciX));
    EXPECT_EQ(StoredHba().Str("serialNumber"), "<null>");
    EXPECT_EQ(StoredHba().Int("terminationState"), 0);
    EXPECT_TRUE(StoredHba().Bool("alarmEnabled"));
}

// Unlike the optional messages, the controller record is required: its failure makes the native
// return false and send nothing more, so the message list ends at the failed kGetInfo.
TEST_F(HbaInfoTest, AFailedRecordStoresNothing) {
    sim().AddFault("message=70 count=1 status=0x80000042");
    EXPECT_FALSE(GetHbaInfo(kPciX));
    EXPECT_FALSE(StoredHba().present());
    EXPECT_FALSE(StoredBuses().present());
    EXPECT_FALSE(StoredBattery().present());
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kGetMemoryBanks, msg::kGetInfo}));
    EXPECT_FALSE(GetHbaInfo(0xDEAD));
}

// A record shorter than the fields read: what lies past its end is what the previous call left
// in the buffer, and must read as 0.
TEST_F(HbaInfoTest, FieldsPastAShortRecordReadAsZero) {
    // A complete record first, so that the buffer holds nonzero bytes past the cut. If stale bytes
    // leaked through, the second call would report "PCI-X, 64" and 32 components.
    ASSERT_TRUE(GetHbaInfo(kPciX));
    // 131 bytes end just after the bus type at offset 130. The product name at 35 and the speed
    // text at 126 survive, while the descriptor at 194 reads as 0, which gives plain "PCI" with
    // the record's "133". The component count at 180 and channel 0's speed at 152 are also cut off
    // and read as 0.
    sim().AddFault("message=70 count=1 status=0 reply=short:131");
    ASSERT_TRUE(GetHbaInfo(kPciX));
    const ObjectRef hba = StoredHba();
    EXPECT_EQ(hba.Str("productID"), "VRX-4100 RAID");
    EXPECT_EQ(hba.Str("busType"), "PCI");
    EXPECT_EQ(hba.Str("hostBusSpeed"), "133");
    EXPECT_EQ(hba.Short("maxComponents"), 0);
    EXPECT_EQ(hba.Short("freeRaidEntries"), 0);
    EXPECT_EQ(Bus(0).Int("speed"), 0);
}

// The two queries on their own, outside nGetHbaInfo. Enabled reads the settings only; Sounding
// first sends kUpdateStatus and then reads the controller record.
class AlarmQueryTest : public ControllerTest {
protected:
    bool Enabled(jint tag) { return proc().Bool("nIsAlarmEnabled", "(I)Z", tag); }
    bool Sounding(jint tag) { return proc().Bool("nGetAlarmStatus", "(I)Z", tag); }
};

TEST_F(AlarmQueryTest, ReadTheSettingsAndTheRecord) {
    EXPECT_TRUE(Enabled(kPciX));
    EXPECT_FALSE(Sounding(kPciX));
    EXPECT_EQ(SentCalls(msg::kGetNvInfo), (std::vector<Sent>{{msg::kGetNvInfo, kPciX, {}}}));
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kGetNvInfo, msg::kUpdateStatus, msg::kGetInfo}));

    // Bit 1 of settings byte 49 means disabled, so the sense is inverted: 02h gives false, and
    // FDh, every other bit, gives true. The pair shows that no neighbouring bit matters.
    sim().RawReply(msg::kGetNvInfo, kPciX, RecordBytes(128).U8(49, 0x02).bytes());
    EXPECT_FALSE(Enabled(kPciX));
    sim().RawReply(msg::kGetNvInfo, kPciX, RecordBytes(128).U8(49, 0xFD).bytes());
    EXPECT_TRUE(Enabled(kPciX));
    // Bit 2 of record byte 9 means sounding, this time not inverted: 04h gives true and its
    // complement FBh gives false.
    sim().RawReply(msg::kGetInfo, kPciX, RecordBytes(196).U8(9, 0x04).bytes());
    EXPECT_TRUE(Sounding(kPciX));
    sim().RawReply(msg::kGetInfo, kPciX, RecordBytes(196).U8(9, 0xFB).bytes());
    EXPECT_FALSE(Sounding(kPciX));
    EXPECT_TRUE(proc().Traces().empty());
}

// Each fault has a count of 1 and hits one step: the settings read, the status update, then the
// record read. A failed status update ends the query at once, so it leaves a single trace and none
// for kGetInfo.
TEST_F(AlarmQueryTest, FailuresAreTracedAndAnsweredEnabledAndSilent) {
    sim().AddFault("message=125 count=1 status=0x80000042");
    EXPECT_TRUE(Enabled(kPciX));
    sim().AddFault("message=86 count=1");
    EXPECT_FALSE(Sounding(kPciX));
    sim().AddFault("message=70 count=1");
    EXPECT_FALSE(Sounding(kPciX));
    // The status is printed as a signed decimal: 80000042h is -2147483648 + 66 = -2147483582. The
    // tag 256 is kPciX. The two alarm status traces carry neither number.
    EXPECT_EQ(proc().Traces(),
              (std::vector<std::string>{
                  "nIsAlarmEnabled(): MSG_GET_NV_INFO failed...status is: -2147483582, HBA Tag is: 256",
                  "JNI.isAlarmOn(): MSG_UPDATE_STATUS failed", "JNI.isAlarmOn(): MSG_GET_INFO failed"}));
}

}  // namespace
}  // namespace vrxtest
