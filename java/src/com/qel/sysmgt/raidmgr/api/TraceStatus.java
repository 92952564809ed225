package com.qel.sysmgt.raidmgr.api;

import java.util.List;

/**
 * The engine status a failing native put in its trace text, where its result has none: the bridge
 * writes it after "error = 0x", "rtn = 0x", "error " (all hexadecimal) or "status is: " (decimal).
 */
final class TraceStatus {
    private static final String[] HEXADECIMAL_MARKS = {"error = 0x", "rtn = 0x", "error "};
    private static final String DECIMAL_MARK = "status is: ";
    private static final int MOST_DIGITS = 10;

    private TraceStatus() {
    }

    /** The status of the last trace that carries one, or NOT_REPORTED. */
    static EngineStatus in(List<String> traces) {
        for (int i = traces.size() - 1; i >= 0; i--) {
            Long status = statusIn(traces.get(i));
            if (status != null) {
                return EngineStatus.of(status);
            }
        }
        return EngineStatus.NOT_REPORTED;
    }

    private static Long statusIn(String trace) {
        for (String mark : HEXADECIMAL_MARKS) {
            Long value = numberAfter(trace, mark, 16);
            if (value != null) {
                return value;
            }
        }
        return numberAfter(trace, DECIMAL_MARK, 10);
    }

    /** The number written right after the mark, or null when the mark or its digits are not there. */
    private static Long numberAfter(String trace, String mark, int radix) {
        int start = trace.indexOf(mark);
        if (start < 0) {
            return null;
        }
        start += mark.length();
        int digits = start < trace.length() && trace.charAt(start) == '-' && radix == 10 ? start + 1 : start;
        int end = digits;
        while (end < trace.length() && end - digits < MOST_DIGITS && Character.digit(trace.charAt(end), radix) >= 0) {
            end++;
        }
        try {
            return end == digits ? null : Long.valueOf(Long.parseLong(trace.substring(start, end), radix));
        } catch (NumberFormatException e) {
            return null;
        }
    }
}
