// The SES page model over arbitrary pages: the four fetches and every accessor the enclosure
// methods use, for every header and element number a page may name. The model reports corrupt
// pages on stderr: run it with -close_fd_mask=2 (libFuzzer and the sanitizers keep their output).
#include <ctime>

#include "scripted_replies.h"
#include "ses_info.h"

// Each page fetch waits for the processor; the scripted one answers at once, so the fuzzer takes
// the C library's sleep for itself.
extern "C" int nanosleep(const timespec*, timespec*) { return 0; }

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
    for (unsigned t = 0; t <= info.config.NumTypes(); ++t) {
        const auto type = static_cast<uint8_t>(t);
        (void)info.config.ElementType(type);
        (void)info.enclosureStatus.OverallElement(type);
        (void)info.arrayStatus.OverallElement(type);
        for (unsigned e = 0; e <= info.config.NumPossible(type); ++e) {
            const auto element = static_cast<uint8_t>(e);
            (void)info.enclosureStatus.StatusCode(type, element);
            (void)info.enclosureStatus.SlotAddress(type, element);
            (void)info.enclosureStatus.Temperature(type, element);
            (void)info.arrayStatus.Element(type, element);
        }
    }
    return 0;
}
