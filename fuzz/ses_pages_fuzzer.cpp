// The SES page model over arbitrary pages: the four fetches and every accessor the enclosure
// methods use. Each accessor walks the headers before the one it is asked for, so a walk of every
// header and element a page may name costs the square of their number; the walk takes the ones
// where the paths differ instead: the first few headers and elements, the last the pages hold, and
// the first past them and out of range (past a page's bytes everything reads as 0).
//
// The model runs quiet: no diagnostic line for a failed check and no wait between the two requests
// of a fetch. VRX_FUZZ_ALOUD=1 makes it print and wait as the bridge does, to read what one input
// trips.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "scripted_replies.h"
#include "ses_info.h"

namespace {

constexpr unsigned kFirstWalked = 8;  // headers, and elements of each, walked from the first
constexpr size_t kHeaderSize = 4;

// 0 .. kFirstWalked - 1, the last one in `held` and the first past it, and `end` (the first out of
// range); all below 256.
std::set<unsigned> Numbers(unsigned held, unsigned end) {
    std::set<unsigned> numbers{end};
    for (unsigned n = 0; n < std::min(held, kFirstWalked); ++n) numbers.insert(n);
    for (const unsigned n : {held - 1, held})
        if (held > 0 && n < end) numbers.insert(n);
    return numbers;
}

void ReadElement(const vrx::SesInfo& info, uint8_t t, uint8_t e) {
    (void)info.enclosureStatus.StatusCode(t, e);
    (void)info.enclosureStatus.SlotAddress(t, e);
    (void)info.enclosureStatus.Temperature(t, e);
    (void)info.arrayStatus.Element(t, e);
}

// The elements of header t the enclosure status page holds: those that start inside its bytes.
unsigned ElementsHeld(const vrx::SesInfo& info, uint8_t t, unsigned possible) {
    const size_t size = info.enclosureStatus.bytes().size();
    const unsigned first = info.enclosureStatus.Element(t, 0);
    return first >= size ? 0 : std::min<unsigned>(possible, static_cast<unsigned>((size - first + 3) / 4));
}

void ReadHeader(const vrx::SesInfo& info, uint8_t t) {
    (void)info.config.ElementType(t);
    (void)info.enclosureStatus.OverallElement(t);
    (void)info.arrayStatus.OverallElement(t);
    const uint8_t possible = info.config.NumPossible(t);
    for (const unsigned e : Numbers(ElementsHeld(info, t, possible), possible))
        ReadElement(info, t, static_cast<uint8_t>(e));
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
    // A header takes 4 bytes of the configuration page: no more than its size / 4 lie in it.
    const auto fitting = static_cast<unsigned>(info.config.bytes().size() / kHeaderSize);
    for (const unsigned t : Numbers(std::min(types, fitting), types)) ReadHeader(info, static_cast<uint8_t>(t));
    return 0;
}
