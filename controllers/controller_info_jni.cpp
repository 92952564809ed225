// nGetHbaInfo: what the Java application shows about one controller, in a new HbaInfo, one BusInfo
// per channel and, when the controller has a battery, a BatteryInfo; and the two alarm queries.
#include <array>
#include <cstdio>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "controller_queries.h"
#include "controller_record.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "plain_message.h"
#include "trace.h"

using namespace vrx;

namespace {

// The classes nGetHbaInfo fills and stores through, all found before anything is stored.
struct ControllerClasses {
    ScopedLocalRef<jclass> proc;
    InfoClass hba, bus, battery;

    // One missing class makes the whole set false, so nGetHbaInfo stops before it creates an
    // object.
    explicit operator bool() const { return proc && hba && bus && battery; }
};

ControllerClasses FindControllerClasses(JNIEnv* env) {
    // An empty holder for a class not looked up yet. The search returns at the first class it
    // cannot find, so no further lookup runs with a Java exception pending, and the holders left
    // empty make the result false.
    const auto none = [env] { return InfoClass{{env, nullptr}}; };
    ControllerClasses classes{FindProcClass(env), none(), none(), none()};
    if (!classes.proc) return classes;
    classes.hba = FindConstructibleClass(env, kHbaInfoClass);
    if (!classes.hba) return classes;
    classes.bus = FindConstructibleClass(env, kBusInfoClass);
    if (!classes.bus) return classes;
    classes.battery = FindConstructibleClass(env, kBatteryInfoClass);
    return classes;
}

// The four bank values; false when the engine cannot give them.
bool QueryMemoryBanks(EngineTag tag, MemoryBanks& banks) {
    // On failure the banks stay as the caller set them; nGetHbaInfo then takes the values of
    // FallbackMemoryBanks instead.
    if (SendPlain(MSG_GET_MEMORY_BANKS, tag) != 0) return false;
    for (uint32_t& bank : banks) eng.Extract32(bank);
    return true;
}

void SetIdentity(FieldSetter& fields, const ByteView r, uint8_t channelCount) {
    using namespace controller;
    const uint32_t features = r.U32(kFeatures);
    fields.Int("tag", static_cast<jint>(r.U32(kTag)));
    // Java has no unsigned short: a type of 0xFFFF arrives as -1. The driver number below goes
    // into an int and keeps its value up to 65535.
    fields.Short("type", static_cast<jshort>(r.U16(kType)));
    fields.Int("driverHbaNum", r.U16(kDriverNumber));
    fields.Short("addrHbaNum", r.U8(kNumber));
    fields.Byte("numChannels", static_cast<jbyte>(channelCount));
    fields.String("vendorID", r.Text(kVendor, kVendorWidth));
    fields.String("productID", r.Text(kProduct, kProductWidth));
    fields.String("fwRevision", r.Text(kFirmware, kFirmwareWidth));
    fields.Byte("hostBusType", static_cast<jbyte>(r.U8(kHostBusType)));
    fields.Boolean("manualJbodMode", features & kManualJbod);
    // The first channel decides for the whole controller; the other channels have their own isATA
    // in their BusInfo.
    fields.Boolean("isATA", ChannelDescriptor(r, 0).U16(channel::kFlags) & channel::kAta);
    // The feature bit says the controller has no alarm; without it the field keeps its constructor's value.
    if (features & kNoAlarm) fields.Boolean("hasAlarm", false);
}

// The host side of the controller: I/O address, bus type and speed, interrupt, DMA, and whether it
// is an EATA controller.
void SetHostInterface(FieldSetter& fields, const ByteView r) {
    using namespace controller;
    // Both record bytes are needed to describe the bus; the result gives the type text here and
    // the speed further down.
    const HostBus bus = DescribeHostBus(r.U8(kHostBusDescriptor), r.U8(kHostBusType));
    const uint16_t interrupt = r.U16(kInterrupt);
    fields.Int("ioAddress", static_cast<jint>(IoAddress(r)));
    fields.String("busType", bus.typeText);
    // The low four bits are the interrupt number, and any higher bit makes irqLevel true: 0x1B
    // gives irqNum 11 with irqLevel true, 0x0B gives 11 with false.
    fields.Byte("irqNum", static_cast<jbyte>(interrupt & 0x0F));
    fields.Boolean("irqLevel", interrupt > 15);
    fields.Boolean("dma", r.U16(kFlags) & kDma);
    // A speed above 0 is written as a decimal number. Otherwise the text from the record itself is
    // used.
    if (bus.speed > 0) {
        char speedText[64];
        std::snprintf(speedText, sizeof speedText, "%d", bus.speed);
        fields.String("hostBusSpeed", speedText);
    } else {
        fields.String("hostBusSpeed", r.Text(kHostBusSpeedText, kHostBusSpeedWidth));
    }
    // The comparison is signed: '4' and the characters below it give true, '5' gives false, and a
    // byte of 0x80 or more is negative and so gives true as well.
    fields.Boolean("eata", static_cast<int8_t>(r.U8(kProductFifth)) <= '4');
}

void SetMemory(FieldSetter& fields, const ByteView r, const MemoryBanks& banks) {
    using namespace controller;
    static constexpr const char* kBankFields[kMemoryBanks] = {"memBank0", "memBank1", "memBank2", "memBank3"};
    fields.Int("memSize", static_cast<jint>(r.U32(kMemorySize)));
    fields.Short("moduleList", static_cast<jshort>(r.U16(kModuleList)));
    // Only the low 16 bits of a bank value go to Java; HasEccMemory below gets the values whole.
    for (unsigned i = 0; i < kMemoryBanks; ++i) fields.Int(kBankFields[i], static_cast<jint>(banks[i] & 0xFFFF));
    fields.Short("maxComponents", static_cast<jshort>(r.U16(kMaxComponents)));
    fields.Short("freeRaidEntries", static_cast<jshort>(r.U16(kFreeRaidEntries)));
    // Set only when true; otherwise the field keeps what the constructor gave it.
    if (HasEccMemory(banks)) fields.Boolean("ECC_memory", true);
}

// r is the record of the controller and d the descriptor of channel c in it. All BusInfo objects
// of one controller carry the same hbaTag and addrHbaNum; addrBusNum, counted from 0, tells them
// apart.
void SetBusFields(FieldSetter& fields, const ByteView r, EngineTag tag, unsigned c, const ByteView d) {
    const uint16_t flags = d.U16(channel::kFlags);
    fields.Int("hbaTag", static_cast<jint>(tag));
    fields.Short("addrHbaNum", r.U8(controller::kNumber));
    fields.Byte("addrBusNum", static_cast<jbyte>(c));
    fields.Boolean("isATA", flags & channel::kAta);
    fields.Byte("addrId", static_cast<jbyte>(d.U8(channel::kOwnId)));
    fields.Boolean("isWideScsi", flags & channel::kWide);
    fields.Boolean("isDifferentialScsi", flags & channel::kDifferential);
    fields.Boolean("isFibreChannel", flags & channel::kFibre);
    fields.Int("speed", d.U8(channel::kSpeed));
    fields.Boolean("commandQueueingEnabled", flags & channel::kCommandQueueing);
    fields.Boolean("externalCableAttached", flags & channel::kExternalCable);
    fields.Boolean("autoTerminationSupported", flags & channel::kAutoTermination);
}

// One BusInfo for each described channel; channels past the fourth stay null.
bool FillBuses(JNIEnv* env, jobject self, const InfoClass& busClass, jobjectArray buses, const ByteView r,
               EngineTag tag, uint8_t channelCount) {
    // Two limits: channelCount is the length of the array, kDescribedChannels the number of
    // descriptors the record has. Going past the first would raise a Java exception, going past
    // the second would read bytes that are no descriptor.
    for (unsigned c = 0; c < channelCount && c < controller::kDescribedChannels; ++c) {
        const ScopedLocalRef<jobject> bus = busClass.New(env);
        if (!bus) return false;
        const ByteView d = ChannelDescriptor(r, c);
        Trace(env, self,
              (d.U16(channel::kFlags) & channel::kAta) ? "JNI.nGetHbaInfo(): found UDMA channel."
                                                       : "JNI.nGetHbaInfo(): found SCSI channel.");
        FieldSetter fields(env, busClass.get(), bus.get());
        SetBusFields(fields, r, tag, c, d);
        // The array now refers to the object, so it lives on when the local reference is released
        // at the end of this pass.
        env->SetObjectArrayElement(buses, static_cast<jsize>(c), bus.get());
    }
    return true;
}

void SetTemperature(FieldSetter& fields, EngineTag tag) {
    // A controller that gives no temperature is not an error: the field is left alone and
    // nGetHbaInfo goes on.
    if (SendPlain(MSG_GET_HBA_TEMPERATURE, tag) != 0) return;
    std::array<uint8_t, kTemperatureRecordSize> record{};
    eng.Extract(record.data(), kTemperatureRecordSize);
    fields.Long("currTemperature", ByteView(record).U32(0));
}

void SetBatteryFields(FieldSetter& fields, const ByteView record) {
    using namespace battery;
    // The table in battery::kFields drives this loop: another field of a known kind needs just an
    // entry there, a new kind also a case here. U32 values go into a Java long because an int
    // would turn 0x80000000 and above negative.
    for (const Field& field : kFields) {
        switch (field.kind) {
            case FieldKind::U32: fields.Long(field.name, record.U32(field.offset)); break;
            case FieldKind::U8: fields.Byte(field.name, static_cast<jbyte>(record.U8(field.offset))); break;
            case FieldKind::Text: fields.String(field.name, record.Text(field.offset, kTextWidth)); break;
        }
    }
}

// A new BatteryInfo in the caller's batteryInfo field when the engine gives a battery record; the
// field keeps what it had when it does not. False when the object cannot be made or stored.
bool StoreBattery(JNIEnv* env, jobject self, const ControllerClasses& classes, EngineTag tag) {
    // No battery record counts as success, so nGetHbaInfo does not fail for a controller without a
    // battery.
    if (SendPlain(MSG_GET_BATTERY_INFO, tag) != 0) return true;
    const ScopedLocalRef<jobject> battery = classes.battery.New(env);
    if (!battery) return false;
    std::array<uint8_t, battery::kRecordSize> record{};
    eng.Extract(record.data(), battery::kRecordSize);
    FieldSetter fields(env, classes.battery.get(), battery.get());
    SetBatteryFields(fields, ByteView(record));
    return StoreInfo(env, self, classes.proc.get(), "batteryInfo", kBatteryInfoSignature, battery.get());
}

// Serial number and termination state from the settings record, when it can be read.
void SetSettingsFields(FieldSetter& fields, EngineTag tag, uint8_t channelCount) {
    // Without the settings record both fields keep their earlier values, and the caller is not
    // told.
    if (SendPlain(MSG_GET_NV_INFO, tag) != 0) return;
    std::array<uint8_t, settings::kRecordSize> record{};
    eng.Extract(record.data(), settings::kRecordSize);
    const ByteView s(record);
    fields.String("serialNumber", s.Text(settings::kSerialNumber, settings::kSerialNumberWidth));
    fields.Int("terminationState", TerminationState(s, channelCount));
}

}  // namespace

