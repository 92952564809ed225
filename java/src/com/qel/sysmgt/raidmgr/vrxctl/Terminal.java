package com.qel.sysmgt.raidmgr.vrxctl;

/**
 * Which standard streams are terminals. Java cannot tell for stderr, so the launcher says it with
 * the system properties vrxctl.stdin.tty and vrxctl.stderr.tty ("true"); without them none is.
 */
record Terminal(boolean input, boolean errors) {
    static Terminal fromLauncher() {
        return new Terminal(Boolean.getBoolean("vrxctl.stdin.tty"), Boolean.getBoolean("vrxctl.stderr.tty"));
    }

    /** Someone can answer a question: the question goes to stderr, the answer comes from stdin. */
    boolean interactive() {
        return input && errors;
    }
}
