package com.qel.sysmgt.raidmgr.api;

/** The engine's size units: it reports sizes as unsigned 32-bit counts of kilobytes or megabytes. */
final class Units {
    static final long KILOBYTE = 1024;
    static final long MEGABYTE = KILOBYTE * KILOBYTE;

    private Units() {
    }

    /** The bytes of an engine value in kilobytes. */
    static long kilobytes(int value) {
        return Text.unsigned(value) * KILOBYTE;
    }

    /** The bytes of an engine value in megabytes. */
    static long megabytes(int value) {
        return Text.unsigned(value) * MEGABYTE;
    }
}
