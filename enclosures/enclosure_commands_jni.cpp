// Enclosure commands: the SES slot identification (SEND DIAGNOSTIC of the enclosure status page as
// control page) and the five SAF-TE commands (WRITE BUFFER with a SAF-TE command block).
#include <algorithm>
#include <array>

#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "engine_status.h"
#include "native_call_lock.h"
#include "pass_through.h"
#include "ses_info.h"

using namespace vrx;

namespace {

constexpr uint8_t kPerformSlotOperation = 0x12, kSetFanSpeed = 0x13, kActivatePowerSupply = 0x14,
                  kSendGlobalFlags = 0x15;
constexpr uint8_t kSlotIdentify = 0x04, kSlotInsertReady = 0x01, kSlotRemoveReady = 0x02;
// The slot, supply and fan commands announce 64 parameter bytes and send 63; the flags command 16.
constexpr uint8_t kItemAnnounced = 64;
constexpr uint32_t kItemSent = 63;
constexpr uint8_t kFlagsLength = 16;

constexpr uint8_t kSelect = 0x80, kRequestIdentify = 0x02;

// A SAF-TE command: WRITE BUFFER, mode data, buffer 0, with the command code and its two argument
// bytes at the head of a parameter block whose other bytes are zero.
EngineStatus SendSafteCommand(jint tag, uint8_t announced, uint32_t sent, uint8_t command, jint first, jint second) {
    std::array<uint8_t, kItemSent> parameters{};
    parameters[0] = command;
    parameters[1] = static_cast<uint8_t>(first);
    parameters[2] = static_cast<uint8_t>(second);
    return SendPassThru(static_cast<EngineTag>(tag),
                        {scsi::kWriteBuffer, scsi::kBufferModeData, 0, 0, 0, 0, 0, 0, announced},
                        ByteView(parameters.data(), sent));
}

EngineStatus SendItemCommand(jint tag, uint8_t command, jint item, jint value) {
    return SendSafteCommand(tag, kItemAnnounced, kItemSent, command, item, value);
}

}  // namespace

JNIEXPORT void JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSESIdentifySlot(JNIEnv*, jobject, jint tag,
                                                                                           jint slot, jint) noexcept {
    const NativeCallLock lock;
    SesInfo ses;
    const auto engineTag = static_cast<EngineTag>(tag);
    if (ses.Load(engineTag) != 0) return;
    bool inRange = false;
    const uint16_t element = ses.enclosureStatus.Element(0, static_cast<uint8_t>(slot), &inRange);
    const std::span<uint8_t> page = ses.enclosureStatus.MutableBytes();
    // The element must lie in the page as fetched to be changed.
    if (!inRange || element + 4u > page.size()) return;
    page[element] = kSelect;
    page[element + 2] |= kRequestIdentify;
    // A page shorter than its configuration implies is sent as it is, never past its bytes.
    const uint32_t length = std::min({static_cast<uint32_t>(ses.enclosureStatus.ExpectedLength()),
                                      static_cast<uint32_t>(page.size()), kPassThruDataRoom});
    CommandBlock command{scsi::kSendDiagnostic};
    PutBe16(command, 3, static_cast<uint16_t>(length));
    SendPassThru(engineTag, command, ByteView(page.data(), length));
}

JNIEXPORT void JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSAFTEIdentifySlot(JNIEnv*, jobject, jint tag,
                                                                                             jint slot,
                                                                                             jboolean on) noexcept {
    const NativeCallLock lock;
    SendItemCommand(tag, kPerformSlotOperation, slot, on ? kSlotIdentify : 0);
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSAFTEChangeSlotStatus(JNIEnv*, jobject,
                                                                                                 jint tag, jint slot,
                                                                                                 jboolean on) noexcept {
    const NativeCallLock lock;
    const EngineStatus status =
        SendItemCommand(tag, kPerformSlotOperation, slot, on ? kSlotInsertReady : kSlotRemoveReady);
    return status == 0 ? 1 : static_cast<jint>(status);
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nActivatePowerSupply(JNIEnv*, jobject,
                                                                                               jint tag, jint supply,
                                                                                               jint state) noexcept {
    const NativeCallLock lock;
    return StatusResult(SendItemCommand(tag, kActivatePowerSupply, supply, state));
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSetSafteFanSpeed(JNIEnv*, jobject, jint tag,
                                                                                            jint fan,
                                                                                            jint speed) noexcept {
    const NativeCallLock lock;
    return StatusResult(SendItemCommand(tag, kSetFanSpeed, fan, speed));
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSetSafteAlarmState(JNIEnv*, jobject,
                                                                                              jint tag, jint) noexcept {
    const NativeCallLock lock;
    return StatusResult(SendSafteCommand(tag, kFlagsLength, kFlagsLength, kSendGlobalFlags, 0, 0));
}
