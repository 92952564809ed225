package com.qel.sysmgt.raidmgr.vrxctl;

/** The help texts: the overview of `vrxctl --help` and the page of `vrxctl COMMAND --help`. */
final class Help {
    static final String USAGE = "vrxctl [OPTIONS] COMMAND [ARGUMENTS]";
    /** The widest synopsis that keeps its summary on its line; a longer one has it on the next. */
    private static final int SYNOPSIS_WIDTH = 48;

    static final String OPTIONS = """
            options (before or after the command):
              --json          answer with one JSON document on stdout
              --trace         show the bridge's traces on stderr
              -v, --verbose   show the engine's start-up lines on stderr
              --bridge PATH   the bridge library (else -Dvrx.bridge=PATH, else VRX_BRIDGE)
              --version       the versions of vrxctl, the bridge and the engine
              -h, --help      this text; with a command, that command's page
            """;

    static final String NOTES = """
            TAG is an engine tag in decimal or 0x hexadecimal, 1 to 0xFFFFFFFF; the word before _TAG
            names the kind of object a place takes (CONTROLLER_TAG, ARRAY_TAG, DISK_TAG: a disk or hot
            spare, ENCLOSURE_TAG, DEVICE_TAG: a disk, hot spare, enclosure processor or array; TAG alone:
            any), and a tag of another kind is refused (exit status 6).
            Destructive commands ask on a terminal and need --yes otherwise; protected disks and disks
            holding a partition also need --force. The answer goes to stdout; progress, warnings and
            errors go to stderr.
            """;

    private Help() {
    }

    /** The overview (command null) or a command's page. */
    static String text(CommandTable commands, CommandTable.Command command) {
        return command == null ? overview(commands) : command(command);
    }

    /** The overview (command null) or a command's page as a JSON document. */
    static Object document(CommandTable commands, CommandTable.Command command) {
        return command == null
                ? Json.object().put("usage", USAGE).put("commands", commands.all().stream().map(Help::json).toList())
                : json(command);
    }

    private static Json.Obj json(CommandTable.Command command) {
        return Json.object().put("name", command.name()).put("usage", command.usageLine())
                .put("summary", command.summary()).put("example", command.example());
    }

    static String overview(CommandTable commands) {
        int width = Math.min(SYNOPSIS_WIDTH, commands.all().stream().mapToInt(c -> c.synopsis().length()).max().orElse(0));
        StringBuilder text = new StringBuilder("usage: " + USAGE + "\n\ncommands:\n");
        for (CommandTable.Command command : commands.all()) {
            String synopsis = command.synopsis();
            text.append(synopsis.length() > width ? "  " + synopsis + "\n" + " ".repeat(width + 4)
                    : String.format("  %-" + width + "s  ", synopsis)).append(command.summary()).append('\n');
        }
        return text.append('\n').append(OPTIONS).append('\n').append(NOTES).append('\n')
                .append(CommandFailure.EXIT_CODES).toString();
    }

    static String command(CommandTable.Command command) {
        String details = command.details() == null ? "" : "\n" + command.details();
        return "usage: " + command.usageLine() + "\n\n" + command.summary() + "\n" + details + "\nexample:\n  "
                + command.example() + "\n\nThe global options (vrxctl --help) apply too.\n";
    }
}
