// The SES processor: its diagnostic pages are built from the element groups of the scenario and
// the disks in its slots, each time they are asked for.
#include <algorithm>

#include "enclosure_targets.h"

namespace vrxsim {

namespace {

// Page 02h is built for reading and is also the code sesSendDiagnostic accepts for a control page.
constexpr uint8_t kConfigurationPage = 0x01, kStatusPage = 0x02, kThresholdPage = 0x05, kArrayStatusPage = 0x06;
constexpr uint8_t kDescriptorLength = 36;  // logical identifier, vendor, product, revision
// kSelect and kIdentify have the same value but sit in different bytes of an element: kSelect in
// byte 0 of a control element, kIdentify in byte 1 of elements that are not devices. Device
// elements carry kDeviceIdentify in byte 2 instead.
constexpr uint8_t kSelect = 0x80, kDeviceIdentify = 0x02, kIdentify = 0x80;
constexpr uint8_t kCriticalFlag = 0x02;
constexpr uint8_t kArrayOk = 0x80, kArrayHotSpare = 0x20, kArrayInCriticalArray = 0x08;

// The page head: code, page length (filled last), generation code.
Bytes pageHead(uint8_t code, uint32_t generation) {
    Bytes page(8, 0);
    put_u8(page, 0, code);
    put_u32be(page, 4, generation);
    return page;
}

// The length leaves out the first four bytes, so a 56-byte page stores 52. It is taken from the
// page's size, so it must be called after the last append and before the page is cut to what the
// host asked for.
void finishPage(Bytes& page) { put_u16be(page, 2, static_cast<uint16_t>(page.size() - 4)); }

void appendElement(Bytes& page, const ElementBytes& element) {
    page.insert(page.end(), element.begin(), element.end());
}

// Null covers both an element with no slot entry and a slot whose tag names no device in the
// model, so callers need one check for either.
const Device* slotDisk(const Model& model, const Device& processor, size_t e) {
    return e < processor.slots.size() ? model.findDevice(processor.slots[e]) : nullptr;
}

// Missing would fall into the default and read as OK; deviceElement handles that state before it
// calls this.
uint8_t slotStatusCode(DeviceState state) {
    switch (state) {
        case DeviceState::Failed: return kSesCritical;
        case DeviceState::Degraded:
        case DeviceState::Rebuilding: return kSesNoncritical;
        default: return kSesOk;
    }
}

// A disk's element is computed from its present state, not read from group.elements. Byte 1 holds
// the disk's address id, or the element's index when no disk is there. The identify bit is kept in
// both cases, so an empty slot can be marked too.
ElementBytes deviceElement(const Model& model, const Device& processor, const SesGroup& group, size_t e) {
    const Device* disk = slotDisk(model, processor, e);
    const uint8_t identify = group.identify[e] ? kDeviceIdentify : 0;
    if (disk == nullptr || disk->state == DeviceState::Missing)
        return {kSesNotInstalled, static_cast<uint8_t>(e), identify, 0};
    return {slotStatusCode(disk->state), disk->address.id, identify, 0};
}

// Other elements come from the stored bytes. They are changed in a copy, so the identify bit shows
// in the page without being written into the group.
ElementBytes statusElement(const Model& model, const Device& processor, const SesGroup& group, size_t e) {
    if (group.type == kSesDevice) return deviceElement(model, processor, group, e);
    ElementBytes element = group.elements[e];
    if (group.identify[e]) element[1] |= kIdentify;
    return element;
}

// The spare test comes first because a hot spare's disk also has a RAID parent, the spare object,
// and would otherwise be reported as an array member. A member of a degraded array gives 80h | 08h
// = 88h; a disk in no array gives 80h.
uint8_t arrayFlags(const Model& model, const Device* disk) {
    if (disk == nullptr) return 0;
    if (isSpareDisk(model, *disk)) return kArrayHotSpare;
    const Device* array = raidParent(model, *disk);
    if (array != nullptr && array->state == DeviceState::Degraded) return kArrayOk | kArrayInCriticalArray;
    return kArrayOk;
}

Bytes configurationPage(const Device& processor) {
    const SesState& ses = processor.enclosure.ses;
    Bytes page = pageHead(kConfigurationPage, ses.generation);
    // The head has only 8 bytes, so the page must grow to 48 before the fields from byte 10 on are
    // written. The group entries follow from byte 48.
    page.resize(12 + kDescriptorLength, 0);
    put_u8(page, 10, static_cast<uint8_t>(ses.groups.size()));
    put_u8(page, 11, kDescriptorLength);
    put_u32le(page, 12, ses.logicalId);
    put_padded(page, 20, 8, processor.identity.vendor);
    put_padded(page, 28, 16, processor.identity.product);
    put_padded(page, 44, 4, processor.identity.firmware);
    // Four bytes for each group, in the order the other pages follow: a reader needs these types
    // and counts to find an element there by position.
    for (const SesGroup& group : ses.groups) {
        const uint8_t count = static_cast<uint8_t>(group.elements.size());
        page.insert(page.end(), {group.type, count, 0, 0});
    }
    return page;
}

Bytes enclosureStatusPage(const Model& model, const Device& processor) {
    const SesState& ses = processor.enclosure.ses;
    Bytes page = pageHead(kStatusPage, ses.generation);
    for (const SesGroup& group : ses.groups) {
        // Each group opens with an overall element, left zero here. applyControlPage steps over
        // the same place, so the two layouts must stay alike.
        appendElement(page, {});
        for (size_t e = 0; e < group.elements.size(); ++e) {
            const ElementBytes element = statusElement(model, processor, group, e);
            // Only the low four bits hold the status code; stored elements may have others set
            // above it. One critical element is enough to flag the whole page.
            if ((element[0] & 0x0F) == kSesCritical) page[1] |= kCriticalFlag;
            appendElement(page, element);
        }
    }
    return page;
}

// Temperature sensors have thresholds (high critical, high warning, low warning, low critical).
Bytes thresholdPage(const Device& processor) {
    const SesState& ses = processor.enclosure.ses;
    Bytes page = pageHead(kThresholdPage, ses.generation);
    for (const SesGroup& group : ses.groups) {
        const ElementBytes thresholds =
            group.type == kSesTemperature
                ? ElementBytes{kSesHighFailure + kSesTemperatureOffset, kSesHighWarning + kSesTemperatureOffset,
                               kSesLowWarning + kSesTemperatureOffset, kSesLowFailure + kSesTemperatureOffset}
                : ElementBytes{};
        // The extra round is for the overall element: a group of 3 elements gets 4 entries, 16
        // bytes. In a temperature group the overall entry carries the same thresholds as the
        // sensors.
        for (size_t e = 0; e <= group.elements.size(); ++e) appendElement(page, thresholds);
    }
    return page;
}

Bytes arrayStatusPage(const Model& model, const Device& processor) {
    const SesState& ses = processor.enclosure.ses;
    Bytes page = pageHead(kArrayStatusPage, ses.generation);
    for (const SesGroup& group : ses.groups) {
        // Groups of other types are left out altogether, so offsets in this page differ from those
        // in the status page when such a group comes before the disks.
        if (group.type != kSesDevice) continue;
        appendElement(page, {});
        for (size_t e = 0; e < group.elements.size(); ++e) {
            const Device* disk = slotDisk(model, processor, e);
            const ElementBytes status = deviceElement(model, processor, group, e);
            appendElement(page, {status[0], arrayFlags(model, disk), 0, 0});
        }
    }
    return page;
}

bool rejects(const Device& processor, uint8_t page) {
    const auto& rejected = processor.enclosure.ses.rejectedPages;
    return std::find(rejected.begin(), rejected.end(), page) != rejected.end();
}

// The selected elements of a control page take its identify requests: byte 2 bit 1 for device
// elements, byte 1 bit 7 for the others.
void applyControlPage(SesState& ses, ByteView page) {
    // Elements start after the 8-byte head. With groups of 2 and 3 elements, the first group's are
    // at 12 and 16, the second's overall element at 20 and its own at 24, 28 and 32.
    size_t position = 8;
    for (SesGroup& group : ses.groups) {
        position += 4;  // the overall element
        for (size_t e = 0; e < group.elements.size(); ++e, position += 4) {
            // An element not selected keeps its identify setting; the loop still moves the
            // position on. A selected one with the identify bit clear is switched off.
            if ((get_u8(page, position) & kSelect) == 0) continue;
            group.identify[e] = group.type == kSesDevice ? (get_u8(page, position + 2) & kDeviceIdentify) != 0
                                                         : (get_u8(page, position + 1) & kIdentify) != 0;
        }
    }
}

}  // namespace

bool isSesProcessor(const Device& device) { return device.kind == DeviceKind::SesProcessor; }

// The page code counts only when bit 0 of command byte 1 is set. A page the processor rejects
// fails like an unknown one, and `data` is then left as it was.
Outcome sesReceiveDiagnostic(const Model& model, const Device& processor, ByteView cdb, Bytes& data) {
    const bool pageCodeValid = (get_u8(cdb, 1) & 0x01) != 0;
    const uint8_t code = get_u8(cdb, 2);
    if (!pageCodeValid || rejects(processor, code)) return Outcome::CheckCondition;
    switch (code) {
        case kConfigurationPage: data = configurationPage(processor); break;
        case kStatusPage: data = enclosureStatusPage(model, processor); break;
        case kThresholdPage: data = thresholdPage(processor); break;
        case kArrayStatusPage: data = arrayStatusPage(model, processor); break;
        default: return Outcome::CheckCondition;
    }
    // The length is filled in before the cut, so a host that asks for 4 bytes of a 56-byte page
    // still reads 52 there and can ask again for all of it.
    finishPage(data);
    data.resize(std::min<size_t>(data.size(), get_u16be(cdb, 3)));
    return Outcome::Ok;
}

Outcome sesSendDiagnostic(Device& processor, ByteView cdb, ByteView dataOut) {
    const size_t length = get_u16be(cdb, 3);
    // The command's length must be covered by the data sent, or first() would reach past its end.
    // Surplus data is ignored.
    if (length > dataOut.size()) return Outcome::InputTooShort;
    const ByteView page = dataOut.first(length);
    SesState& ses = processor.enclosure.ses;
    // A control page made from an older configuration is refused, as a real processor does.
    if (get_u8(page, 0) != kStatusPage || get_be(page, 4, 4) != ses.generation) return Outcome::CheckCondition;
    applyControlPage(ses, page);
    return Outcome::Ok;
}

}  // namespace vrxsim
