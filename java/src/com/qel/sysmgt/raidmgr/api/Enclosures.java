package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The enclosures: what their SES or SAF-TE processors report, slot identification, and the SAF-TE
 * commands (slot operation, power supplies, fans, global flags).
 */
public final class Enclosures {
    /** The highest fan speed a SAF-TE processor takes (0 stops the fan). */
    public static final int MOST_FAN_SPEED = 0xFF;
    /** nSAFTEChangeSlotStatus answers 1 for success. */
    private static final int SLOT_CHANGED = 1;

    private final Engine engine;

    Enclosures(Engine engine) {
        this.engine = engine;
    }

    /**
     * Every enclosure whose processor the engine lists.
     *
     * @return the enclosures in the engine's order
     * @throws VrxException when the engine cannot list or read them
     */
    public List<Enclosure> list() throws VrxException {
        return engine.call(b -> {
            List<Enclosure> enclosures = new ArrayList<Enclosure>();
            for (int tag : engine.physicalTags()) {
                DevInfo device = engine.listedDevice(tag);
                if (ObjectKind.of(device) == ObjectKind.ENCLOSURE) {
                    enclosures.add(read(device));
                }
            }
            return Collections.unmodifiableList(enclosures);
        });
    }

    /**
     * One enclosure.
     *
     * @param tag the tag of its processor
     * @return the enclosure
     * @throws NotFoundException when the tag names no enclosure processor
     * @throws EngineException when the processor cannot be read
     * @throws VrxException when the engine cannot describe it
     */
    public Enclosure get(int tag) throws VrxException {
        return engine.call(b -> read(engine.requireDevice(tag, ObjectKind.ENCLOSURE)));
    }

    private Enclosure read(DevInfo device) throws VrxException {
        int tag = device.tag;
        return engine.call(b -> {
            Map<Integer, Integer> diskById = new HashMap<Integer, Integer>();
            for (int disk : engine.tags("the disks of enclosure " + Text.tag(tag), x -> x.nIdComponents(tag))) {
                diskById.put(engine.listedDevice(disk).addrId & 0xFF, disk);
            }
            b.startCall();
            engine.require(tag, "cannot read enclosure " + Text.tag(tag),
                    b.nGetEncInfo(tag, device.isSafte) && b.encInfo != null);
            return new Enclosure(tag, device.isSafte ? Enclosure.Kind.SAFTE : Enclosure.Kind.SES, b.encInfo, diskById);
        });
    }

    /**
     * Switches a slot's identify indicator on or off, and reads the slot back to see that the
     * processor took it. An SES slot's indicator can only be switched on.
     *
     * @param tag the tag of the enclosure processor
     * @param slot the slot's index
     * @param on true to switch it on
     * @throws NotFoundException when the tag names no enclosure processor
     * @throws RequestRefusedException when the slot is out of range, or off is asked of SES
     * @throws EngineException when the processor did not take the request
     * @throws VrxException when the enclosure cannot be read
     */
    public void identifySlot(int tag, int slot, boolean on) throws VrxException {
        engine.call(b -> {
            Enclosure enclosure = get(tag);
            item(enclosure, slot, enclosure.slots().size(), "slot", "slots");
            if (enclosure.kind() == Enclosure.Kind.SES) {
                if (!on) {
                    throw new RequestRefusedException(tag, "the identify indicator of an SES slot can only be"
                            + " switched on; the processor offers no way to switch it off");
                }
                b.nSESIdentifySlot(tag, slot, 0);
            } else {
                b.nSAFTEIdentifySlot(tag, slot, on);
            }
            if (get(tag).slots().get(slot).identifying() != on) {
                throw new EngineException(tag, "enclosure " + Text.tag(tag) + " did not take the identify request of"
                        + " slot " + slot, EngineStatus.NOT_REPORTED);
            }
            return null;
        });
    }

