// The SES page model over arbitrary pages: the four fetches and every accessor the enclosure
// methods use, for the header and element numbers a page may name. Past the bytes of a page every
// header or element reads as 0 and takes the same path, so the walk takes the headers the
// configuration page can hold and the elements up to the first past the enclosure status page,
// then in each case the first number out of range.
//
// The model runs quiet: no diagnostic line for a failed check and no wait between the two requests
// of a fetch. VRX_FUZZ_ALOUD=1 makes it print and wait as the bridge does, to read what one input
// trips.
#include <cstdlib>

#include "scripted_replies.h"
#include "ses_info.h"

namespace {

constexpr size_t kHeaderSize = 4;

void ReadElement(const vrx::SesInfo& info, uint8_t t, uint8_t e) {
    (void)info.enclosureStatus.StatusCode(t, e);
    (void)info.enclosureStatus.SlotAddress(t, e);
    (void)info.enclosureStatus.Temperature(t, e);
    (void)info.arrayStatus.Element(t, e);
}

bool PastTheStatusPage(const vrx::SesInfo& info, uint8_t t, uint8_t e) {
    return info.enclosureStatus.Element(t, e) >= info.enclosureStatus.bytes().size();
}

void ReadHeader(const vrx::SesInfo& info, uint8_t t) {
    (void)info.config.ElementType(t);
    (void)info.enclosureStatus.OverallElement(t);
    (void)info.arrayStatus.OverallElement(t);
    const uint8_t possible = info.config.NumPossible(t);
    for (uint8_t e = 0; e < possible; ++e) {
        ReadElement(info, t, e);
        if (PastTheStatusPage(info, t, e)) break;
    }
    ReadElement(info, t, possible);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vrx::SetSesQuiet(std::getenv("VRX_FUZZ_ALOUD") == nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vrx::fuzz::AnswerFrom(data, size);
    vrx::SesInfo info;
    if (info.Load(264) != 0) return 0;
    char text[32];
    info.config.VendorId(text, sizeof text);
    info.config.ProductId(text, sizeof text);
    info.config.RevisionLevel(text, sizeof text);
    (void)info.config.LogicalId();
    (void)info.threshold.Generation();
    const unsigned types = info.config.NumTypes();
    const size_t fitting = info.config.bytes().size() / kHeaderSize;
    for (unsigned t = 0; t < types && t <= fitting; ++t) ReadHeader(info, static_cast<uint8_t>(t));
    ReadHeader(info, static_cast<uint8_t>(types));
    return 0;
}
