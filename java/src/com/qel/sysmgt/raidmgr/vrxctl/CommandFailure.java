package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.NotFoundException;
import com.qel.sysmgt.raidmgr.api.StartupException;
import com.qel.sysmgt.raidmgr.api.VrxException;

/** Ends a command with a message on stderr and one of vrxctl's exit codes. */
final class CommandFailure extends Exception {
    static final int USAGE = 1;
    static final int BRIDGE = 2;
    static final int ENGINE = 3;
    static final int CONNECT = 4;
    static final int OPERATION = 5;
    static final int NOT_FOUND = 6;

    /** The exit codes as `vrxctl --help` lists them. */
    static final String EXIT_CODES = """
            exit status:
              0  the command did what it says
              1  usage: a wrong argument or option, or a confirmation (--yes, --force) missing
              2  the bridge library cannot be loaded
              3  the engine cannot be started
              4  the engine refuses the connection
              5  the operation failed: the engine refused it or the device is not ready
              6  not found: no object has the tag given, or one of another kind
            """;

    private static final long serialVersionUID = 1L;

    final int exitCode;
    /** Whether the command's usage line follows the message (for usage failures). */
    final boolean showsUsage;

    CommandFailure(int exitCode, String message) {
        this(exitCode, message, exitCode == USAGE);
    }

    private CommandFailure(int exitCode, String message, boolean showsUsage) {
        super(message);
        this.exitCode = exitCode;
        this.showsUsage = showsUsage;
    }

    static CommandFailure usage(String message) {
        return new CommandFailure(USAGE, message);
    }

    /** The user answered no: a usage exit, without the usage line. */
    static CommandFailure declined(String message) {
        return new CommandFailure(USAGE, message, false);
    }

    static CommandFailure operation(String message) {
        return new CommandFailure(OPERATION, message);
    }

    static CommandFailure notFound(String message) {
        return new CommandFailure(NOT_FOUND, message);
    }

    /**
     * A failure of the typed API with the exit code of its kind: not found (a tag of no object, or
     * of another kind of object), the start-up steps, and every other refusal or engine failure.
     */
    static CommandFailure of(VrxException failure) {
        int code = OPERATION;
        if (failure instanceof NotFoundException) {
            code = NOT_FOUND;
        } else if (failure instanceof StartupException startup) {
            code = switch (startup.reason()) {
                case BRIDGE_NOT_LOADED -> BRIDGE;
                case ENGINE_NOT_STARTED -> ENGINE;
                case CONNECTION_REFUSED -> CONNECT;
            };
        }
        return new CommandFailure(code, failure.getMessage(), false);
    }
}