    /**
     * Readies a SAF-TE slot for operation, or for the removal of its device.
     *
     * @param tag the tag of the SAF-TE processor
     * @param slot the slot's index
     * @param forRemoval true to ready it for removal, false for operation
     * @throws NotFoundException when the tag names no enclosure processor
     * @throws RequestRefusedException when the slot is out of range or the enclosure is SES
     * @throws EngineException when the processor refuses
     * @throws VrxException when the enclosure cannot be read
     */
    public void readySlot(int tag, int slot, boolean forRemoval) throws VrxException {
        engine.call(b -> {
            Enclosure enclosure = safte(tag);
            item(enclosure, slot, enclosure.slots().size(), "slot", "slots");
            int result = b.nSAFTEChangeSlotStatus(tag, slot, !forRemoval);
            engine.requireSuccess(tag, "cannot ready slot " + slot + " of enclosure " + Text.tag(tag)
                    + (forRemoval ? " for removal" : ""), result == SLOT_CHANGED ? 0 : result);
            return null;
        });
    }

    /**
     * Switches a power supply of a SAF-TE enclosure on or off.
     *
     * @param tag the tag of the SAF-TE processor
     * @param supply the supply's index
     * @param on true to switch it on
     * @throws NotFoundException when the tag names no enclosure processor
     * @throws RequestRefusedException when the supply is out of range or the enclosure is SES
     * @throws EngineException when the processor refuses
     * @throws VrxException when the enclosure cannot be read
     */
    public void switchPowerSupply(int tag, int supply, boolean on) throws VrxException {
        engine.call(b -> {
            Enclosure enclosure = safte(tag);
            item(enclosure, supply, enclosure.powerSupplies().size(), "power supply", "power supplies");
            engine.requireSuccess(tag, "cannot switch power supply " + supply + " of enclosure " + Text.tag(tag),
                    b.nActivatePowerSupply(tag, supply, on ? 1 : 0));
            return null;
        });
    }

    /**
     * Sets the speed of a fan of a SAF-TE enclosure.
     *
     * @param tag the tag of the SAF-TE processor
     * @param fan the fan's index
     * @param speed 0 (stopped) to 255
     * @throws NotFoundException when the tag names no enclosure processor
     * @throws RequestRefusedException when the fan or the speed is out of range, or the enclosure is SES
     * @throws EngineException when the processor refuses
     * @throws VrxException when the enclosure cannot be read
     */
    public void setFanSpeed(int tag, int fan, int speed) throws VrxException {
        if (speed < 0 || speed > MOST_FAN_SPEED) {
            throw new RequestRefusedException(tag, "a fan speed is 0 to " + MOST_FAN_SPEED + "; got " + speed);
        }
        engine.call(b -> {
            Enclosure enclosure = safte(tag);
            item(enclosure, fan, enclosure.fans().size(), "fan", "fans");
            engine.requireSuccess(tag, "cannot set the speed of fan " + fan + " of enclosure " + Text.tag(tag),
                    b.nSetSafteFanSpeed(tag, fan, speed));
            return null;
        });
    }

    /**
     * Sends a SAF-TE processor its global flags, all clear: its alarm goes quiet.
     *
     * @param tag the tag of the SAF-TE processor
     * @throws NotFoundException when the tag names no enclosure processor
     * @throws RequestRefusedException when the enclosure is SES
     * @throws EngineException when the processor refuses
     * @throws VrxException when the enclosure cannot be read
     */
    public void clearGlobalFlags(int tag) throws VrxException {
        engine.call(b -> {
            safte(tag);
            engine.requireSuccess(tag, "cannot send the global flags of enclosure " + Text.tag(tag),
                    b.nSetSafteAlarmState(tag, 0));
            return null;
        });
    }

    private Enclosure safte(int tag) throws VrxException {
        Enclosure enclosure = get(tag);
        if (enclosure.kind() != Enclosure.Kind.SAFTE) {
            throw new RequestRefusedException(tag, "enclosure " + Text.tag(tag) + " has an SES processor: the"
                    + " command is SAF-TE's");
        }
        return enclosure;
    }

    /** Refuses an index outside the count the enclosure reports. */
    private static void item(Enclosure enclosure, int index, int count, String one, String many)
            throws RequestRefusedException {
        if (count == 0) {
            throw new RequestRefusedException(enclosure.tag(), "enclosure " + Text.tag(enclosure.tag())
                    + " reports no " + many);
        }
        if (index < 0 || index >= count) {
            throw new RequestRefusedException(enclosure.tag(), "enclosure " + Text.tag(enclosure.tag()) + " has "
                    + (count == 1 ? one + " 0" : many + " 0 to " + (count - 1)) + "; got " + index);
        }
    }
}
