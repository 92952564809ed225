// The operations on one device: status refresh, format and its progress, forced states, eject,
// ready test, S.M.A.R.T. control data, usable capacity and the write cache switch.
#include <array>

#include "caching_page.h"
#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "device_record.h"
#include "device_values.h"
#include "engine_status.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "pass_through.h"
#include "plain_message.h"
#include "trace.h"

using namespace vrx;

namespace {

// State byte for SetDeviceState: nOptimizeDrive sends this one and nFailDrive sends kStateFailed;
// otherwise the two calls are the same.
constexpr uint8_t kStateOptimal = 0;
constexpr uint8_t kStateFailed = 3;
constexpr uint16_t kFormatBlockSize = 512;
constexpr jlong kFormatComplete = 100;
// Also the answer when the reply is too short to judge, so it means "not known to be finished"
// rather than "still running".
constexpr jlong kFormatPending = -1;
// Returned before anything is sent to the device. A Java exception is pending in the null case and
// when the array is too short, so the caller then sees the exception and not this number.
constexpr jint kSettingsUnreadable = 2;
// A leading 1 followed by the first seven bytes of the mode data; the caller's array needs room
// for all eight.
constexpr size_t kSmartValues = 8;
// The whole set is read from the Java array, though only element 1 affects the page that is
// written.
constexpr size_t kCacheSettings = 5;
// MODE SENSE(6) of the informational exceptions control page (1Ch), changeable values (page control
// 01b), 255 bytes.
constexpr CommandBlock kSmartControlSense{scsi::kModeSense6, 0x00, 0x40 | 0x1C, 0x00, 0xFF};

// The payload is the single state byte, inserted after Reset so that nothing from an earlier
// request goes with it. The caller must already hold the NativeCallLock, because the request is
// built in the shared eng.
EngineStatus SetDeviceState(jint tag, uint8_t state) {
    eng.Reset();
    eng.Insert8(state);
    return eng.Send(MSG_SET_DEVICE_STATE, static_cast<EngineTag>(tag));
}

}  // namespace

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nBlinkDrive(JNIEnv*, jobject, jint tag,
                                                                                          jint) noexcept {
    const NativeCallLock lock;
    return SendPlain(MSG_UPDATE_STATUS, static_cast<EngineTag>(tag)) == 0;
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nFormatDrive(JNIEnv*, jobject, jint tag,
                                                                                       jint) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    // The block size is the whole payload, sent as 16 bits. The result tells only how the engine
    // answered this message; whether the format has finished is asked separately through
    // nFormatProgress.
    eng.Insert16(kFormatBlockSize);
    return StatusResult(eng.Send(MSG_FORMAT_DEVICE, static_cast<EngineTag>(tag)));
}

