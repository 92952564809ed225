package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.Locale;

/** Sizes with their unit. */
final class Units {
    private static final String[] ABOVE_MEGABYTES = {"GB", "TB", "PB"};
    private static final long STEP = 1024;

    private Units() {
    }

    /** Megabytes (2^20 bytes) in the largest unit that leaves at least 1: "512 MB", "2.0 GB". */
    static String megabytes(long megabytes) {
        if (megabytes < STEP) {
            return megabytes + " MB";
        }
        double value = megabytes;
        int unit = -1;
        while (value >= STEP && unit + 1 < ABOVE_MEGABYTES.length) {
            value /= STEP;
            unit++;
        }
        return String.format(Locale.ROOT, "%.1f %s", value, ABOVE_MEGABYTES[unit]);
    }

    static String kilobytes(long kilobytes) {
        return kilobytes + " KB";
    }

    static String blocks(long blocks) {
        return blocks + (blocks == 1 ? " block" : " blocks");
    }

    static String bytes(long bytes) {
        return bytes + " bytes";
    }
}
