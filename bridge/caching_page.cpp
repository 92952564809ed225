/*
 * Builds the two mode-page requests in the shared eng. Each starts with Reset, so a request half
 * built there is lost, and the reply must be read before the next send.
 */
#include "caching_page.h"

namespace vrx {

EngineStatus ReadCachingPage(EngineTag tag) {
    eng.Reset();
    eng.Insert8(kCachingPage);
    eng.Insert8(kCurrentValues);
    return eng.Send(MSG_READ_MODE_PAGE, tag);
}

EngineStatus WriteCachingPage(EngineTag tag, const CachingParameters& parameters) {
    eng.Reset();
    eng.Insert8(kCurrentValues);
    eng.Insert8(0x00);
    eng.Insert8(kCachingPage);
    eng.Insert8(static_cast<uint8_t>(parameters.size()));
    eng.Insert(parameters.data(), static_cast<uint32_t>(parameters.size()));
    return eng.Send(MSG_WRITE_MODE_PAGE, tag);
}

}  // namespace vrx
