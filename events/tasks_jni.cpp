// Starting and stopping the background tasks of an array: verify, rebuild (or build), abort.
#include <array>

#include "byte_view.h"
#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "engine_connection.h"
#include "engine_status.h"
#include "native_call_lock.h"
#include "plain_message.h"

using namespace vrx;

namespace {

EngineTag Array(jint tag) { return static_cast<EngineTag>(tag); }

// A new redundant array that was never built reports flags 20h, main status 4, sub status 5: it
// gets a build; any other array a rebuild.
uint32_t RebuildMessageFor(const std::array<uint8_t, 4>& statusBytes) {
    const ByteView status(statusBytes);
    const bool unbuilt = (status.U8(1) & 0x20) != 0 && status.U8(2) == 4 && status.U8(3) == 5;
    return unbuilt ? MSG_RAID_BUILD : MSG_RAID_REBUILD;
}

}  // namespace

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nVerify(JNIEnv*, jobject, jint tag,
                                                                                  jboolean ex) noexcept {
    const NativeCallLock lock;
    return StatusResult(SendPlain(ex != JNI_FALSE ? MSG_RAID_VERIFY_EX : MSG_RAID_VERIFY, Array(tag)));
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nRaidRebuild(JNIEnv*, jobject,
                                                                                       jint tag) noexcept {
    const NativeCallLock lock;
    std::array<uint8_t, 4> statusBytes{};  // a short reply compares against zeros
    const EngineStatus status = SendPlain(MSG_UPDATE_STATUS, Array(tag));
    if (status != 0) return StatusResult(status);
    eng.Extract(statusBytes.data(), static_cast<uint32_t>(statusBytes.size()));
    return StatusResult(SendPlain(RebuildMessageFor(statusBytes), Array(tag)));
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nAbortTask(JNIEnv*, jobject,
                                                                                         jint tag) noexcept {
    const NativeCallLock lock;
    return SendPlain(MSG_ABORT_TASK, Array(tag)) == 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nTerminateRaidVerify(JNIEnv*, jobject,
                                                                                               jint tag) noexcept {
    const NativeCallLock lock;
    return StatusResult(SendPlain(MSG_ABORT_TASK, Array(tag)));
}
