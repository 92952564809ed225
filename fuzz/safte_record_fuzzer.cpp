// The SAF-TE status query over arbitrary INQUIRY data and READ BUFFER answers, then every value of
// the record the enclosure methods read.
#include "safte_status.h"
#include "scripted_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vrx::fuzz::AnswerFrom(data, size);
    static vrx::SafteStatus status;
    static vrx::SafteInquiry inquiry;
    if (!vrx::SafteQuery(status, inquiry, 265)) return 0;
    (void)status.PowerOnTime();
    (void)status.PowerCycles();
    for (size_t slot = 0; slot < status.Count(vrx::safte::kSlotCount); ++slot) (void)status.SlotState(slot);
    return 0;
}
