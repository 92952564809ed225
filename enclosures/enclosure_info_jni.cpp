// nGetEncInfo: what an enclosure holds and in what state its parts are, read from its SES pages or
// its SAF-TE buffers into a new EncInfo stored in the caller's encInfo field.
#include <array>
#include <cstring>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "device_record.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "safte_status.h"
#include "ses_info.h"
#include "trace.h"

using namespace vrx;

namespace {

constexpr uint8_t kNotInstalled = 5;

constexpr const char* kSlotArraysFailed = "JNI.nGetEncInfo(): Unable to allocate list for enclosure slot stuff.";
constexpr const char* kSupplyArraysFailed =
    "JNI.nGetEncInfo(): Unable to allocate list for enclosure powersupply status.";
constexpr const char* kFanArraysFailed = "JNI.nGetEncInfo(): Unable to allocate list for enclosure fan status.";
constexpr const char* kTemperatureArraysFailed =
    "JNI.nGetEncInfo(): Unable to allocate list for enclosure temperature.";

// ---- Java arrays

// A Java array of `n` elements of type T; empty (the OutOfMemoryError described and cleared) when it
// cannot be made.
template <typename T>
ScopedLocalRef<PrimitiveArray<T>> MakeArray(JNIEnv* env, jsize n) {
    auto array = NewPrimitiveArray<T>(env, n);
    if (!array) DescribeAndClearException(env);
    return array;
}

// Every array is filled one element at a time. `value` into element `index`; false (the exception
// described and cleared) when it cannot be copied.
template <typename T>
bool SetElement(JNIEnv* env, PrimitiveArray<T> array, jsize index, T value) {
    if (WriteElement(env, array, index, value)) return true;
    DescribeAndClearException(env);
    return false;
}

// ---- SAF-TE branch

// The three identification texts of the enclosure's device record.
bool SetRecordTexts(FieldSetter& fields, EngineTag tag) {
    DeviceRecord record;
    if (!GetDeviceRecord(tag, record)) return false;
    const ByteView r = record.view();
    fields.String("vendorID", r.Text(device::kVendor, device::kVendorWidth));
    fields.String("productID", r.Text(device::kProduct, device::kProductWidth));
    fields.String("fwRevision", r.Text(device::kFirmware, device::kFirmwareWidth));
    return true;
}

// A count field, then the byte array of the first `count` bytes of `values`; false when the array
// cannot be made.
template <size_t N>
bool SetCountedBytes(JNIEnv* env, jobject self, FieldSetter& fields, const char* countField, const char* arrayField,
                     uint8_t count, const std::array<uint8_t, N>& values, const char* failure) {
    fields.Int(countField, count);
    const auto array = MakeArray<jbyte>(env, count);
    bool filled = static_cast<bool>(array);
    for (jsize i = 0; filled && i < count; ++i) filled = SetElement(env, array.get(), i, static_cast<jbyte>(values[i]));
    if (!filled) {
        Trace(env, self, failure);
        return false;
    }
    fields.Object(arrayField, "[B", array.get());
    return true;
}

bool SetSafteSlots(JNIEnv* env, jobject self, FieldSetter& fields, const SafteStatus& status) {
    const uint8_t slots = status.Count(safte::kSlotCount);
    fields.Int("numSlots", slots);
    const auto ids = MakeArray<jbyte>(env, slots);
    const auto states = MakeArray<jint>(env, slots);
    const auto inserts = MakeArray<jshort>(env, slots);
    bool filled = ids && states && inserts;
    // Slot by slot: its state, its insert count, its SCSI ID.
    for (jsize i = 0; filled && i < slots; ++i) {
        filled = SetElement(env, states.get(), i, static_cast<jint>(status.SlotState(static_cast<size_t>(i)))) &&
                 SetElement(env, inserts.get(), i, static_cast<jshort>(status.insertCounts[i])) &&
                 SetElement(env, ids.get(), i, static_cast<jbyte>(status.slotIds[i]));
    }
    if (!filled) {
        Trace(env, self, kSlotArraysFailed);
        return false;
    }
    fields.Object("slotStatus", "[I", states.get());
    fields.Object("slotScsiId", "[B", ids.get());
    fields.Object("slotInserts", "[S", inserts.get());
    return true;
}

// The fields from the query's record and INQUIRY data, in the order the Java side expects them.
bool SetSafteFields(JNIEnv* env, jobject self, FieldSetter& fields, const SafteStatus& s, const SafteInquiry& inquiry) {
    using namespace safte;
    const ByteView inq(inquiry);
    fields.String("encType", inq.Text(kEnclosureType, kEnclosureTypeWidth));
    fields.String("encTypeVersion", inq.Text(kTypeVersion, kTypeVersionWidth));
    fields.Long("enclosureID", static_cast<jlong>(inq.U64(kEnclosureId)));
    if (!SetCountedBytes(env, self, fields, "numFans", "fanStatus", s.Count(kFanCount), s.fans, kFanArraysFailed) ||
        !SetCountedBytes(env, self, fields, "numPwrSupplies", "pwrSupplyStatus", s.Count(kPowerSupplyCount),
                         s.powerSupplies, kSupplyArraysFailed) ||
        !SetCountedBytes(env, self, fields, "numTemps", "temperature", s.Count(kSensorCount), s.temperatures,
                         kTemperatureArraysFailed))
        return false;
    fields.Boolean("isCelsius", (s.Count(kTemperatureFlags) & kCelsius) != 0);
    if (!SetSafteSlots(env, self, fields, s)) return false;
    fields.Byte("doorLockStatus", static_cast<jbyte>(s.doorLock));
    fields.Boolean("doorLockInstalled", s.Count(kDoorLockInstalled) != 0);
    fields.Byte("speakerStatus", static_cast<jbyte>(s.speaker));
    fields.Boolean("speakerInstalled", s.Count(kAlarmInstalled) != 0);
    fields.Long("powerOnTime", static_cast<jlong>(s.PowerOnTime()));
    fields.Long("powerOnCycles", static_cast<jlong>(s.PowerCycles()));
    return true;
}

bool GetSafteInfo(JNIEnv* env, jobject self, const NewInfo& encInfo, EngineTag tag) {
    FieldSetter fields(env, encInfo.infoClass.get(), encInfo.object.get());
    if (!SetRecordTexts(fields, tag)) return false;
    SafteStatus status;
    SafteInquiry inquiry;
    if (!SafteQuery(status, inquiry, tag)) {
        Trace(env, self, "JNI.nGetEncInfo(): SAF-TE query failed.");
    } else if (!SetSafteFields(env, self, fields, status, inquiry)) {
        return false;
    }
    return StoreInfo(env, self, encInfo.procClass.get(), "encInfo", kEncInfoSignature, encInfo.object.get());
}

// ---- SES branch

// A configuration text copied into a cleared 40-byte buffer: it ends at its first zero byte.
template <typename Copy>
void SetSesText(FieldSetter& fields, const char* name, Copy copy) {
    std::array<char, 40> text{};
    copy(text.data(), text.size() - 1);
    fields.String(name, std::string_view(text.data(), strnlen(text.data(), text.size())));
}

void SetSesIdentification(FieldSetter& fields, const SesConfigPage& config) {
    fields.Long("enclosureID", static_cast<jlong>(config.LogicalId()));
    SetSesText(fields, "vendorID", [&](char* out, size_t size) { config.VendorId(out, size); });
    SetSesText(fields, "productID", [&](char* out, size_t size) { config.ProductId(out, size); });
    SetSesText(fields, "fwRevision", [&](char* out, size_t size) { config.RevisionLevel(out, size); });
    fields.String("encType", "SES");
}

// One header's elements as the enclosure methods see them.
struct SesHeader {
    const SesInfo& ses;
    uint8_t t;
    uint8_t n;

