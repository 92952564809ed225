package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;

/** Engine tags as people type them (decimal or 0x hexadecimal, 1 to FFFFFFFFh) and as vrxctl shows them. */
final class Tags {
    private static final Pattern DECIMAL = Pattern.compile("[1-9][0-9]{0,9}");
    private static final Pattern HEXADECIMAL = Pattern.compile("0[xX][0-9a-fA-F]{1,8}");
    private static final long LARGEST = 0xFFFF_FFFFL;

    private Tags() {
    }

    /** The tag as the 32 bits of an int; a usage failure for anything but a tag in range. */
    static int parse(String text) throws CommandFailure {
        long value = -1;
        if (DECIMAL.matcher(text).matches()) {
            value = Long.parseLong(text);
        } else if (HEXADECIMAL.matcher(text).matches()) {
            value = Long.parseLong(text.substring(2), 16);
        }
        if (value < 1 || value > LARGEST) {
            throw CommandFailure.usage("not a tag: '" + text + "' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)");
        }
        return (int) value;
    }

    /** The tag in decimal, the way people type it. */
    static String text(int tag) {
        return Integer.toUnsignedString(tag);
    }

    /** The tag as a JSON number. */
    static long number(int tag) {
        return Integer.toUnsignedLong(tag);
    }

    /** "514 515 516". */
    static String joined(List<Integer> tags) {
        List<String> words = new ArrayList<>();
        for (int tag : tags) {
            words.add(text(tag));
        }
        return String.join(" ", words);
    }

    /** The tags as JSON numbers. */
    static List<Object> numbers(List<Integer> tags) {
        List<Object> numbers = new ArrayList<>();
        for (int tag : tags) {
            numbers.add(number(tag));
        }
        return numbers;
    }
}