namespace vrx {

bool IsAlarmEnabled(JNIEnv* env, jobject self, EngineTag tag) {
    // When the settings cannot be read the alarm is reported as enabled. The trace text shows the
    // status and the tag.
    const EngineStatus status = SendPlain(MSG_GET_NV_INFO, tag);
    if (status != 0) {
        TraceFormat(env, self, "nIsAlarmEnabled(): MSG_GET_NV_INFO failed...status is: %d, HBA Tag is: %d",
                    static_cast<int>(status), static_cast<int>(tag));
        return true;
    }
    // The bit means disabled, so a clear bit gives true. The byte is read straight from the reply
    // and must be taken before another message is sent.
    return (eng.ReplyInPlace().U8(settings::kAlarm) & settings::kAlarmDisabled) == 0;
}

bool IsAlarmOn(JNIEnv* env, jobject self, EngineTag tag) {
    // The status update comes first, so that the state flags are read from a record requested
    // after it. If either message fails the alarm is reported as off, the opposite default to
    // IsAlarmEnabled.
    if (SendPlain(MSG_UPDATE_STATUS, tag) != 0) {
        Trace(env, self, "JNI.isAlarmOn(): MSG_UPDATE_STATUS failed");
        return false;
    }
    // The to-engine buffer is still empty.
    if (eng.Send(MSG_GET_INFO, tag) != 0) {
        Trace(env, self, "JNI.isAlarmOn(): MSG_GET_INFO failed");
        return false;
    }
    return eng.ReplyInPlace().U8(controller::kStateFlags) & controller::kAlarmSounding;
}

}  // namespace vrx

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetHbaInfo(JNIEnv* env, jobject self,
                                                                                          jint tag) noexcept {
    const NativeCallLock lock;
    const auto hbaTag = static_cast<EngineTag>(tag);
    MemoryBanks banks{};
    // Asked before MSG_GET_INFO, because the reply to a later message would replace the record
    // that is read in place below. Whether it worked is kept, since the fallback needs that record
    // and has to wait for it.
    const bool banksGiven = QueryMemoryBanks(hbaTag, banks);
    // A status of 0 is not enough: the reply must also hold a record, or the fields would be
    // filled from something else.
    if (SendPlain(MSG_GET_INFO, hbaTag) != 0 || !eng.HasReplyRecord()) return JNI_FALSE;
    // The record is read in place: every read below happens before the next message.
    const ByteView record = eng.ReplyInPlace();
    if (!banksGiven) banks = FallbackMemoryBanks(record);

    const ControllerClasses classes = FindControllerClasses(env);
    if (!classes) return JNI_FALSE;
    const ScopedLocalRef<jobject> hbaInfo = classes.hba.New(env);
    if (!hbaInfo) return JNI_FALSE;
    FieldSetter hba(env, classes.hba.get(), hbaInfo.get());
    // Copied out of the record because SetSettingsFields still needs it after later messages have
    // replaced the reply.
    const uint8_t channelCount = ChannelCount(record);
    SetIdentity(hba, record, channelCount);
    SetHostInterface(hba, record);
    SetMemory(hba, record, banks);

    // One slot for each channel, all null at first. FillBuses fills those that have a descriptor,
    // so the Java side has to expect null elements when the count is higher.
    const ScopedLocalRef<jobjectArray> buses(env, env->NewObjectArray(channelCount, classes.bus.get(), nullptr));
    if (!buses || !FillBuses(env, self, classes.bus, buses.get(), record, hbaTag, channelCount)) return JNI_FALSE;

    // From here on new messages are sent and replace the reply, so record must not be read any
    // more. Anything further taken from it belongs above this line.
    hba.Boolean("alarmEnabled", IsAlarmEnabled(env, self, hbaTag));
    hba.Boolean("alarmOn", IsAlarmOn(env, self, hbaTag));
    SetTemperature(hba, hbaTag);
    // The stores into the calling object begin here and are not undone: if a later one fails,
    // batteryInfo may already be new while hbaInfo or busInfo is still the old one. Only JNI_TRUE
    // means that hbaInfo and busInfo were both stored.
    if (!StoreBattery(env, self, classes, hbaTag)) return JNI_FALSE;
    if (!StoreInfo(env, self, classes.proc.get(), "hbaInfo", kHbaInfoSignature, hbaInfo.get())) return JNI_FALSE;
    // hbaInfo is already stored, but hba still writes to that same Java object, so the serial
    // number and termination state appear in it too.
    SetSettingsFields(hba, hbaTag, channelCount);
    return StoreInfo(env, self, classes.proc.get(), "busInfo", kBusInfoArraySignature, buses.get()) ? JNI_TRUE
                                                                                                    : JNI_FALSE;
}
