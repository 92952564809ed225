package com.qel.sysmgt.raidmgr.api;

import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * An engine status with its name: the 32-bit result of an engine message, 0 for success, bit 31
 * set for a failure and clear for a warning. The names are those of the project's simulated engine
 * and of the bridge's own statuses (one table, generated from their headers); a code the table
 * does not hold is named {@code UNKNOWN}. Natives answer most statuses with bit 31 cleared:
 * {@link #fromResult} gives the status such a result stands for.
 */
public final class EngineStatus {
    private static final long ERROR_BIT = 0x8000_0000L;
    private static final long CODE_MASK = 0xFFFF_FFFFL;
    private static final Map<Long, EngineStatus> KNOWN = index(StatusTable.rows());

    /** Success. */
    public static final EngineStatus OK = named("OK");
    /** The tag names no object. */
    public static final EngineStatus UNKNOWN_TAG = named("UNKNOWN_TAG");
    /** An input field has a value the engine does not allow. */
    public static final EngineStatus INVALID_PARAMETER = named("INVALID_PARAMETER");
    /** The message is not meant for this kind of object. */
    public static final EngineStatus WRONG_OBJECT = named("WRONG_OBJECT");
    /** The SCSI command was refused. */
    public static final EngineStatus CHECK_CONDITION = named("CHECK_CONDITION");
    /** The device is not ready (formatting, failed). */
    public static final EngineStatus NOT_READY = named("NOT_READY");
    /** The object is busy (a format or a task runs, or it is a member of an array). */
    public static final EngineStatus BUSY = named("BUSY");
    /** No background task runs on the object. */
    public static final EngineStatus NO_TASK = named("NO_TASK");
    /** The object's state forbids the request. */
    public static final EngineStatus WRONG_STATE = named("WRONG_STATE");
    /** The bridge's own failure, 80000000h: memory, the connect check, a request too long to send. */
    public static final EngineStatus BRIDGE_FAILURE = named("BRIDGE_FAILURE");
    /**
     * No status at all: the native answers only that it failed (false, or a value it has no
     * status in), and the bridge traced none. Its code, -1, is no 32-bit value.
     */
    public static final EngineStatus NOT_REPORTED = new EngineStatus(-1, "NOT_REPORTED",
            "the bridge reports that the call failed, without the engine's status");

    private final long code;
    private final String name;
    private final String meaning;

    EngineStatus(long code, String name, String meaning) {
        this.code = code;
        this.name = name;
        this.meaning = meaning;
    }

    /**
     * The status of a code as the engine answered it.
     *
     * @param code the 32-bit status, its bits in the low 32 bits of the long (a negative int may be
     *     given as it is: only its low 32 bits count)
     * @return the named status, or one named {@code UNKNOWN} with that code
     */
    public static EngineStatus of(long code) {
        long status = code & CODE_MASK;
        EngineStatus known = KNOWN.get(status);
        return known != null ? known : new EngineStatus(status, "UNKNOWN", "a status this bridge has no name for");
    }

    /**
     * The status an int result of a native stands for. Most natives clear bit 31 (80000105h arrives
     * as 105h), a few keep it; so a result with bit 31 clear is taken as the failure of that code
     * when the table names one, and as the code itself otherwise (0 is {@link #OK}).
     *
     * @param result the native's int result
     * @return the status
     */
    public static EngineStatus fromResult(int result) {
        long value = result & CODE_MASK;
        if (value == 0 || (value & ERROR_BIT) != 0) {
            return of(value);
        }
        EngineStatus failure = KNOWN.get(value | ERROR_BIT);
        return failure != null ? failure : of(value);
    }

    /**
     * Every status the table names, in the order of their headers.
     *
     * @return the statuses, unmodifiable
     */
    public static List<EngineStatus> known() {
        return Collections.unmodifiableList(new ArrayList<EngineStatus>(KNOWN.values()));
    }

    /**
     * The code.
     *
     * @return the 32-bit status (0 to FFFFFFFFh), or -1 for {@link #NOT_REPORTED}
     */
    public long code() {
        return code;
    }

    /**
     * The name.
     *
     * @return the name, such as {@code BUSY}, {@code UNKNOWN} for a code the table lacks
     */
    public String name() {
        return name;
    }

    /**
     * What the status means.
     *
     * @return a short text, such as "object busy (format running, array member)"
     */
    public String meaning() {
        return meaning;
    }

    /**
     * Whether the status is a failure.
     *
     * @return true for bit 31 set, and for {@link #NOT_REPORTED}
     */
    public boolean isFailure() {
        return code < 0 || (code & ERROR_BIT) != 0;
    }

    /**
     * The code in hexadecimal with the name and meaning.
     *
     * @return for example "8000010Ah BUSY (object busy (format running, array member))"
     */
    @Override
    public String toString() {
        String hex = code < 0 ? "no status" : String.format("%08Xh", code);
        return hex + " " + name + " (" + meaning + ")";
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof EngineStatus && ((EngineStatus) other).code == code;
    }

    @Override
    public int hashCode() {
        return Long.valueOf(code).hashCode();
    }

    private static Map<Long, EngineStatus> index(EngineStatus[] rows) {
        Map<Long, EngineStatus> known = new LinkedHashMap<Long, EngineStatus>();
        for (EngineStatus row : rows) {
            known.put(row.code, row);
        }
        return known;
    }

    private static EngineStatus named(String name) {
        for (EngineStatus status : KNOWN.values()) {
            if (status.name.equals(name)) {
                return status;
            }
        }
        throw new IllegalStateException("the status table names no " + name);
    }
}
