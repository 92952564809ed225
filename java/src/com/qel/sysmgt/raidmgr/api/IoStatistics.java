package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.IoStats;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The I/O counters of a device (a disk or an array) or of a controller, as the engine keeps them:
 * unsigned 32-bit counts, by the names of the engine's statistics records ({@code read_cmds},
 * {@code hostReadSize_num64k}, {@code cachedBlks}, ...), in record order. A snapshot.
 */
public final class IoStatistics {
    /** The device counters, in the order of the engine's device statistics record. */
    static final String[] DEVICE_COUNTERS = {"read_cmds", "read_notCached", "read_lookAheadCmds",
        "read_lookAheadBlks", "read_lookAheadHits", "read_blksMissed", "read_blksHit", "read_seqLAblks",
        "read_seqLAhits", "hostReadSize_num1k", "hostReadSize_num2k", "hostReadSize_num4k", "hostReadSize_num8k",
        "hostReadSize_num16k", "hostReadSize_num32k", "hostReadSize_num64k", "hostReadSize_num128k",
        "hostReadSize_num256k", "hostReadSize_num512k", "hostReadSize_num1M", "hostReadSize_num1Mplus",
        "write_cmds", "write_notCached", "write_writeThru", "write_writeArounds", "write_softErrors",
        "write_blksHit", "write_idleWrBacks", "write_activeWrBacks", "write_wrBackBlks", "write_wrCleanBlks",
        "hostWriteSize_num1k", "hostWriteSize_num2k", "hostWriteSize_num4k", "hostWriteSize_num8k",
        "hostWriteSize_num16k", "hostWriteSize_num32k", "hostWriteSize_num64k", "hostWriteSize_num128k",
        "hostWriteSize_num256k", "hostWriteSize_num512k", "hostWriteSize_num1M", "hostWriteSize_num1Mplus",
        "disconnects", "numPassThru", "numSG", "numStripeXing", "phyReadSize_num1k", "phyReadSize_num2k",
        "phyReadSize_num4k", "phyReadSize_num8k", "phyReadSize_num16k", "phyReadSize_num32k",
        "phyReadSize_num64k", "phyReadSize_num128k", "phyReadSize_num256k", "phyReadSize_num512k",
        "phyReadSize_num1M", "phyReadSize_num1Mplus", "phyReadSize_cmds", "phyWriteSize_num1k",
        "phyWriteSize_num2k", "phyWriteSize_num4k", "phyWriteSize_num8k", "phyWriteSize_num16k",
        "phyWriteSize_num32k", "phyWriteSize_num64k", "phyWriteSize_num128k", "phyWriteSize_num256k",
        "phyWriteSize_num512k", "phyWriteSize_num1M", "phyWriteSize_num1Mplus", "phyWriteSize_cmds"};
    /** The controller counters, in the order of the engine's controller statistics record. */
    static final String[] CONTROLLER_COUNTERS = {"scsiResets", "totalCacheBlks", "cachedBlks", "dirtyBlks",
        "lockedBlks", "unalignedXfrs", "lookAheadBlks", "badBlocks", "cmdCount"};
    /** The bins of each transfer size histogram, after its prefix and "num". */
    private static final String[] SIZE_BINS = {"1k", "2k", "4k", "8k", "16k", "32k", "64k", "128k", "256k", "512k",
        "1M", "1Mplus"};

    private final int tag;
    private final boolean controller;
    private final Map<String, Long> counters;

    private IoStatistics(int tag, boolean controller, Map<String, Long> counters) {
        this.tag = tag;
        this.controller = controller;
        this.counters = Collections.unmodifiableMap(counters);
    }

    /** The counters of one kind that the bridge set in the object. */
    static IoStatistics of(int tag, boolean controller, IoStats stats) {
        Map<String, Long> counters = new LinkedHashMap<String, Long>();
        for (String name : controller ? CONTROLLER_COUNTERS : DEVICE_COUNTERS) {
            try {
                counters.put(name, IoStats.class.getField(name).getLong(stats));
            } catch (NoSuchFieldException | IllegalAccessException e) {
                throw new IllegalStateException("IoStats has no public long field " + name, e);
            }
        }
        return new IoStatistics(tag, controller, counters);
    }

    /**
     * The object counted.
     *
     * @return the tag of the device or controller
     */
    public int tag() {
        return tag;
    }

    /**
     * Whether these are a controller's counters rather than a device's.
     *
     * @return true for a controller's
     */
    public boolean isController() {
        return controller;
    }

    /**
     * Every counter, by its name in the engine's record, in record order.
     *
     * @return the counters, unmodifiable
     */
    public Map<String, Long> counters() {
        return counters;
    }

    /**
     * One counter.
     *
     * @param name its name in the engine's record, for example "read_cmds" or "cachedBlks"
     * @return its value, 0 to FFFFFFFFh
     * @throws IllegalArgumentException when these counters have none of that name
     */
    public long counter(String name) {
        Long value = counters.get(name);
        if (value == null) {
            throw new IllegalArgumentException("the " + (controller ? "controller" : "device")
                    + " counters have none named " + name);
        }
        return value;
    }

    /**
     * The read commands of a device.
     *
     * @return the count
     * @throws IllegalArgumentException for a controller's counters
     */
    public long readCommands() {
        return counter("read_cmds");
    }

    /**
     * The write commands of a device.
     *
     * @return the count
     * @throws IllegalArgumentException for a controller's counters
     */
    public long writeCommands() {
        return counter("write_cmds");
    }

    /**
     * A device's histogram of transfer sizes: "hostReadSize_", "hostWriteSize_" (what the host
     * asked for), "phyReadSize_" or "phyWriteSize_" (what went to the disks).
     *
     * @param prefix the histogram's prefix
     * @return the counts of the bins 1k, 2k, 4k, ... 1M and above 1M, in that order
     * @throws IllegalArgumentException for a controller's counters or another prefix
     */
    public List<Long> sizeHistogram(String prefix) {
        List<Long> counts = new ArrayList<Long>();
        for (String bin : SIZE_BINS) {
            counts.add(counter(prefix + "num" + bin));
        }
        return Collections.unmodifiableList(counts);
    }
}
