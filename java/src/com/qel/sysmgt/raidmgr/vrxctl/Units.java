package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.Locale;

/** Sizes and quantities with their unit. */
final class Units {
    static final int KILOBYTE = 1024;
    static final long MEGABYTE = 1L << 20;
    private static final String[] ABOVE_MEGABYTES = {"GB", "TB", "PB"};
    /** Each unit is this many of the one below. */
    private static final long STEP = KILOBYTE;

    private Units() {
    }

    /** Bytes in MB or more, as megabytes(): "2.0 GB"; below a megabyte as byteCount(). */
    static String bytes(long bytes) {
        return bytes < MEGABYTE ? byteCount(bytes) : megabytes(bytes / MEGABYTE);
    }

    /** A capacity as bytes() with its whole megabytes, as --json gives it: "2.0 GB (2048 MB)". */
    static String capacity(long bytes) {
        return bytes(bytes) + " (" + bytes / MEGABYTE + " MB)";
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
        return Words.count(blocks, "block", "blocks");
    }

    /** "512 bytes". */
    static String byteCount(long bytes) {
        return Words.count(bytes, "byte", "bytes");
    }

    /** "41 C". */
    static String celsius(long degrees) {
        return degrees + " C";
    }
}