// Gives no percentage: the result is either 100 or -1, so a progress display can show only "done"
// or "not done".
JNIEXPORT jlong JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nFormatProgress(JNIEnv* env, jobject self,
                                                                                           jint tag) noexcept {
    // Taken before eng is touched and held until return, so that sending, reading the reply length
    // and extracting the reply stay together as one exchange.
    const NativeCallLock lock;
    // REQUEST SENSE: while the format runs the drive reports a sense key (not ready).
    const EngineStatus status = SendPassThru(tag, kDataIn, 255, {scsi::kRequestSense, 0x00, 0x00, 0x00, 0xFF});
    // A failure is only traced here; the result still comes from the length and sense key checks
    // below.
    if (status != 0) TraceFormat(env, self, "JNI.nFormatProgress(): Get Progress of format failed, error %.4x", status);
    std::array<uint8_t, 255> sense{};
    // The length is needed because the buffer starts as zeros: without it, an empty reply would
    // leave byte 2 at 0 and pass for a finished format.
    const uint32_t received = eng.ReplyLength();
    eng.Extract(sense.data(), sense.size());
    // Byte 2 holds the sense key in its low four bits, but the whole byte must be 0. With 18 bytes
    // received, 0x02 there gives -1 and 0x00 gives 100; with 2 bytes received the result is -1
    // whatever they hold.
    return received >= 3 && sense[2] == 0 ? kFormatComplete : kFormatPending;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nOptimizeDrive(JNIEnv*, jobject, jint tag,
                                                                                             jint) noexcept {
    const NativeCallLock lock;
    return SetDeviceState(tag, kStateOptimal) == 0;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nFailDrive(JNIEnv*, jobject, jint tag,
                                                                                         jint) noexcept {
    const NativeCallLock lock;
    return SetDeviceState(tag, kStateFailed) == 0;
}

// With the immediate bit set the drive may answer before the mechanism has moved, so true means
// the command was accepted, not that the medium is already out.
JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nEjectMedia(JNIEnv*, jobject, jint tag,
                                                                                          jint) noexcept {
    const NativeCallLock lock;
    // START STOP UNIT, immediate, load/eject set and start clear.
    return SendPassThru(tag, kDataOut, 0, {scsi::kStartStopUnit, 0x01, 0x00, 0x00, 0x02}) == 0;
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nTestUnitReady(JNIEnv*, jobject,
                                                                                         jint tag) noexcept {
    const NativeCallLock lock;
    // The raw engine status goes back, not one passed through StatusResult: 0 means ready, and any
    // other value is the status itself.
    return static_cast<jint>(SendPassThru(tag, kNoData, 0, {scsi::kTestUnitReady}));
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nDeviceSmartInfo(
    JNIEnv* env, jobject, jint tag, jlongArray result) noexcept {
    const NativeCallLock lock;
    // Checked first because the JNI array functions must not be given a null array. Java sees the
    // pending exception, not the returned value.
    if (result == nullptr) {
        ThrowNullArgument(env, "result");
        return JNI_FALSE;
    }
    // MODE SENSE(6), changeable values of the informational exceptions control page.
    if (SendPassThru(tag, kDataIn, 255, kSmartControlSense) != 0) return JNI_FALSE;
    std::array<uint8_t, 255> data{};
    eng.Extract(data.data(), data.size());
    // The initializer sets only element 0 to 1; the rest start at 0 and are filled by the loop.
    std::array<jlong, kSmartValues> values{1};
    // Shifted by one to keep the leading 1: data[0] goes to values[1] and data[6] to values[7].
    // The bytes are unsigned, so 0xFF arrives as 255. MODE SENSE(6) data opens with a 4-byte
    // header, which therefore fills values[1] to values[4].
    for (size_t i = 1; i < values.size(); ++i) values[i] = data[i - 1];
    return WriteElements<jlong>(env, result, 0, values) ? JNI_TRUE : JNI_FALSE;
}

// A result of 0 is ambiguous: it stands for a failed refresh, a failed record fetch, or a space of
// fewer than 2048 blocks.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetDevCapacity(JNIEnv* env, jobject self,
                                                                                          jint tag) noexcept {
    const NativeCallLock lock;
    // Refreshed before the record is fetched, so that the record is read after the engine has
    // updated the device.
    if (SendPlain(MSG_UPDATE_STATUS, static_cast<EngineTag>(tag)) != 0) return 0;
    DeviceRecord record;
    if (!GetDeviceRecord(static_cast<EngineTag>(tag), record)) return 0;
    // The space the host can use ends at offset 90's block, not at the device's last block.
    const ByteView r = record.view();
    // For example, last block 4194303 with 512-byte blocks gives (4194304 >> 11) * 1 = 2048; the
    // same count of 4096-byte blocks gives 2048 * 8 = 16384.
    const int32_t capacity = CapacityMegabytes(r.U32(device::kHostLastBlock), r.U32(device::kBlockSize));
    TraceFormat(env, self, "Device capacity: %d", capacity);
    return capacity;
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSetCacheSettings(
    JNIEnv* env, jobject self, jint tag, jlongArray settings) noexcept {
    const NativeCallLock lock;
    if (settings == nullptr) {
        ThrowNullArgument(env, "settings");
        return kSettingsUnreadable;
    }
    // A short array makes the region copy throw.
    std::array<jlong, kCacheSettings> values{};
    if (!ReadElements<jlong>(env, settings, 0, values)) return kSettingsUnreadable;

    // The whole caching page is written: every parameter but the write cache bit is zero.
    CachingParameters parameters{};
    // Only the exact value 1 turns the write cache on; 0, 2 or -1 leave the bit clear and so turn
    // it off.
    if (values[1] == 1) parameters[0] = kWriteCacheEnabled;
    const EngineStatus status = WriteCachingPage(static_cast<EngineTag>(tag), parameters);
    if (status != 0) TraceFormat(env, self, "JNI.nSetCacheSettings(): CACHING_PAGE setting failed, error %.4x", status);
    return StatusResult(status);
}
