// nGetDevInfo: everything the Java application shows about one device, in a new DevInfo object.
#include <array>

#include "caching_page.h"
#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "device_record.h"
#include "device_status_jni.h"
#include "device_values.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "pass_through.h"
#include "trace.h"

using namespace vrx;

namespace {

// INQUIRY byte 7 bits, kept masked: the Java fields receive 16, 8 and 2, not 1.
struct InquiryCapabilities {
    uint8_t sync = 0, linked = 0, cmdQue = 0;
};

struct CacheState {
    bool attributesSupported = false, readCache = false, writeCache = false;
};

using ModeData = std::array<uint8_t, 64>;

constexpr uint8_t kRigidDiskGeometryPage = 0x04;
// Both ask for the 64 bytes of ModeData; MODE SENSE(6) for the page's current values.
constexpr CommandBlock kInquiry{scsi::kInquiry, 0x00, 0x00, 0x00, 0x40};
constexpr CommandBlock kGeometrySense{scsi::kModeSense6, 0x00, kRigidDiskGeometryPage, 0x00, 0x40};

// True when a step's message succeeded; otherwise its trace names the step and the status.
bool StepSucceeded(JNIEnv* env, jobject self, EngineStatus status, const char* step) {
    if (status == 0) return true;
    TraceFormat(env, self, "JNI.nGetDevInfo(): %s failed, error %.4x", step, status);
    return false;
}

// A SCSI command that returns up to 64 bytes, read into `data` when it succeeds.
bool ReadFromDevice(JNIEnv* env, jobject self, EngineTag tag, const CommandBlock& commandBlock, const char* step,
                    ModeData& data) {
    if (!StepSucceeded(env, self, SendPassThru(tag, kDataIn, data.size(), commandBlock), step)) return false;
    eng.Extract(data.data(), data.size());
    return true;
}

InquiryCapabilities QueryInquiry(JNIEnv* env, jobject self, EngineTag tag) {
    ModeData data{};
    if (!ReadFromDevice(env, self, tag, kInquiry, "DISK INQUIRY", data)) return {};
    return {static_cast<uint8_t>(data[7] & 0x10), static_cast<uint8_t>(data[7] & 0x08),
            static_cast<uint8_t>(data[7] & 0x02)};
}

// MODE SENSE(6) of the rigid disk geometry page, current values. False when the engine fails.
bool QueryGeometry(JNIEnv* env, jobject self, EngineTag tag, DiskGeometry& geometry) {
    ModeData data{};
    if (!ReadFromDevice(env, self, tag, kGeometrySense, "DISK_GEOMETRY", data)) return false;
    geometry = ParseGeometryPage(ByteView(data));
    return true;
}

CacheState QueryCache(JNIEnv* env, jobject self, EngineTag tag) {
    if (!StepSucceeded(env, self, ReadCachingPage(tag), "CACHING_PAGE")) return {};
    ModeData page{};
    eng.Extract(page.data(), page.size());
    return {true, true, (page[kModePageHeaderSize] & kWriteCacheEnabled) != 0};
}

// Geometry and caching are asked of disks only, and of RAID members only while they are not in
// the state mapped to 4.
bool WantsGeometry(const ByteView r, jint devStatus) {
    const uint16_t raidType = r.U16(device::kRaidType);
    return r.U16(device::kType) == device::kTypeDisk &&
           (raidType == device::kRaidNone || raidType == device::kRaidHotSpare || devStatus != 4);
}

void SetIdentity(FieldSetter& fields, const ByteView r) {
    fields.Int("tag", static_cast<jint>(r.U32(device::kTag)));
    fields.Short("type", static_cast<jshort>(r.U16(device::kType)));
    fields.Int("hbaTag", static_cast<jint>(r.U32(device::kHbaTag)));
    fields.Int("managerTag", static_cast<jint>(r.U32(device::kManagerTag)));
    fields.Int("raidParentTag", static_cast<jint>(r.U32(device::kRaidParentTag)));
    fields.Int("hbaIndex", r.U16(device::kHbaIndex));
    fields.Byte("addrHbaNum", static_cast<jbyte>(r.U8(device::kAddrHba)));
    fields.Byte("addrBusNum", static_cast<jbyte>(r.U8(device::kAddrBus)));
    fields.Byte("addrId", static_cast<jbyte>(r.U8(device::kAddrId)));
    fields.Byte("addrLun", static_cast<jbyte>(r.U8(device::kAddrLun)));
    fields.String("vendorID", r.Text(device::kVendor, device::kVendorWidth));
    fields.String("productID", r.Text(device::kProduct, device::kProductWidth));
    fields.String("fwRevision", r.Text(device::kFirmware, device::kFirmwareWidth));
    fields.String("name", r.Text(device::kName, device::kNameWidth));
}

void SetMedium(FieldSetter& fields, const ByteView r, const InquiryCapabilities& inquiry, const DiskGeometry& geometry,
               const CacheState& cache) {
    const uint32_t blockSize = r.U32(device::kBlockSize);
    fields.Int("capacity", CapacityMegabytes(r.U32(device::kLastBlock), blockSize));
    fields.Int("blockSize", static_cast<jint>(blockSize & 0xFFFF));
    fields.Int("xferSpeed", r.U16(device::kXferSpeed));
    fields.Int("syncXfer", inquiry.sync);
    fields.Int("linkedCmd", inquiry.linked);
    fields.Int("cmdQue", inquiry.cmdQue);
    fields.Int("numOfHeads", static_cast<jint>(geometry.heads));
    fields.Int("numOfCylinders", static_cast<jint>(geometry.cylinders));
    fields.Int("rotationRate", static_cast<jint>(geometry.rotationRate));
    fields.Boolean("readCache", cache.readCache);
    fields.Boolean("writeCache", cache.writeCache);
}

void SetBusAndRaid(FieldSetter& fields, const ByteView r, const CacheState& cache) {
    const uint16_t capabilities = r.U16(device::kCapabilities);
    fields.Int("busSpeed", r.U16(device::kBusSpeed));
    fields.Int("busWidth", (r.U32(device::kBusFlags) & 1) ? 16 : 8);
    fields.Boolean("isSafte", capabilities & device::kSafteProcessor);
    fields.Boolean("isSes",
                   r.U16(device::kType) == device::kTypeEnclosureServices || (capabilities & device::kSesProcessor));
    fields.Int("raidType", r.U16(device::kRaidType));
    fields.Int("stripeSize", static_cast<jint>(r.U32(device::kStripeSize) >> 1));
    fields.Boolean("isProtected", r.U16(device::kAttributes) & device::kProtected);
    fields.Boolean("attributesSupported", cache.attributesSupported);
    fields.Int("smartDrive", (capabilities & device::kSmartCapable) ? 1 : 0);
    // The alternative end of the host space, when given, wins over the usual one.
    const uint32_t alternativeEnd = r.U32(device::kAltHostLastBlock);
    const uint32_t hostEnd = alternativeEnd != 0 ? alternativeEnd : r.U32(device::kHostLastBlock);
    fields.Int("reservedSpaceAtEnd", static_cast<jint>(r.U32(device::kLastBlock) - hostEnd));
    fields.Boolean("osPartExists", r.U32(device::kPartition) != 0);
}

// The first parameter byte of the caching page, set only when the page could be read.
void SetCacheFlags(FieldSetter& fields, EngineTag tag) {
    if (ReadCachingPage(tag) != 0) return;
    CachingParameters parameters{};
    eng.Skip(kModePageHeaderSize);
    eng.Extract(parameters.data(), parameters.size());
    fields.Byte("cacheFlags", static_cast<jbyte>(parameters[0]));
}

// The RAID parent's type decides the array fields. Without a parent, or when it cannot be read,
// the parent type is FFFFh and the parent record all zero.
void SetParentFields(FieldSetter& fields, const ByteView r) {
    uint16_t parentType = device::kRaidNone;
    DeviceRecord parent;
    const bool hasParent = r.U16(device::kAttributes) & device::kHasRaidParent;
    if (hasParent) {
        if (GetDeviceRecord(r.U32(device::kRaidParentTag), parent)) parentType = parent.raidType();
        if (parentType != device::kRaidSpecial) {
            fields.Int("numStripes", static_cast<jint>(r.U32(device::kNumStripes)));
            fields.Boolean("isHotSpare", parentType == device::kRaidHotSpare);
        }
    }
    const uint16_t parentRecordType = parent.raidType();
    fields.Boolean("allowFailure", parentRecordType != device::kRaidNone && parentRecordType != 0 &&
                                       parentType != device::kRaidSpecial);
    fields.Boolean("isArray", parentType != device::kRaidHotSpare && parentType != device::kRaidSpecial &&
                                  parentType != device::kRaidNone);
    fields.Boolean("isOptimal", r.U8(device::kMainStatus) == 0);
}

}  // namespace

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetDevInfo(JNIEnv* env, jobject self,
                                                                                          jint tag) noexcept {
    const NativeCallLock lock;
    DeviceRecord record;
    if (!GetDeviceRecord(static_cast<EngineTag>(tag), record)) return JNI_FALSE;
    const ByteView r = record.view();
    const InquiryCapabilities inquiry = QueryInquiry(env, self, tag);

    const NewInfo devInfo = MakeInfoObject(env, kDevInfoClass);
    if (!devInfo) return JNI_FALSE;

    MapDeviceStatus(env, devInfo.object.get(), record);
    FieldSetter fields(env, devInfo.infoClass.get(), devInfo.object.get());
    const jint devStatus = fields.GetInt("devStatus");

    DiskGeometry geometry;
    CacheState cache;
    if (WantsGeometry(r, devStatus)) {
        const bool geometryRead = QueryGeometry(env, self, tag, geometry);
        // The caching page is asked for only when the geometry page could be read.
        if (geometryRead) cache = QueryCache(env, self, tag);
    }
    // DevInfo's fields are set in the contract's order: the status fields above, then these five
    // steps, each going on where the one before stopped. Keep the order inside each setter and
    // the order of the setters.
    SetIdentity(fields, r);
    SetMedium(fields, r, inquiry, geometry, cache);
    SetBusAndRaid(fields, r, cache);
    SetCacheFlags(fields, tag);
    SetParentFields(fields, r);

    return StoreInfo(env, self, devInfo.procClass.get(), "devInfo", kDevInfoSignature, devInfo.object.get());
}
