package com.qel.sysmgt.raidmgr.vrxctl;

import java.io.PrintStream;

/**
 * Progress of a long operation on stderr: a bar redrawn in place on a terminal, otherwise one line
 * per whole-percent step, so a log or a pipe never receives a carriage return.
 */
final class Progress {
    private static final int BAR_WIDTH = 30;

    private final PrintStream err;
    private final boolean terminal;
    private final String label;
    private int shown = -1;

    Progress(PrintStream err, boolean terminal, String label) {
        this.err = err;
        this.terminal = terminal;
        this.label = label;
    }

    /** Shows percent (0 to 100) when it differs from what is shown. */
    void update(int percent) {
        int clamped = Math.max(0, Math.min(100, percent));
        if (clamped == shown) {
            return;
        }
        shown = clamped;
        if (terminal) {
            int filled = clamped * BAR_WIDTH / 100;
            err.printf("\r%s [%s%s] %3d%%", label, "#".repeat(filled), " ".repeat(BAR_WIDTH - filled), clamped);
        } else {
            err.printf("%s: %d%%%n", label, clamped);
        }
        err.flush();
    }

    /** Shows 100% when a percentage was shown before: the end of work that reports one. */
    void complete() {
        if (shown >= 0) {
            update(100);
        }
    }

    /** Ends the bar's line on a terminal; to be called once the operation stops, done or not. */
    void finish() {
        if (terminal && shown >= 0) {
            err.println();
        }
    }
}