    uint8_t Byte(uint8_t e, int i) const {
        return ses.enclosureStatus.bytes().U8(static_cast<uint16_t>(ses.enclosureStatus.Element(t, e) + i));
    }
    uint8_t Status(uint8_t e) const { return ses.enclosureStatus.StatusCode(t, e); }
};

// What one byte array of an element group holds for each element.
enum class SesValue { StatusCode, Byte2, Byte3, Degrees, SlotAddress, ArrayByte1 };

struct SesByteArray {
    const char* field;
    SesValue value;
};

// The Java fields of one element type: its count (set before or after the arrays are made), the
// status codes as an int array (device slots only), then byte arrays, stored in this order.
constexpr size_t kMostByteArrays = 4;
struct SesGroupFields {
    const char* count;
    bool countFirst;
    const char* statusInts;
    std::array<SesByteArray, kMostByteArrays> bytes;
    size_t byteArrays;
    const char* failure;
};

constexpr SesGroupFields kSesSlots{"numSlots",
                                   false,
                                   "slotStatus",
                                   {{{"slotScsiId", SesValue::SlotAddress},
                                     {"slotByte2", SesValue::Byte2},
                                     {"slotByte3", SesValue::Byte3},
                                     {"slotArrayByte1", SesValue::ArrayByte1}}},
                                   4,
                                   kSlotArraysFailed};
constexpr SesGroupFields kSesPowerSupplies{"numPwrSupplies",
                                           true,
                                           nullptr,
                                           {{{"pwrSupplyStatus", SesValue::StatusCode},
                                             {"powerSupplyByte2", SesValue::Byte2},
                                             {"powerSupplyByte3", SesValue::Byte3}}},
                                           3,
                                           kSupplyArraysFailed};
constexpr SesGroupFields kSesFans{"numFans", true,
                                  nullptr,   {{{"fanStatus", SesValue::StatusCode}, {"fanByte3", SesValue::Byte3}}},
                                  2,         kFanArraysFailed};
constexpr SesGroupFields kSesTemperatures{
    "numTemps", false,
    nullptr,    {{{"temperature", SesValue::Degrees}, {"tempByte3", SesValue::Byte3}}},
    2,          kTemperatureArraysFailed};

jbyte ValueOf(const SesHeader& h, SesValue value, uint8_t e) {
    const SesEnclosureStatusPage& status = h.ses.enclosureStatus;
    const SesArrayStatusPage& arrayPage = h.ses.arrayStatus;
    switch (value) {
        case SesValue::StatusCode: return static_cast<jbyte>(h.Status(e));
        case SesValue::Byte2: return static_cast<jbyte>(h.Byte(e, 2));
        case SesValue::Byte3: return static_cast<jbyte>(h.Byte(e, 3));
        case SesValue::Degrees: return static_cast<jbyte>(status.Temperature(h.t, e));
        case SesValue::SlotAddress: return static_cast<jbyte>(status.SlotAddress(h.t, e));
        case SesValue::ArrayByte1:
            // Without an array status page this reads nothing and gives 0.
            return static_cast<jbyte>(arrayPage.bytes().U8(static_cast<uint16_t>(arrayPage.Element(h.t, e) + 1)));
    }
    return 0;
}

// The arrays of one element group, all made before any is filled; a failed one ends the making.
// They live in the local frame of the group's filling.
struct SesGroupArrays {
    static constexpr jint kRoom = 1 + kMostByteArrays;
    jintArray statusInts = nullptr;
    std::array<jbyteArray, kMostByteArrays> bytes{};

