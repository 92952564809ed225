package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;
import com.velmora.plovo.vrxpm.enjin.IoStats;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The devices: disks, hot spares, enclosure processors, and arrays seen as the logical disks they
 * present. Reading them, formatting, forcing a state, the medium, readiness, S.M.A.R.T. data,
 * capacity, the write cache, I/O counters and the mirror check.
 */
public final class Devices {
    private static final long FORMAT_COMPLETE = 100;
    private static final int CACHE_SETTINGS = 5;
    private static final int CACHE_WRITE_SWITCH = 1;
    private static final ObjectKind[] DISKS = {ObjectKind.DISK, ObjectKind.HOT_SPARE};
    private static final ObjectKind[] SPACE = {ObjectKind.DISK, ObjectKind.HOT_SPARE, ObjectKind.ARRAY};
    // nCheckRaid1Components results.
    private static final int MIRROR_USABLE = 0;
    private static final int TARGET_TOO_SMALL = 1;
    private static final int TARGET_PARTITIONED = 2;

    private final Engine engine;

    Devices(Engine engine) {
        this.engine = engine;
    }

    /**
     * Every physical device: disks (array members included), hot spares and enclosure processors.
     *
     * @return the devices in the engine's order
     * @throws VrxException when the engine cannot list or describe them
     */
    public List<Device> list() throws VrxException {
        return engine.call(b -> {
            List<Device> devices = new ArrayList<Device>();
            for (int tag : engine.physicalTags()) {
                devices.add(new Device(engine.listedDevice(tag)));
            }
            return Collections.unmodifiableList(devices);
        });
    }

    /**
     * One device, or an array as a device.
     *
     * @param tag the device's tag
     * @return the device
     * @throws NotFoundException when the tag names no device (a controller, or nothing)
     * @throws VrxException when the engine cannot describe it
     */
    public Device get(int tag) throws VrxException {
        return new Device(engine.requireDevice(tag, ObjectKind.DEVICES));
    }

