package com.qel.sysmgt.raidmgr.vrxctl;

/** Ends vrxctl with a message on stderr and an exit code. */
final class CommandFailure extends Exception {
    static final int USAGE = 1;
    static final int BRIDGE = 2;
    static final int ENGINE = 3;
    static final int CONNECT = 4;
    static final int OPERATION = 5;

    private static final long serialVersionUID = 1L;

    final int exitCode;

    CommandFailure(int exitCode, String message) {
        super(message);
        this.exitCode = exitCode;
    }

    static CommandFailure usage(String message) {
        return new CommandFailure(USAGE, message);
    }

    static CommandFailure operation(String message) {
        return new CommandFailure(OPERATION, message);
    }
}
