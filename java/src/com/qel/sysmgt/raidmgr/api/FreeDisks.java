package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.util.ArrayList;
import java.util.EnumSet;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * The disks of a request that makes or grows an array or assigns hot spares, checked before it is
 * sent: each named once, a disk, free (in no array, no hot spare) and working, all on one
 * controller and of one block size. Each refusal names the disk and the reason.
 */
final class FreeDisks {
    /** What the disks are to do. */
    enum Purpose {
        JOIN_ARRAY("join an array"),
        BECOME_SPARE("become a hot spare");

        final String phrase;

        Purpose(String phrase) {
            this.phrase = phrase;
        }
    }

    private static final Set<DeviceState> UNUSABLE = EnumSet.of(DeviceState.FAILED, DeviceState.MISSING,
            DeviceState.FORMATTING);

    final List<DevInfo> disks;

    private FreeDisks(List<DevInfo> disks) {
        this.disks = disks;
    }

    /** Checks the disks one by one, in order. */
    static FreeDisks check(Engine engine, List<Integer> tags, Purpose purpose) throws VrxException {
        if (tags.isEmpty()) {
            throw new RequestRefusedException(0, "no disk given to " + purpose.phrase);
        }
        Set<Integer> seen = new HashSet<Integer>();
        List<DevInfo> disks = new ArrayList<DevInfo>();
        for (int tag : tags) {
            requireNamedOnce(seen, tag);
            DevInfo disk = engine.requireDevice(tag, ObjectKind.DISK, ObjectKind.HOT_SPARE);
            if (ObjectKind.of(disk) == ObjectKind.HOT_SPARE) {
                throw refused(tag, "disk " + Text.tag(tag) + " is a hot spare" + (purpose == Purpose.BECOME_SPARE
                        ? " already" : ": remove it from the spares to let it " + purpose.phrase));
            }
            if (disk.isArray) {
                throw refused(tag, "disk " + Text.tag(tag) + " is already a member of array "
                        + Text.tag(disk.raidParentTag));
            }
            DeviceState state = DeviceState.of(disk);
            if (UNUSABLE.contains(state)) {
                throw refused(tag, "disk " + Text.tag(tag) + " is " + state.word() + ": it cannot " + purpose.phrase);
            }
            disks.add(disk);
        }
        return new FreeDisks(disks);
    }

    /** Refuses a disk the request named before (seen holds those it named so far). */
    static void requireNamedOnce(Set<Integer> seen, int tag) throws RequestRefusedException {
        if (!seen.add(tag)) {
            throw refused(tag, "disk " + Text.tag(tag) + " is named twice");
        }
    }

    /** The one controller of the disks and of the device given (an array to grow), if any. */
    int controller(DevInfo with) throws RequestRefusedException {
        DevInfo first = with != null ? with : disks.get(0);
        for (DevInfo disk : disks) {
            if (disk.hbaTag != first.hbaTag) {
                throw refused(disk.tag, names(first, disk) + " are on different controllers ("
                        + Text.tag(first.hbaTag) + " and " + Text.tag(disk.hbaTag) + ")");
            }
        }
        return first.hbaTag;
    }

    /** Refuses disks of different block sizes (or of another block size than the device given). */
    void oneBlockSize(DevInfo with) throws RequestRefusedException {
        DevInfo first = with != null ? with : disks.get(0);
        for (DevInfo disk : disks) {
            if (disk.blockSize != first.blockSize) {
                throw refused(disk.tag, names(first, disk) + " have different block sizes (" + first.blockSize
                        + " and " + disk.blockSize + " bytes)");
            }
        }
    }

    /** The tags in the order the natives take them. */
    long[] tags() {
        long[] tags = new long[disks.size()];
        for (int i = 0; i < tags.length; i++) {
            tags[i] = Text.unsigned(disks.get(i).tag);
        }
        return tags;
    }

    /** "disks 514 and 257", or "array 384 and disk 257". */
    private static String names(DevInfo first, DevInfo disk) {
        return ObjectKind.of(first) == ObjectKind.ARRAY
                ? "array " + Text.tag(first.tag) + " and disk " + Text.tag(disk.tag)
                : "disks " + Text.tag(first.tag) + " and " + Text.tag(disk.tag);
    }

    private static RequestRefusedException refused(int tag, String message) {
        return new RequestRefusedException(tag, message);
    }
}
