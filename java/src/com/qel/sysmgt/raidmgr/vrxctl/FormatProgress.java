package com.qel.sysmgt.raidmgr.vrxctl;

import java.io.PrintStream;
import java.util.function.LongSupplier;

/**
 * Follows a format until the drive reports it complete. The bridge answers only "complete" (100) or
 * "not yet" (-1), so the bar is indeterminate: a block that sweeps to and fro, with the poll count.
 */
final class FormatProgress {
    static final long COMPLETE = 100;
    private static final int BAR_WIDTH = 20;
    private static final int BLOCK_WIDTH = 4;

    private final PrintStream out;
    private final long pollIntervalMillis;
    private final int maxPolls;

    FormatProgress(PrintStream out, long pollIntervalMillis, int maxPolls) {
        this.out = out;
        this.pollIntervalMillis = pollIntervalMillis;
        this.maxPolls = maxPolls;
    }

    /** Polls until complete; false when maxPolls polls did not see the end. */
    boolean follow(LongSupplier progress) throws InterruptedException {
        for (int poll = 1; poll <= maxPolls; poll++) {
            if (progress.getAsLong() == COMPLETE) {
                // Longer than any progress line, so it covers the last one completely.
                out.printf("\r[%s] 100%% after %d polls%n", "#".repeat(BAR_WIDTH), poll);
                return true;
            }
            out.printf("\r[%s] poll %d", sweep(poll), poll);
            out.flush();
            Thread.sleep(pollIntervalMillis);
        }
        out.println();
        return false;
    }

    /** The bar at a given poll: the block moves one step per poll and turns at both ends. */
    static String sweep(int poll) {
        int span = BAR_WIDTH - BLOCK_WIDTH;
        int step = poll % (2 * span);
        int start = step <= span ? step : 2 * span - step;
        return " ".repeat(start) + "=".repeat(BLOCK_WIDTH) + " ".repeat(span - start);
    }
}
