package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Human output as aligned columns, each as wide as its widest cell. A table made with fields() has no
 * header and reads as "name:  value" lines.
 */
final class Table {
    private static final String GAP = "  ";

    private final List<String[]> rows = new ArrayList<>();
    private final boolean[] rightAligned;
    private final int columns;

    /** A table with a header row; names starting with '>' are right-aligned (numbers, sizes). */
    Table(String... header) {
        columns = header.length;
        rightAligned = new boolean[columns];
        String[] names = new String[columns];
        for (int i = 0; i < columns; i++) {
            rightAligned[i] = header[i].startsWith(">");
            names[i] = rightAligned[i] ? header[i].substring(1) : header[i];
        }
        rows.add(names);
    }

    private Table(int columns) {
        this.columns = columns;
        this.rightAligned = new boolean[columns];
    }

    /** Name and value lines: add rows with field(name, value). */
    static Table fields() {
        return new Table(2);
    }

    Table row(Object... cells) {
        if (cells.length != columns) {
            throw new IllegalArgumentException(cells.length + " cells in a table of " + columns + " columns");
        }
        rows.add(Arrays.stream(cells).map(String::valueOf).toArray(String[]::new));
        return this;
    }

    Table field(String name, Object value) {
        return row(name + ":", value);
    }

    /** The rows, each ending with a newline; trailing blanks are not written. */
    String render() {
        int[] widths = new int[columns];
        for (String[] row : rows) {
            for (int i = 0; i < columns; i++) {
                widths[i] = Math.max(widths[i], row[i].length());
            }
        }
        StringBuilder text = new StringBuilder();
        for (String[] row : rows) {
            StringBuilder line = new StringBuilder();
            for (int i = 0; i < columns; i++) {
                String padding = " ".repeat(widths[i] - row[i].length());
                line.append(i == 0 ? "" : GAP).append(rightAligned[i] ? padding + row[i] : row[i] + padding);
            }
            text.append(line.toString().stripTrailing()).append('\n');
        }
        return text.toString();
    }
}
