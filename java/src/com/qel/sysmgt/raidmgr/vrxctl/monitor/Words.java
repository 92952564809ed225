package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import java.util.Locale;

/** How the monitoring texts write tags, lists of them and the names of states. */
final class Words {
    private Words() {
    }

    /** A tag in unsigned decimal, the way people type it. */
    static String tag(int tag) {
        return Integer.toUnsignedString(tag);
    }

    /** "1 hot spare", "2 hot spares". */
    static String count(long count, String what) {
        return count + " " + what + (count == 1 ? "" : "s");
    }

    /** A whole number without decimals ("41"), any other with one ("35.6"). */
    static String number(double value) {
        return value == Math.rint(value) ? String.valueOf((long) value) : String.format(Locale.ROOT, "%.1f", value);
    }

    /** An enum constant as a label value or a name in an option: "not_installed", "extended_verify". */
    static String label(Enum<?> constant) {
        return constant.name().toLowerCase(Locale.ROOT);
    }

    /** A label value as a name in an option: "array_failed" becomes "array-failed". */
    static String dashed(Enum<?> constant) {
        return label(constant).replace('_', '-');
    }
}
