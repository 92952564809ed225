package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.vrxctl.monitor.Level;
import java.util.Arrays;
import java.util.stream.Collectors;

/**
 * The manual page of vrxctl in troff (man(7) macros), made from the command table and the texts
 * of the help, so that it says what `vrxctl --help` says: the packages install it as vrxctl(1).
 */
final class ManPage {
    private static final String ENVIRONMENT = """
            VRX_BRIDGE|the bridge library, unless --bridge or -Dvrx.bridge names one
            VRX_REGISTRY_FILE|off Windows, the .reg file the bridge reads the engine's registered path from
            VRXSIM_SCENARIO|the scenario the simulated engine starts from (its built-in default otherwise)
            VRXSIM_STATE|a file that carries the simulated engine's state from one run to the next
            """;

    /** A check's exit statuses, "0 OK, 1 WARNING, ...". */
    private static final String PLUGIN_EXIT_CODES = Arrays.stream(Level.values())
            .map(level -> level.exitStatus() + " " + level.name()).collect(Collectors.joining(", "));

    private ManPage() {
    }

    static String page(CommandTable commands) {
        StringBuilder page = new StringBuilder()
                .append(".TH VRXCTL 1 \"\" \"vrxbridge ").append(escape(Vrxctl.version())).append("\" \"User Commands\"\n")
                .append(".SH NAME\nvrxctl \\- manage RAID controllers, disks, arrays and enclosures through the"
                        + " storage-management engine\n")
                .append(".SH SYNOPSIS\n.B vrxctl\n[\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n")
                .append(".SH DESCRIPTION\n")
                .append(paragraphs("""
                        vrxctl loads the bridge, starts the engine, connects, runs one command and disconnects. \
                        The answer goes to stdout, alone; progress, notes, warnings and errors go to stderr, each \
                        line starting with "vrxctl:". With --json every command answers with one JSON document, \
                        whose shape docs/vrxctl.md gives.

                        """ + Help.NOTES))
                .append(".SH COMMANDS\n");
        for (CommandTable.Command command : commands.all()) {
            page.append(".TP\n.B ").append(escape(command.synopsis())).append('\n')
                    .append(escape(command.summary())).append(".\n.br\nExample: \\fB").append(escape(command.example()))
                    .append("\\fR\n");
            if (command.details() != null) {
                page.append(".br\n.nf\n");
                command.details().lines().forEach(line -> page.append(escape(line)).append('\n'));
                page.append(".fi\n");
            }
        }
        page.append(".SH OPTIONS\n");
        for (String line : Help.OPTIONS.strip().lines().skip(1).toList()) {
            String[] parts = line.strip().split("\\s{2,}", 2);
            page.append(".TP\n.B ").append(escape(parts[0])).append('\n').append(escape(parts[1])).append('\n');
        }
        page.append(".SH EXIT STATUS\n");
        for (String line : CommandFailure.EXIT_CODES.strip().lines().skip(1).toList()) {
            String[] parts = line.strip().split("\\s+", 2);
            page.append(".TP\n.B ").append(parts[0]).append('\n').append(escape(parts[1])).append('\n');
        }
        for (CommandTable.Command command : commands.all()) {
            if (command.pluginCheck()) {
                page.append(".PP\n").append(escape(command.name())).append(" answers as a monitoring plugin does instead: "
                        + PLUGIN_EXIT_CODES + " (UNKNOWN also for a usage error or an engine out of reach).\n");
            }
        }
        page.append(".SH ENVIRONMENT\n");
        for (String line : ENVIRONMENT.lines().toList()) {
            String[] parts = line.split("\\|", 2);
            page.append(".TP\n.B ").append(parts[0]).append('\n').append(escape(parts[1])).append('\n');
        }
        return page.append(".SH FILES\nThe bash completion script: vrxctl completion prints it.\n")
                .append(".SH SEE ALSO\nThe documentation of the vrxbridge package: docs/vrxctl.md (exit codes, the"
                        + " --json documents), docs/java.md (the typed Java API), simulator/README.md.\n")
                .toString();
    }

    /** Paragraphs (blank-line separated) of running text. */
    private static String paragraphs(String text) {
        StringBuilder out = new StringBuilder();
        for (String paragraph : text.strip().split("\n\\s*\n")) {
            out.append(out.length() == 0 ? "" : ".PP\n").append(escape(paragraph.replace('\n', ' '))).append('\n');
        }
        return out.toString();
    }

    /** Text as troff takes it: backslashes escaped, hyphens as minus signs, no line starting with a control character. */
    static String escape(String text) {
        String escaped = text.replace("\\", "\\e").replace("-", "\\-");
        return escaped.startsWith(".") || escaped.startsWith("'") ? "\\&" + escaped : escaped;
    }
}
