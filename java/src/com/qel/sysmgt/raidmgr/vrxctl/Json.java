package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The JSON documents of --json: objects keep their fields in insertion order; values are strings,
 * numbers (a whole double without a decimal point), booleans, null, lists and nested objects.
 */
final class Json {
    private static final String INDENT = "  ";

    private Json() {
    }

    /** A JSON object, filled with put. */
    static final class Obj {
        private final Map<String, Object> fields = new LinkedHashMap<>();

        Obj put(String name, Object value) {
            fields.put(name, value);
            return this;
        }
    }

    static Obj object() {
        return new Obj();
    }

    /** The document as indented text, without a final newline. */
    static String write(Object value) {
        return write(value, false);
    }

    /** The document indented, or on one line; without a final newline. */
    static String write(Object value, boolean oneLine) {
        StringBuilder text = new StringBuilder();
        write(text, value, oneLine ? null : "");
        return text.toString();
    }

    /** Writes the value; a null indent writes it on one line. */
    private static void write(StringBuilder text, Object value, String indent) {
        if (value == null || value instanceof Boolean || value instanceof Integer || value instanceof Long
                || value instanceof Short || value instanceof Byte) {
            text.append(value);
        } else if (value instanceof Double number) {
            text.append(number == Math.rint(number) && Math.abs(number) < 1e15 ? Long.toString(number.longValue())
                    : Double.toString(number));
        } else if (value instanceof String string) {
            quote(text, string);
        } else if (value instanceof Obj object) {
            writeObject(text, object, indent);
        } else if (value instanceof List<?> list) {
            writeList(text, list, indent);
        } else {
            throw new IllegalArgumentException("no JSON form for " + value.getClass().getName());
        }
    }

    private static void writeObject(StringBuilder text, Obj object, String indent) {
        if (object.fields.isEmpty()) {
            text.append("{}");
            return;
        }
        String inner = indent == null ? null : indent + INDENT;
        char open = '{';
        for (Map.Entry<String, Object> field : object.fields.entrySet()) {
            text.append(open);
            newLine(text, inner);
            quote(text, field.getKey());
            text.append(inner == null ? ":" : ": ");
            write(text, field.getValue(), inner);
            open = ',';
        }
        newLine(text, indent);
        text.append('}');
    }

    private static void writeList(StringBuilder text, List<?> list, String indent) {
        if (list.isEmpty()) {
            text.append("[]");
            return;
        }
        String inner = indent == null ? null : indent + INDENT;
        char open = '[';
        for (Object element : list) {
            text.append(open);
            newLine(text, inner);
            write(text, element, inner);
            open = ',';
        }
        newLine(text, indent);
        text.append(']');
    }

    /** A line end and the indent; nothing in a one-line document. */
    private static void newLine(StringBuilder text, String indent) {
        if (indent != null) {
            text.append('\n').append(indent);
        }
    }

    private static void quote(StringBuilder text, String string) {
        text.append('"');
        for (int i = 0; i < string.length(); i++) {
            char c = string.charAt(i);
            switch (c) {
                case '"' -> text.append("\\\"");
                case '\\' -> text.append("\\\\");
                case '\n' -> text.append("\\n");
                case '\r' -> text.append("\\r");
                case '\t' -> text.append("\\t");
                default -> {
                    if (c < 0x20) {
                        text.append(String.format("\\u%04x", (int) c));
                    } else {
                        text.append(c);
                    }
                }
            }
        }
        text.append('"');
    }
}
