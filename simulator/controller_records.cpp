/*
 * Builds the fixed-size reply records for controllers, batteries, temperature and memory banks.
 * Each builder allocates a zeroed buffer of the full size and then fills fields at set offsets, so
 * bytes that no field covers read as zero and the record never grows. The model is only read: the
 * values of a running calibration are derived from the time passed in, which lets a host poll
 * without changing anything.
 */
#include "controller_records.h"

#include <algorithm>

namespace vrxsim {

namespace {

uint16_t channelFlags(const Channel& c) {
    using namespace controller_record;
    uint16_t flags = 0;
    if (c.commandQueueing) flags |= kChannelQueueing;
    if (c.externalCable) flags |= kChannelExternalCable;
    if (c.wide) flags |= kChannelWide;
    if (c.differential) flags |= kChannelDifferential;
    if (c.fibre) flags |= kChannelFibre;
    if (c.autoTermination) flags |= kChannelAutoTermination;
    if (c.ata) flags |= kChannelAta;
    return flags;
}

// The descriptor of the channel numbered lowest + slot, for slots 0..3.
void putChannel(Bytes& r, size_t slot, const Channel& c) {
    using namespace controller_record;
    // The record has room for four descriptors; a channel further than three above the lowest gets
    // none.
    if (slot > 3) return;
    // The first three descriptors lie together and the fourth stands apart: slot 2 is at 148 + 12
    // = 160, slot 3 at 182. Bytes 2 and 3 of a descriptor are reserved and stay zero.
    const size_t offset = slot < 3 ? kChannels012 + 6 * slot : kChannel3;
    put_u16le(r, offset, channelFlags(c));
    put_u8(r, offset + 4, c.speed);
    put_u8(r, offset + 5, c.ownId);
}

void putChannels(Bytes& r, const std::vector<Channel>& channels) {
    using namespace controller_record;
    // Without channels there is no lowest or highest element to dereference, so the channel fields
    // stay zero.
    if (channels.empty()) return;
    // The list need not be sorted, as both ends are searched for by number.
    const auto [low, high] = std::minmax_element(
        channels.begin(), channels.end(), [](const Channel& a, const Channel& b) { return a.number < b.number; });
    put_u8(r, kUpperChannel, high->number);
    put_u8(r, kLowerChannel, low->number);
    // Slots count from the lowest channel: channels 1 and 2 fill slots 0 and 1. Channels 0 and 2
    // fill slots 0 and 2, and slot 1 stays zero.
    for (const Channel& c : channels) putChannel(r, c.number - low->number, c);
}

void putHardware(Bytes& r, const ControllerHardware& h) {
    using namespace controller_record;
    put_u16le(r, kObjectType, h.objectType);
    put_u16le(r, kFlags, h.dma ? kDma : 0);
    // The ISA field overlaps the upper half of the 32-bit address field, so only one of the two
    // may be written. The ISA form keeps the low 16 bits.
    if (h.hostBus.type == kIsa)
        put_u16le(r, kIsaIoAddress, static_cast<uint16_t>(h.ioAddress));
    else
        put_u32le(r, kIoAddress, h.ioAddress);
    put_u16le(r, kDriverNumber, h.driverNumber);
    put_u16le(r, kInterrupt, h.interrupt);
    put_u16le(r, kModuleList, h.moduleList);
    put_u32le(r, kMemorySize, h.memorySize);
    put_text(r, kBusSpeedText, kBusSpeedTextWidth, h.hostBus.speedText);
    put_u8(r, kHostBusType, h.hostBus.type);
    put_u8(r, kMemoryBank, h.memoryBankByte);
    // The alarm bit is inverted: it is set when the alarm is missing, so a controller with an
    // alarm and without manual JBOD reports 0 here.
    put_u32le(r, kFeatures, (h.hasAlarm ? 0 : kNoAlarm) | (h.manualJbod ? kManualJbod : 0));
    put_u16le(r, kFreeRaidEntries, h.freeRaidEntries);
    put_u16le(r, kMaxComponents, h.maxComponents);
    put_u8(r, kHostBusDescriptor, h.hostBus.descriptor);
}

void putDate(Bytes& r, size_t offset, const BatteryDate& date) {
    put_u8(r, offset, date.day);
    put_u8(r, offset + 1, date.month);
    put_u8(r, offset + 2, date.year);
}

// A calibration runs the battery down over its first half and charges it fully over the second.
uint32_t remainingCapacity(const Battery& b, uint64_t nowMs) {
    // Without a calibration the stored charge holds; a zero duration is sent the same way because
    // it would divide by zero below.
    if (!b.calibration || b.calibration->durationMs == 0) return b.remainingCapacity;
    const uint64_t elapsed = std::min(nowMs - b.calibration->startMs, b.calibration->durationMs);
    const uint64_t half = b.calibration->durationMs / 2;
    // With 800 remaining, 1000 at full charge and a 60000 ms calibration, 15000 ms gives 800 *
    // 15000 / 30000 = 400, and 30000 ms gives 0.
    if (elapsed < half) return static_cast<uint32_t>(uint64_t{b.remainingCapacity} * (half - elapsed) / half);
    // In the same example 45000 ms gives 1000 * 15000 / 30000 = 500. Dividing by the duration less
    // the first half lets an odd duration still end at exactly full charge, and keeps the divisor
    // above zero for a duration of 1.
    return static_cast<uint32_t>(uint64_t{b.fullChargeCapacity} * (elapsed - half) /
                                 (b.calibration->durationMs - half));
}

}  // namespace

Bytes controllerRecord(const Controller& c) {
    using namespace controller_record;
    Bytes r(kSize, 0);
    put_u32le(r, kTag, c.tag);
    put_u8(r, kStateFlags, c.state.alarmSounding ? kAlarmSounding : 0);
    put_u8(r, kNumber, c.number);
    put_text(r, kVendor, kVendorWidth, c.identity.vendor);
    put_text(r, kProduct, kProductWidth, c.identity.product);
    put_text(r, kFirmware, kFirmwareWidth, c.identity.firmware);
    put_u16le(r, kRebuildRate, c.state.rebuildRate);
    putHardware(r, c.hardware);
    putChannels(r, c.channels);
    return r;
}

Bytes batteryRecord(const Battery& b, uint64_t nowMs) {
    using namespace battery_record;
    const uint32_t remaining = remainingCapacity(b, nowMs);
    // Scales the maximum time by the charge: 500 of 1000 with a maximum of 72 gives 36. A full
    // charge of zero would divide by zero, so the stored time is taken. The result is used only
    // during a calibration.
    const uint32_t remainingTime =
        b.fullChargeCapacity == 0
            ? b.remainingTime
            : static_cast<uint32_t>(uint64_t{b.maxRemainingTime} * remaining / b.fullChargeCapacity);
    Bytes r(kSize, 0);
    // A running calibration hides the stored status, which is left unchanged and shows again once
    // the calibration is gone.
    put_u32le(r, kStatus, b.calibration ? kBatteryCalibrating : b.status);
    put_u32le(r, kCurrent, b.current);
    put_u32le(r, kVoltage, b.voltage);
    put_u32le(r, kDesignCapacity, b.designCapacity);
    put_u32le(r, kFullChargeCapacity, b.fullChargeCapacity);
    put_u32le(r, kRemainingCapacity, remaining);
    put_u32le(r, kRemainingTime, b.calibration ? remainingTime : b.remainingTime);
    put_u32le(r, kMaxRemainingTime, b.maxRemainingTime);
    put_u32le(r, kTemperature, b.temperature);
    put_u32le(r, kCycleCount, b.cycleCount);
    put_u32le(r, kHwDesignVersion, b.hwDesignVersion);
    putDate(r, kManufactured, b.manufactured);
    // The cache is forced to write-through while the battery cannot hold it.
    put_u8(r, kFlags, b.calibration ? b.flags | kBatteryForcedWriteThrough : b.flags);
    put_u32le(r, kWriteThruThreshold, b.writeThruThreshold);
    put_u32le(r, kPredictiveFailureThreshold, b.predictiveFailureThreshold);
    put_u32le(r, kThresholdEnable, b.thresholdEnable);
    putDate(r, kMaintained, b.maintained);
    putDate(r, kCalibrated, b.calibrated);
    put_text(r, kChemistry, kTextWidth, b.chemistry);
    put_text(r, kManufacturer, kTextWidth, b.manufacturer);
    put_text(r, kName, kTextWidth, b.name);
    return r;
}

// The value takes the first four bytes; the rest of the record stays zero.
Bytes temperatureRecord(uint32_t temperature) {
    Bytes r(kTemperatureRecordSize, 0);
    put_u32le(r, 0, temperature);
    return r;
}

Bytes memoryBanksRecord(const std::array<uint32_t, 4>& banks) {
    Bytes r(16, 0);
    // Banks 0 to 3 land at offsets 0, 4, 8 and 12, which fills the 16 bytes exactly.
    for (size_t i = 0; i < banks.size(); ++i) put_u32le(r, 4 * i, banks[i]);
    return r;
}

}  // namespace vrxsim
