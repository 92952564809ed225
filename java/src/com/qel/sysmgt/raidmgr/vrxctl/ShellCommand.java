package com.qel.sysmgt.raidmgr.vrxctl;

import java.io.BufferedReader;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * vrxctl shell: command lines from a file or stdin, run one after the other in this process, on one
 * engine connection, so that a change made by one line is seen by the next. A line holds a command as
 * it would follow "vrxctl"; '#' starts a comment; words may be quoted with ' or ". FILE "-" (or none)
 * is stdin. The run stops at the first line that fails (its exit status is the shell's) unless
 * --keep-going is given; then every line runs and the status is that of the first failure. Under
 * --json each line's document takes one line of stdout.
 */
final class ShellCommand {
    private ShellCommand() {
    }

    static void register(CommandTable table) {
        table.addLocal("shell", "[FILE] [--keep-going]",
                "run commands from FILE (or stdin, also as -), one per line, in one process",
                "printf 'fail 259 --yes\\ndevice 259\\n' | vrxctl shell", ShellCommand::shell);
    }

    private static void shell(Call call) throws CommandFailure {
        String file = "-".equals(call.text("FILE")) ? null : call.text("FILE");
        boolean keepGoing = call.flag("--keep-going");
        int firstFailure = 0;
        int firstFailedLine = 0;
        int failed = 0;
        int lineCount = 0;
        try (BufferedReader lines = file == null ? call.context().in() : open(file)) {
            String line;
            for (int number = 1; (line = lines.readLine()) != null; number++) {
                List<String> words = words(line, number);
                if (words.isEmpty()) {
                    continue;
                }
                lineCount++;
                int status = runLine(call, words, number);
                if (status == 0) {
                    continue;
                }
                failed++;
                if (firstFailure == 0) {
                    firstFailure = status;
                    firstFailedLine = number;
                }
                if (!keepGoing) {
                    break;
                }
            }
        } catch (IOException e) {
            throw CommandFailure.operation("cannot read " + (file == null ? "stdin" : file) + ": " + e.getMessage());
        }
        if (firstFailure == 0) {
            return;
        }
        throw new CommandFailure(firstFailure, keepGoing
                ? Words.count(failed, "command", "commands") + " of " + lineCount + " failed; the first, line "
                        + firstFailedLine + ", with exit status " + firstFailure
                : "shell stopped at line " + firstFailedLine + ": it failed with exit status " + firstFailure);
    }

    private static int runLine(Call call, List<String> words, int number) throws CommandFailure {
        if (words.get(0).equals("shell")) {
            throw CommandFailure.usage("line " + number + ": a shell cannot run a shell");
        }
        List<String> arguments = new ArrayList<>(call.shown().words());
        arguments.addAll(words);
        return new Vrxctl(call.context().at("line " + number + ": ")).run(arguments);
    }

    private static BufferedReader open(String file) throws CommandFailure {
        try {
            return Files.newBufferedReader(Path.of(file), StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw CommandFailure.usage("cannot open " + file + ": " + e.getMessage());
        }
    }

    /** The words of a line: blanks separate, quotes group, '#' outside quotes ends the line. */
    static List<String> words(String line, int number) throws CommandFailure {
        List<String> words = new ArrayList<>();
        StringBuilder word = null;
        char quote = 0;
        for (int i = 0; i < line.length(); i++) {
            char c = line.charAt(i);
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                } else {
                    word.append(c);
                }
            } else if (c == '\'' || c == '"') {
                quote = c;
                word = word == null ? new StringBuilder() : word;
            } else if (c == '#' && word == null) {
                break;
            } else if (Character.isWhitespace(c)) {
                if (word != null) {
                    words.add(word.toString());
                    word = null;
                }
            } else {
                word = word == null ? new StringBuilder() : word;
                word.append(c);
            }
        }
        if (quote != 0) {
            throw CommandFailure.usage("line " + number + ": unterminated " + quote + " quote");
        }
        if (word != null) {
            words.add(word.toString());
        }
        return words;
    }
}
