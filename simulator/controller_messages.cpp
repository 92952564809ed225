// The messages of controllers: settings record, alarm, rebuild rate, battery, memory banks, temperature, pause and
// resume.
#include <algorithm>

#include "controller_records.h"
#include "messages.h"
#include "tasks.h"

namespace vrxsim {

namespace {

// Pause and resume name a controller or any object on one.
Controller* controllerOf(Model& model, uint32_t tag) {
    // The tag is tried as a controller first, then as a device whose controllerTag leads to the
    // controller. Null means that neither lookup gave one, which setPaused reports as UnknownTag.
    if (Controller* controller = model.findController(tag)) return controller;
    const Device* device = model.findDevice(tag);
    return device != nullptr ? model.findController(device->controllerTag) : nullptr;
}

void note(Simulator& sim, const Controller& c, const std::string& text) {
    appendEvent(sim.model(), sim.now(), EVENT_NOTE, c.tag, text);
}

Outcome getMemoryBanks(Simulator& sim, const Request& request, Bytes& reply) {
    return withController(sim, request.tag, [&](Controller& c) {
        if (!c.hardware.memoryBanks) return Outcome::WrongObject;
        return answer(memoryBanksRecord(*c.hardware.memoryBanks), reply);
    });
}

Outcome getTemperature(Simulator& sim, const Request& request, Bytes& reply) {
    return withController(sim, request.tag, [&](Controller& c) {
        if (!c.hardware.temperature) return Outcome::WrongObject;
        return answer(temperatureRecord(*c.hardware.temperature), reply);
    });
}

// Hands back the stored bytes unchanged, so a host can read the record, alter a few bytes and send
// the whole of it to setNvInfo.
Outcome getNvInfo(Simulator& sim, const Request& request, Bytes& reply) {
    return withController(sim, request.tag, [&](Controller& c) {
        return answer(Bytes(c.state.settings.begin(), c.state.settings.end()), reply);
    });
}

// Input: the whole 128-byte settings record; bytes past it are ignored. Disabling the alarm
// silences it.
Outcome setNvInfo(Simulator& sim, const Request& request, Bytes&) {
    // Checked before the copy, which takes kSettingsSize bytes whatever the input holds. It also
    // comes before the lookup, so short input is reported as such even for an unknown tag.
    if (request.input.size() < kSettingsSize) return Outcome::InputTooShort;
    return withController(sim, request.tag, [&](Controller& c) {
        std::copy_n(request.input.begin(), kSettingsSize, c.state.settings.begin());
        // Together with the check in setAlarm this keeps the rule that a disabled alarm is not
        // sounding. Clearing the bit later does not start the alarm again; that takes a new
        // request.
        if (c.state.settings[settings_record::kAlarm] & settings_record::kAlarmDisabled) c.state.alarmSounding = false;
        note(sim, c, "controller settings changed");
        return Outcome::Ok;
    });
}

bool alarmDisabled(const Controller& c) {
    return (c.state.settings[settings_record::kAlarm] & settings_record::kAlarmDisabled) != 0;
}

// A controller without alarm refuses both; a disabled alarm does not sound.
Outcome setAlarm(Simulator& sim, const Request& request, bool on) {
    return withController(sim, request.tag, [&](Controller& c) {
        if (!c.hardware.hasAlarm) return Outcome::WrongObject;
        // Only switching on is refused while the alarm is disabled; switching off still succeeds.
        if (on && alarmDisabled(c)) return Outcome::InvalidParameter;
        // The event is written only when the state changes, so repeating a request succeeds
        // without filling the log. The comparison must come before the assignment below.
        if (c.state.alarmSounding != on) note(sim, c, on ? "alarm sounding" : "alarm silenced");
        c.state.alarmSounding = on;
        return Outcome::Ok;
    });
}

Outcome setAlarmOn(Simulator& sim, const Request& request, Bytes&) { return setAlarm(sim, request, true); }
Outcome setAlarmOff(Simulator& sim, const Request& request, Bytes&) { return setAlarm(sim, request, false); }

// Input: u16 rebuild frequency, u16 rebuild amount.
Outcome setRebuildRate(Simulator& sim, const Request& request, Bytes&) {
    if (request.input.size() < 4) return Outcome::InputTooShort;
    return withController(sim, request.tag, [&](Controller& c) {
        // The field is little-endian: the bytes 0x2C 0x01 store a rate of 300.
        c.state.rebuildRate = get_u16le(request.input, 0);
        note(sim, c, "rebuild rate " + std::to_string(c.state.rebuildRate));
        return Outcome::Ok;
    });
}

Outcome getBatteryInfo(Simulator& sim, const Request& request, Bytes& reply) {
    return withController(sim, request.tag, [&](Controller& c) {
        if (!c.battery) return Outcome::WrongObject;
        // The current time goes along because a running calibration's charge is worked out at each
        // read and not stored in the battery.
        return answer(batteryRecord(*c.battery, sim.now()), reply);
    });
}

// Input: u8 mode, 1 to start a calibration, 0 to cancel the one running.
Outcome calibrateBattery(Simulator& sim, const Request& request, Bytes&) {
    // Guards the read of the first byte. Both input checks precede the lookup, so a bad mode is
    // reported before an unknown tag or a missing battery.
    if (request.input.empty()) return Outcome::InputTooShort;
    const uint8_t mode = request.input[0];
    if (mode != kCalibrationStart && mode != kCalibrationCancel) return Outcome::InvalidParameter;
    return withController(sim, request.tag, [&](Controller& c) {
        if (!c.battery) return Outcome::WrongObject;
        Battery& battery = *c.battery;
        if (mode == kCalibrationCancel) {
            if (!battery.calibration) return Outcome::InvalidParameter;
            // Dropping the calibration is all the undoing needed: remainingCapacity was not
            // changed while it ran, so the next battery record shows the charge from before the
            // start.
            battery.calibration.reset();
            note(sim, c, "battery calibration cancelled");
            return Outcome::Ok;
        }
        // A second start is refused, so the running calibration keeps its start time.
        if (battery.calibration) return Outcome::Busy;
        // The duration is copied at the start; a later change to calibrationDurationMs affects
        // only the next calibration.
        battery.calibration = Calibration{sim.now(), battery.calibrationDurationMs};
        note(sim, c, "battery calibration started");
        return Outcome::Ok;
    });
}

// Looks the controller up through controllerOf instead of withController, because the tag may name
// a device. The pause applies to the whole controller even then, and the event carries the
// controller's tag.
Outcome setPaused(Simulator& sim, const Request& request, bool paused) {
    Controller* c = controllerOf(sim.model(), request.tag);
    if (c == nullptr) return Outcome::UnknownTag;
    if (c->state.paused != paused) note(sim, *c, paused ? "I/O paused" : "I/O resumed");
    c->state.paused = paused;
    return Outcome::Ok;
}

Outcome pauseIo(Simulator& sim, const Request& request, Bytes&) { return setPaused(sim, request, true); }
Outcome resumeIo(Simulator& sim, const Request& request, Bytes&) { return setPaused(sim, request, false); }

// Ties each message code to its handler. Handlers that change the model are marked kMutates and
// those that only build a reply kReads; a new controller message needs a row here to be handed out
// by controllerMessages.
constexpr MessageEntry kMessages[] = {
    {MSG_SET_REBUILD_RATE, true, kMutates, setRebuildRate},
    {MSG_SET_ALARM_ON, true, kMutates, setAlarmOn},
    {MSG_SET_ALARM_OFF, true, kMutates, setAlarmOff},
    {MSG_PAUSE_IO, true, kMutates, pauseIo},
    {MSG_RESUME_IO, true, kMutates, resumeIo},
    {MSG_GET_NV_INFO, true, kReads, getNvInfo},
    {MSG_SET_NV_INFO, true, kMutates, setNvInfo},
    {MSG_GET_HBA_TEMPERATURE, true, kReads, getTemperature},
    {MSG_GET_BATTERY_INFO, true, kReads, getBatteryInfo},
    {MSG_CALIBRATE_BATTERY, true, kMutates, calibrateBattery},
    {MSG_GET_MEMORY_BANKS, true, kReads, getMemoryBanks},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const MessageEntry> controllerMessages() { return kMessages; }

// A calibration that ends leaves the battery fully charged, one maintenance cycle on.
void progressCalibrations(Model& model, uint64_t nowMs) {
    for (Controller& c : model.controllers) {
        if (!c.battery || !c.battery->calibration) continue;
        Battery& battery = *c.battery;
        // A calibration started at 5000 ms for 60000 ms is still running at 64999 and ends at
        // 65000. The subtraction is unsigned, so nowMs must not lie before the start.
        if (nowMs - battery.calibration->startMs < battery.calibration->durationMs) continue;
        battery.calibration.reset();
        // Stores what batteryRecord already computes at the end of a calibration, full charge and
        // maximum time, so the reported values do not jump when the calibration is removed.
        battery.remainingCapacity = battery.fullChargeCapacity;
        battery.remainingTime = battery.maxRemainingTime;
        ++battery.cycleCount;
        // The event carries the time of this call, which can be later than the exact end if the
        // clock moved in a large step.
        appendEvent(model, nowMs, EVENT_NOTE, c.tag, "battery calibration complete");
    }
}

}  // namespace vrxsim