    bool Make(JNIEnv* env, const SesGroupFields& group, jsize n) {
        if (group.statusInts != nullptr && (statusInts = MakeArray<jint>(env, n).release()) == nullptr) return false;
        for (size_t i = 0; i < group.byteArrays; ++i) {
            if ((bytes[i] = MakeArray<jbyte>(env, n).release()) == nullptr) return false;
        }
        return true;
    }
};

// Element by element, each array of the group in the group's order.
bool FillGroup(JNIEnv* env, const SesHeader& h, const SesGroupFields& group, const SesGroupArrays& arrays) {
    for (uint8_t e = 0; e < h.n; ++e) {
        if (group.statusInts != nullptr && !SetElement(env, arrays.statusInts, e, static_cast<jint>(h.Status(e))))
            return false;
        for (size_t i = 0; i < group.byteArrays; ++i) {
            if (!SetElement(env, arrays.bytes[i], e, ValueOf(h, group.bytes[i].value, e))) return false;
        }
    }
    return true;
}

void SetSesGroup(JNIEnv* env, jobject self, FieldSetter& fields, const SesHeader& h, const SesGroupFields& group) {
    if (group.countFirst) fields.Int(group.count, h.n);
    const ScopedLocalFrame frame(env, SesGroupArrays::kRoom);
    SesGroupArrays arrays;
    if (!frame || !arrays.Make(env, group, h.n)) {
        DescribeAndClearException(env);  // a frame's failure; a failed array's is cleared already
        Trace(env, self, group.failure);
        return;
    }
    if (!group.countFirst) fields.Int(group.count, h.n);
    if (!FillGroup(env, h, group, arrays)) {
        Trace(env, self, group.failure);
        return;
    }
    if (group.statusInts != nullptr) fields.Object(group.statusInts, "[I", arrays.statusInts);
    for (size_t i = 0; i < group.byteArrays; ++i) fields.Object(group.bytes[i].field, "[B", arrays.bytes[i]);
}

// Door lock and audible alarm: the first element says whether the part is there (the whole byte 0
// compared with "not installed") and its state bits in byte 3.
void SetSesPart(FieldSetter& fields, const SesHeader& h, const char* installed, const char* state, uint8_t stateBits) {
    if (h.n == 0) return;
    fields.Boolean(installed, h.Byte(0, 0) != kNotInstalled);
    fields.Byte(state, (h.Byte(0, 3) & stateBits) != 0 ? 1 : 0);
}

void SetSesElements(JNIEnv* env, jobject self, FieldSetter& fields, const SesInfo& ses) {
    const uint8_t types = ses.config.NumTypes();
    for (unsigned t = 0; t < types; ++t) {
        const SesHeader h{ses, static_cast<uint8_t>(t), ses.config.NumPossible(static_cast<uint8_t>(t))};
        switch (ses.config.ElementType(h.t)) {
            case kSesDeviceElement: SetSesGroup(env, self, fields, h, kSesSlots); break;
            case kSesPowerSupplyElement: SetSesGroup(env, self, fields, h, kSesPowerSupplies); break;
            case kSesCoolingElement: SetSesGroup(env, self, fields, h, kSesFans); break;
            case kSesTemperatureElement: SetSesGroup(env, self, fields, h, kSesTemperatures); break;
            case kSesDoorLockElement: SetSesPart(fields, h, "doorLockInstalled", "doorLockStatus", 0x01); break;
            case kSesAlarmElement: SetSesPart(fields, h, "speakerInstalled", "speakerStatus", 0x0F); break;
            default: break;
        }
    }
}

// The slot addresses of every device element, header by header; false (the exception described
// and cleared) when they cannot be copied.
bool FillDeviceList(JNIEnv* env, jintArray list, const SesInfo& ses) {
    const uint8_t types = ses.config.NumTypes();
    jsize i = 0;
    for (unsigned t = 0; t < types; ++t) {
        const auto header = static_cast<uint8_t>(t);
        if (ses.config.ElementType(header) != kSesDeviceElement) continue;
        const uint8_t n = ses.config.NumPossible(header);
        for (uint8_t e = 0; e < n; ++e) {
            if (!SetElement(env, list, i++, static_cast<jint>(ses.enclosureStatus.SlotAddress(header, e)))) return false;
        }
    }
    return true;
}

// The slot addresses of every device element, header by header, into the caller's list field.
bool StoreDeviceList(JNIEnv* env, jobject self, jclass procClass, const SesInfo& ses) {
    const uint8_t types = ses.config.NumTypes();
    jsize count = 0;
    for (unsigned t = 0; t < types; ++t) {
        const auto header = static_cast<uint8_t>(t);
        if (ses.config.ElementType(header) == kSesDeviceElement) count += ses.config.NumPossible(header);
    }
    const auto list = MakeArray<jint>(env, count);
    if (!list || !FillDeviceList(env, list.get(), ses)) {
        Trace(env, self, "JNI.nGetEncInfo(): Unable to allocate list for enclosure device IDs.");
        return false;
    }
    return StoreInfo(env, self, procClass, "list", "[I", list.get());
}

bool GetSesInfo(JNIEnv* env, jobject self, const NewInfo& encInfo, SesInfo& ses, EngineTag tag) {
    if (ses.Load(tag) != 0) return false;
    FieldSetter fields(env, encInfo.infoClass.get(), encInfo.object.get());
    SetSesIdentification(fields, ses.config);
    SetSesElements(env, self, fields, ses);
    if (!StoreInfo(env, self, encInfo.procClass.get(), "encInfo", kEncInfoSignature, encInfo.object.get()))
        return false;
    return StoreDeviceList(env, self, encInfo.procClass.get(), ses);
}

}  // namespace

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetEncInfo(JNIEnv* env, jobject self,
                                                                                          jint tag,
                                                                                          jboolean isSafte) noexcept {
    const NativeCallLock lock;
    SesInfo ses;
    const NewInfo encInfo = MakeInfoObject(env, kEncInfoClass);
    if (!encInfo.procClass) {
        DescribeAndClearException(env);
        Trace(env, self, "JNI.nGetEncInfo(): Unable to find java class 'com.vrx.demo.enjin.Enjin'.");
        return JNI_FALSE;
    }
    if (!encInfo) return JNI_FALSE;
    const auto engineTag = static_cast<EngineTag>(tag);
    const bool stored =
        isSafte ? GetSafteInfo(env, self, encInfo, engineTag) : GetSesInfo(env, self, encInfo, ses, engineTag);
    return stored ? JNI_TRUE : JNI_FALSE;
}
