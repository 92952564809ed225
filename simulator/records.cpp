/*
 * Turns the model's objects into the byte records that replies carry. Each record starts as a
 * zeroed buffer of its full size and is then filled field by field at the offsets of its layout
 * table, so bytes without a field go out as zero. Both list replies first collect tag and aux
 * pairs and then share one packing step, which decides how many entries fit the caller's buffer.
 */
#include "records.h"

namespace vrxsim {

void putStatus(Bytes& r, size_t offset, const StatusBytes& s) {
    put_u8(r, offset, s.display);
    put_u8(r, offset + 1, s.flags);
    put_u8(r, offset + 2, s.main);
    put_u8(r, offset + 3, s.sub);
}

namespace {

void putIdentity(Bytes& r, const Identity& identity) {
    using namespace device_record;
    put_text(r, kVendor, kVendorWidth, identity.vendor);
    put_text(r, kProduct, kProductWidth, identity.product);
    put_text(r, kFirmware, kFirmwareWidth, identity.firmware);
    put_text(r, kName, kNameWidth, identity.name);
}

struct ListEntry {
    uint32_t tag;
    uint16_t aux;
};

// Only whole entries are packed: a capacity of 20 holds 20 / 6 = 3 entries, so the reply has 18
// bytes. With a capacity below 6 the reply is empty, and `cut` is then true as soon as there is
// one entry.
Bytes packList(const std::vector<ListEntry>& entries, size_t capacity, bool& cut) {
    const size_t fitting = std::min(entries.size(), capacity / kListEntrySize);
    cut = fitting < entries.size();
    Bytes reply(fitting * kListEntrySize);
    for (size_t i = 0; i < fitting; ++i) {
        put_u32le(reply, i * kListEntrySize, entries[i].tag);
        put_le(reply, i * kListEntrySize + 4, entries[i].aux, 2);
    }
    return reply;
}

}  // namespace

Bytes deviceRecord(const Device& d) {
    using namespace device_record;
    Bytes r(kSize, 0);
    put_u32le(r, kTag, d.tag);
    put_u16le(r, kDeviceType, d.deviceType);
    put_u16le(r, kAttributes, d.attributes);
    putStatus(r, kDisplayStatus, d.status);
    put_u8(r, kAddressHba, d.address.hba);
    put_u8(r, kAddressBus, d.address.bus);
    put_u8(r, kAddressId, d.address.id);
    put_u8(r, kAddressLun, d.address.lun);
    // The controller's tag goes into the record twice, here and at kControllerTag, so a change to
    // one of the two fields has to consider the other.
    put_u32le(r, kManagerTag, d.controllerTag);
    putIdentity(r, d.identity);
    put_u16le(r, kTransferSpeed, d.transferSpeed);
    put_u32le(r, kBlockSize, d.blockSize);
    put_u32le(r, kHostLastBlock, d.hostLastBlock);
    put_u32le(r, kLastBlock, d.lastBlock);
    put_u32le(r, kPartition, d.partitionIndicator);
    put_u16le(r, kRaidType, d.raidType);
    put_u32le(r, kStripeSize, d.stripeSize);
    put_u32le(r, kParentTag, d.parentTag);
    put_u32le(r, kNumStripes, d.numStripes);
    put_u16le(r, kCapabilities, d.capabilities);
    put_u16le(r, kControllerIndex, d.controllerIndex);
    put_u32le(r, kControllerTag, d.controllerTag);
    put_u32le(r, kBusFlags, d.busFlags);
    put_u16le(r, kBusSpeed, d.busSpeed);
    put_u32le(r, kAltHostLastBlock, d.altHostLastBlock);
    return r;
}

Bytes systemRecord(const SystemInfo& system) {
    using namespace system_record;
    Bytes r(kSize, 0);
    put_u32le(r, kOsFlags, system.osFlags);
    put_u8(r, kOsMajor, system.osMajor);
    put_u8(r, kOsMinor, system.osMinor);
    return r;
}

Bytes statusRecord(const StatusBytes& status) {
    Bytes r(4, 0);
    putStatus(r, 0, status);
    return r;
}

// The aux word of each entry is the peripheral device type of the object.
Bytes listReply(const std::vector<const Device*>& devices, size_t capacity, bool& cut) {
    std::vector<ListEntry> entries;
    for (const Device* device : devices) entries.push_back({device->tag, device->deviceType});
    return packList(entries, capacity, cut);
}

Bytes controllerListReply(const TaggedObjects<Controller>& controllers, size_t capacity, bool& cut) {
    std::vector<ListEntry> entries;
    // A controller has no peripheral device type to report, so its aux word is 0.
    for (const Controller& controller : controllers) entries.push_back({controller.tag, 0});
    return packList(entries, capacity, cut);
}

}  // namespace vrxsim
