/*
 * Builds a device's SCSI mode pages. modePage finds the row for the code in kPages, checks that
 * the device offers the page and calls its builder. The builders start from a zeroed pageFrame and
 * fill in the current values or, for PageControl::Changeable, a mask of the bits that may be
 * changed.
 */
#include "mode_pages.h"

namespace vrxsim {

namespace {

// The length byte leaves out the two header bytes: 0x12 makes a page of 20 bytes. Offsets in the
// builders count from the start of the page, so parameters begin at 2.
Bytes pageFrame(uint8_t code, uint8_t parameterLength) {
    Bytes page(2 + parameterLength, 0);
    put_u8(page, 0, code);
    put_u8(page, 1, parameterLength);
    return page;
}

// Rigid disk geometry: cylinders (3 bytes) at 2, heads at 5, rotation rate at 20. Nothing changeable.
Bytes geometryPage(const Device& device, PageControl control) {
    Bytes page = pageFrame(kPageRigidGeometry, 0x16);
    // The untouched zero bytes are the mask that says nothing can be changed.
    if (control == PageControl::Changeable) return page;
    put_u24be(page, 2, device.geometry.cylinders);
    put_u8(page, 5, device.geometry.heads);
    put_u16be(page, 20, device.geometry.rotationRate);
    return page;
}

// Caching: only the write cache enable bit is kept and changeable.
Bytes cachingPage(const Device& device, PageControl control) {
    Bytes page = pageFrame(kPageCaching, 0x12);
    if (control == PageControl::Changeable)
        put_u8(page, 2, kCachingWce);
    else
        put_u8(page, 2, device.writeCache ? kCachingWce : 0);
    return page;
}

// The length follows the stored parameters, which must stay within 255 bytes to fit the length
// byte.
Bytes informationalExceptionsPage(const Device& device, PageControl control) {
    const SmartPage& parameters = control == PageControl::Changeable ? device.smartChangeable : device.smartCurrent;
    Bytes page = pageFrame(kPageInformationalExceptions, static_cast<uint8_t>(parameters.size()));
    for (size_t i = 0; i < parameters.size(); ++i) put_u8(page, 2 + i, parameters[i]);
    return page;
}

bool isDirectAccess(const Device& device) { return device.deviceType == kDeviceTypeDisk; }
bool isSmartCapable(const Device& device) { return (device.capabilities & kCapabilitySmart) != 0; }

struct PageEntry {
    uint8_t code;
    bool (*available)(const Device&);
    Bytes (*get)(const Device&, PageControl);
};

// A new page needs only its builder and a row here.
constexpr PageEntry kPages[] = {
    {kPageRigidGeometry, isDirectAccess, geometryPage},
    {kPageCaching, isDirectAccess, cachingPage},
    {kPageInformationalExceptions, isSmartCapable, informationalExceptionsPage},
};

}  // namespace

std::optional<Bytes> modePage(const Device& device, uint8_t pageCode, PageControl control) {
    for (const PageEntry& entry : kPages)
        if (entry.code == pageCode && entry.available(device)) return entry.get(device, control);
    return std::nullopt;
}

}  // namespace vrxsim