    /**
     * Starts a low-level format of a disk. Every block on it is lost.
     *
     * @param tag the disk's tag
     * @return the job of the format (the engine reports no percentage for it)
     * @throws NotFoundException when the tag names no disk
     * @throws EngineException when the engine refuses (a member of an array, not ready)
     * @throws VrxException when the engine cannot describe the disk
     */
    public Job format(int tag) throws VrxException {
        return engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.DISK);
            engine.requireSuccess(tag, "cannot start the format of disk " + Text.tag(tag), b.nFormatDrive(tag, 0));
            return formatJob(tag);
        });
    }

    /**
     * Follows the format that runs on a disk now (one started by another session or process).
     *
     * @param tag the disk's tag
     * @return the job of the format
     * @throws NotFoundException when the tag names no disk
     * @throws RequestRefusedException when no format runs on it
     * @throws VrxException when the engine cannot describe the disk
     */
    public Job formatTask(int tag) throws VrxException {
        return engine.call(b -> {
            if (!inFormattingState(tag)) {
                throw new RequestRefusedException(tag, "no format runs on disk " + Text.tag(tag));
            }
            return formatJob(tag);
        });
    }

    private Job formatJob(int tag) {
        return new Job(tag, TaskKind.FORMAT, () -> formatProgress(tag));
    }

    /**
     * Whether a format runs on a disk now.
     *
     * @param tag the disk's tag
     * @return true while the disk reports a format pending and is formatting
     * @throws NotFoundException when the tag names no disk
     * @throws VrxException when the engine cannot describe the disk
     */
    public boolean isFormatting(int tag) throws VrxException {
        return engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.DISK);
            return !formatProgress(tag).isDone();
        });
    }

    /**
     * Done when the disk reports no format pending, or is no longer formatting (the bridge answers
     * a failed progress query as a format pending, so the disk's state decides).
     */
    private Progress formatProgress(int tag) throws VrxException {
        return engine.call(b -> {
            if (b.nFormatProgress(tag) == FORMAT_COMPLETE) {
                return Progress.finished();
            }
            return inFormattingState(tag) ? Progress.runningWithoutPercent() : Progress.finished();
        });
    }

    /** Whether the disk's state is formatting. */
    private boolean inFormattingState(int tag) throws VrxException {
        return DeviceState.of(engine.requireDevice(tag, ObjectKind.DISK)) == DeviceState.FORMATTING;
    }

    /**
     * Forces a disk to the failed state.
     *
     * @param tag the disk's tag
     * @throws NotFoundException when the tag names no disk
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the disk
     */
    public void fail(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, DISKS);
            engine.require(tag, "cannot fail disk " + Text.tag(tag), b.nFailDrive(tag, 0));
            return null;
        });
    }

    /**
     * Forces a disk back to the optimal state.
     *
     * @param tag the disk's tag
     * @throws NotFoundException when the tag names no disk
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the disk
     */
    public void optimize(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, DISKS);
            engine.require(tag, "cannot make disk " + Text.tag(tag) + " optimal", b.nOptimizeDrive(tag, 0));
            return null;
        });
    }

    /**
     * Ejects the medium of a removable device.
     *
     * @param tag the device's tag
     * @throws NotFoundException when the tag names no disk or device
     * @throws EngineException when the engine refuses (no removable medium)
     * @throws VrxException when the engine cannot describe the device
     */
    public void eject(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.DISK, ObjectKind.OTHER_DEVICE);
            engine.require(tag, "cannot eject the medium of " + Text.tag(tag), b.nEjectMedia(tag, 0));
            return null;
        });
    }

    /**
     * Has the engine refresh a device's status (the bridge's nBlinkDrive).
     *
     * @param tag the device's tag
     * @throws NotFoundException when the tag names no device
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the device
     */
    public void refreshStatus(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.DEVICES);
            engine.require(tag, "cannot refresh the status of " + Text.tag(tag), b.nBlinkDrive(tag, 0));
            return null;
        });
    }

    /**
     * Tests whether a device is ready (TEST UNIT READY).
     *
     * @param tag the device's tag
     * @throws NotFoundException when the tag names no device
     * @throws EngineException when it is not ready, with the engine's status
     * @throws VrxException when the engine cannot describe the device
     */
    public void checkReady(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.DEVICES);
            engine.requireSuccess(tag, Text.tag(tag) + " is not ready", b.nTestUnitReady(tag));
            return null;
        });
    }

    /**
     * Reads a disk's informational exceptions (S.M.A.R.T.) mode data.
     *
     * @param tag the disk's tag
     * @return the mode data
     * @throws NotFoundException when the tag names no disk
     * @throws RequestRefusedException when the disk is not S.M.A.R.T. capable
     * @throws EngineException when the engine cannot read it
     * @throws VrxException when the engine cannot describe the disk
     */
    public SmartData smart(int tag) throws VrxException {
        return engine.call(b -> {
            if (engine.requireDevice(tag, DISKS).smartDrive == 0) {
                throw new RequestRefusedException(tag, "disk " + Text.tag(tag) + " is not S.M.A.R.T. capable");
            }
            long[] values = new long[SmartData.VALUES];
            engine.require(tag, "cannot read the S.M.A.R.T. mode data of disk " + Text.tag(tag),
                    b.nDeviceSmartInfo(tag, values));
            return new SmartData(values);
        });
    }

    /**
     * The space the host can use on a disk or an array.
     *
     * @param tag the disk's or array's tag
     * @return bytes
     * @throws NotFoundException when the tag names no disk or array
     * @throws EngineException when the engine reports none
     * @throws VrxException when the engine cannot describe the device
     */
    public long usableBytes(int tag) throws VrxException {
        return engine.call(b -> {
            engine.requireDevice(tag, SPACE);
            long bytes = Units.megabytes(b.nGetDevCapacity(tag));
            // The bridge answers 0 for a failure as for an empty device: neither is usable space.
            engine.require(tag, "no usable capacity reported for " + Text.tag(tag), bytes != 0);
            return bytes;
        });
    }

    /**
     * Switches a disk's write cache. The bridge writes the whole caching page: the disk's other
     * caching parameters become 0.
     *
     * @param tag the disk's tag
     * @param on true to switch it on
     * @throws NotFoundException when the tag names no disk
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the disk
     */
    public void setWriteCache(int tag, boolean on) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, DISKS);
            long[] settings = new long[CACHE_SETTINGS];
            settings[CACHE_WRITE_SWITCH] = on ? 1 : 0;
            engine.requireSuccess(tag, "cannot switch the write cache of disk " + Text.tag(tag),
                    b.nSetCacheSettings(tag, settings));
            return null;
        });
    }

    /**
     * The I/O counters of a disk or an array.
     *
     * @param tag the disk's or array's tag
     * @return the device counters
     * @throws NotFoundException when the tag names no disk or array
     * @throws EngineException when the engine cannot read them
     * @throws VrxException when the engine cannot describe the device
     */
    public IoStatistics statistics(int tag) throws VrxException {
        return engine.call(b -> {
            engine.requireDevice(tag, SPACE);
            IoStats stats = new IoStats();
            engine.require(tag, "cannot read the I/O counters of " + Text.tag(tag), b.nGetIoStats(tag, 0, stats));
            return IoStatistics.of(tag, false, stats);
        });
    }

    /**
     * Sets the I/O counters of a disk or an array back to zero.
     *
     * @param tag the disk's or array's tag
     * @throws NotFoundException when the tag names no disk or array
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the device
     */
    public void clearStatistics(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, SPACE);
            engine.require(tag, "cannot clear the I/O counters of " + Text.tag(tag), b.nClearIoStats(tag, 0));
            return null;
        });
    }

    /**
     * Whether a disk can mirror another, so that the two can make a RAID 1: both free to join an
     * array (checked as for creation: a disk, no hot spare, in no array, working, both on one
     * controller and of one block size), then the engine's comparison: the target's host space at
     * least the source's, and no partition on the target.
     *
     * @param source the disk to mirror
     * @param target the disk that would hold the mirror
     * @return the engine's answer
     * @throws NotFoundException when a tag names no disk
     * @throws RequestRefusedException when the two are one disk, or either cannot join an array
     * @throws EngineException when the engine cannot compare the disks
     * @throws VrxException when the engine cannot describe the disks
     */
    public MirrorFit checkMirror(int source, int target) throws VrxException {
        return engine.call(b -> {
            if (source == target) {
                throw new RequestRefusedException(target, "disk " + Text.tag(target) + " cannot mirror itself");
            }
            FreeDisks disks = FreeDisks.check(engine, Text.list(new int[] {source, target}), FreeDisks.Purpose.JOIN_ARRAY);
            disks.controller(null);
            disks.oneBlockSize(null);
            int result = b.nCheckRaid1Components(0, source, target);
            switch (result) {
                case MIRROR_USABLE:
                    return MirrorFit.USABLE;
                case TARGET_TOO_SMALL:
                    return MirrorFit.TARGET_TOO_SMALL;
                case TARGET_PARTITIONED:
                    return MirrorFit.TARGET_PARTITIONED;
                default:
                    throw engine.failure(target, "cannot compare disks " + Text.tag(source) + " and " + Text.tag(target));
            }
        });
    }
}
