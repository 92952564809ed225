package com.qel.sysmgt.raidmgr.vrxctl;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HexFormat;
import java.util.List;
import java.util.Map;

/**
 * A capture file made by the capture shim: JSON lines, a header naming the format, its version, the
 * engine and the start time, then one exchange with the engine per line. The shim appends, so a file
 * holds one run after another, each from its header on.
 */
record CaptureFile(List<CaptureFile.Run> runs) {
    static final String FORMAT = "vrxcapture";
    static final long VERSION = 1;

    /** One run of the shim: its header's start and engine, and its exchanges in order. */
    record Run(String started, String engine, List<Exchange> exchanges) {
    }

    /** One engine call: the bytes are null where the caller passed no buffer. */
    record Exchange(long ms, long engineId, int message, long tag, byte[] input, long status, byte[] reply) {
    }

    static CaptureFile read(Path path) throws CommandFailure {
        List<String> lines;
        try {
            lines = Files.readAllLines(path, StandardCharsets.UTF_8);
        } catch (NoSuchFileException e) {
            throw CommandFailure.operation(path + ": no such file");
        } catch (IOException e) {
            throw CommandFailure.operation(path + ": cannot read the capture (" + e + ")");
        }
        if (lines.isEmpty()) {
            throw CommandFailure.operation(path + ": the capture is empty");
        }
        int number = 1;
        try {
            List<Run> runs = new ArrayList<>();
            for (; number <= lines.size(); number++) {
                Map<String, Object> line = FlatJson.parse(lines.get(number - 1));
                if (number == 1 || line.containsKey("format")) {
                    checkHeader(line);
                    runs.add(new Run(text(line, "started"), text(line, "engine"), new ArrayList<>()));
                } else {
                    runs.get(runs.size() - 1).exchanges().add(exchange(line));
                }
            }
            return new CaptureFile(runs);
        } catch (IllegalArgumentException e) {
            throw CommandFailure.operation(path + ": line " + number + ": " + e.getMessage());
        }
    }

    private static void checkHeader(Map<String, Object> header) {
        if (!FORMAT.equals(header.get("format"))) {
            throw new IllegalArgumentException("not a capture (its first line does not name the format \""
                    + FORMAT + "\")");
        }
        long version = number(header, "version");
        if (version != VERSION) {
            throw new IllegalArgumentException("capture format version " + version + " (vrxctl reads version "
                    + VERSION + ")");
        }
    }

    private static Exchange exchange(Map<String, Object> line) {
        return new Exchange(number(line, "ms"), number(line, "engineId"), (int) number(line, "message"),
                number(line, "tag"), bytes(line, "input"), number(line, "status"), bytes(line, "reply"));
    }

    private static long number(Map<String, Object> object, String key) {
        if (!(object.get(key) instanceof Long value)) {
            throw new IllegalArgumentException("\"" + key + "\" is missing or not a number");
        }
        return value;
    }

    private static String text(Map<String, Object> object, String key) {
        return object.get(key) instanceof String value ? value : "";
    }

    private static byte[] bytes(Map<String, Object> object, String key) {
        if (!object.containsKey(key)) {
            throw new IllegalArgumentException("\"" + key + "\" is missing");
        }
        Object value = object.get(key);
        if (value == null) {
            return null;
        }
        try {
            if (value instanceof String hex) {
                return HexFormat.of().parseHex(hex);
            }
        } catch (IllegalArgumentException e) {
            // Falls through to the message below.
        }
        throw new IllegalArgumentException("\"" + key + "\" is not a hexadecimal text");
    }

    /** The one-level JSON objects of a capture: texts, whole numbers and null as values. */
    static final class FlatJson {
        private final String text;
        private int at;

        private FlatJson(String text) {
            this.text = text;
        }

        static Map<String, Object> parse(String line) {
            FlatJson parser = new FlatJson(line.strip());
            Map<String, Object> object = parser.object();
            if (parser.at != parser.text.length()) {
                throw new IllegalArgumentException("text after the object");
            }
            return object;
        }

        private Map<String, Object> object() {
            Map<String, Object> object = new HashMap<>();
            expect('{');
            if (peek() == '}') {
                at++;
                return object;
            }
            do {
                String key = string();
                expect(':');
                object.put(key, value());
            } while (next() == ',');
            at--;
            expect('}');
            return object;
        }

        private Object value() {
            char c = peek();
            if (c == '"') {
                return string();
            }
            if (text.startsWith("null", at)) {
                at += 4;
                return null;
            }
            int start = at;
            while (at < text.length() && (Character.isDigit(text.charAt(at)) || text.charAt(at) == '-')) {
                at++;
            }
            try {
                return Long.parseLong(text.substring(start, at));
            } catch (NumberFormatException e) {
                throw new IllegalArgumentException("expected a text, a whole number or null at column " + (start + 1));
            }
        }

        private String string() {
            expect('"');
            StringBuilder result = new StringBuilder();
            for (char c = next(); c != '"'; c = next()) {
                if (c == '\\') {
                    char escaped = next();
                    switch (escaped) {
                        case 'u' -> {
                            result.append((char) Integer.parseInt(text.substring(at, Math.min(at + 4, text.length())), 16));
                            at += 4;
                        }
                        case 'n' -> result.append('\n');
                        case 't' -> result.append('\t');
                        case 'r' -> result.append('\r');
                        default -> result.append(escaped);
                    }
                } else {
                    result.append(c);
                }
            }
            return result.toString();
        }

        private char peek() {
            if (at >= text.length()) {
                throw new IllegalArgumentException("unexpected end of the line");
            }
            return text.charAt(at);
        }

        private char next() {
            char c = peek();
            at++;
            return c;
        }

        private void expect(char wanted) {
            if (next() != wanted) {
                throw new IllegalArgumentException("expected '" + wanted + "' at column " + at);
            }
        }
    }
}
