package com.qel.sysmgt.raidmgr.api;

/**
 * The state of an enclosure's slot, fan, power supply or sensor: the SES element status codes, and
 * what a SAF-TE processor reports read the same way.
 */
public enum ElementState {
    /** The element's state is not reported (SES code 0). */
    UNSUPPORTED,
    /** Working (SES code 1; SAF-TE: operational, or a slot with a device in it). */
    OK,
    /** A critical condition (SES code 2; SAF-TE: a slot whose device is faulty). */
    CRITICAL,
    /** A noncritical condition (SES code 3). */
    NONCRITICAL,
    /** An unrecoverable condition (SES code 4). */
    UNRECOVERABLE,
    /** Not installed (SES code 5; SAF-TE: not installed, or an empty slot). */
    NOT_INSTALLED,
    /** Not known (SES code 6; SAF-TE: unknown, or a code this API has no state for). */
    UNKNOWN,
    /** Installed but not available (SES code 7). */
    NOT_AVAILABLE,
    /** Malfunctioning (SAF-TE; a stopped fan reports so). */
    MALFUNCTIONING;

    private static final ElementState[] SES = {UNSUPPORTED, OK, CRITICAL, NONCRITICAL, UNRECOVERABLE, NOT_INSTALLED,
        UNKNOWN, NOT_AVAILABLE};

    /**
     * Whether the element reports a fault: a critical, noncritical or unrecoverable condition, or a
     * malfunction. An element that is not installed, not available or of unknown state reports none.
     *
     * @return true for {@link #CRITICAL}, {@link #NONCRITICAL}, {@link #UNRECOVERABLE} and
     *     {@link #MALFUNCTIONING}
     */
    public boolean isFault() {
        return this == CRITICAL || this == NONCRITICAL || this == UNRECOVERABLE || this == MALFUNCTIONING;
    }

    /**
     * The state as a word.
     *
     * @return the name in lower case with spaces, for example "not installed"
     */
    public String word() {
        return Text.word(this);
    }

    /** The state of an SES element status code (the low 4 bits of element byte 0). */
    static ElementState ofSes(int code) {
        return code >= 0 && code < SES.length ? SES[code] : UNKNOWN;
    }
}
