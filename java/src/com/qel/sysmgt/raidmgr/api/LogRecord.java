package com.qel.sysmgt.raidmgr.api;

import java.io.UnsupportedEncodingException;

/**
 * One record of a controller's event log, decoded: its type and category, and for an event its
 * sequence number, the controller's clock, the tag of the object concerned and its text; the
 * configuration record gives the controller's vendor, product and firmware as its text. The raw
 * bytes stay available.
 */
public final class LogRecord {
    /** The bytes the bridge puts before the payload: tag, type, category, header byte, len. */
    static final int HEADER_BYTES = 5;
    private static final int EVENT_HEAD = 12;
    private static final int[][] CONFIGURATION_TEXTS = {{0, 9}, {9, 17}, {26, 32}};

    private final int controllerTag;
    private final byte[] raw;
    private final int type;
    private final int category;
    private final int headerByte;
    private final byte[] payload;
    private final boolean event;
    private final long sequence;
    private final int tag;
    private final long timeMillis;
    private final String text;

    /** A record as nReadLog hands it over: at least the 5 header bytes. */
    LogRecord(int controllerTag, byte[] raw) {
        this.controllerTag = controllerTag;
        this.raw = raw.clone();
        type = raw[1] & 0xFF;
        category = raw[2] & 0xFF;
        headerByte = raw[3] & 0xFF;
        payload = new byte[Math.min(raw.length, HEADER_BYTES + (raw[4] & 0xFF)) - HEADER_BYTES];
        System.arraycopy(raw, HEADER_BYTES, payload, 0, payload.length);
        LogEventType kind = LogEventType.of(type);
        event = kind.isEvent() && payload.length >= EVENT_HEAD;
        sequence = event ? u32(0) : 0;
        tag = event ? (int) u32(4) : 0;
        timeMillis = event ? u32(8) : 0;
        text = event ? text(EVENT_HEAD, payload.length - EVENT_HEAD)
                : kind == LogEventType.CONFIGURATION ? configuration() : "";
    }

    private long u32(int offset) {
        return (payload[offset] & 0xFFL) | (payload[offset + 1] & 0xFFL) << 8 | (payload[offset + 2] & 0xFFL) << 16
                | (payload[offset + 3] & 0xFFL) << 24;
    }

    /** The text of width bytes at offset, up to its first zero byte; what lies past the payload is empty. */
    private String text(int offset, int width) {
        int start = Math.min(offset, payload.length);
        int limit = Math.min(payload.length, offset + width);
        int end = start;
        while (end < limit && payload[end] != 0) {
            end++;
        }
        try {
            return new String(payload, start, end - start, "UTF-8");
        } catch (UnsupportedEncodingException e) {
            throw new IllegalStateException("UTF-8 is always supported", e);
        }
    }

    private String configuration() {
        StringBuilder texts = new StringBuilder();
        for (int[] field : CONFIGURATION_TEXTS) {
            String value = text(field[0], field[1]).trim();
            if (!value.isEmpty()) {
                texts.append(texts.length() == 0 ? "" : " ").append(value);
            }
        }
        return texts.toString();
    }

    /**
     * The controller whose log holds the record.
     *
     * @return the controller's tag
     */
    public int controllerTag() {
        return controllerTag;
    }

    /**
     * The record's type.
     *
     * @return the type, 0 to 96 (the bridge hands over no other)
     */
    public int type() {
        return type;
    }

    /**
     * The record's type by name.
     *
     * @return the type, UNKNOWN for one this API has no name for
     */
    public LogEventType eventType() {
        return LogEventType.of(type);
    }

    /**
     * What the record concerns.
     *
     * @return the category, UNKNOWN for a code this API has no name for
     */
    public LogCategory category() {
        return LogCategory.of(category);
    }

    /**
     * The category's code.
     *
     * @return 0 to 15
     */
    public int categoryCode() {
        return category;
    }

    /**
     * The record header's byte 2 (for an event, its code).
     *
     * @return 0 to 255
     */
    public int headerByte() {
        return headerByte;
    }

    /**
     * Whether the record carries an event: sequence, time, tag and text.
     *
     * @return true when it does
     */
    public boolean hasEvent() {
        return event;
    }

    /**
     * The event's sequence number, counted over the engine's events.
     *
     * @return 0 to FFFFFFFFh; 0 when {@link #hasEvent()} is false
     */
    public long sequence() {
        return sequence;
    }

    /**
     * The tag of the object the event concerns.
     *
     * @return the tag; 0 for the whole system, and when {@link #hasEvent()} is false
     */
    public int tag() {
        return tag;
    }

    /**
     * When the event happened.
     *
     * @return the controller's clock in milliseconds (its low 32 bits); 0 when {@link #hasEvent()}
     *     is false
     */
    public long timeMillis() {
        return timeMillis;
    }

    /**
     * What happened.
     *
     * @return the event's text; for the configuration record its vendor, product and firmware;
     *     empty for any other record
     */
    public String text() {
        return text;
    }

    /**
     * The record's payload.
     *
     * @return a copy of the len bytes after the header
     */
    public byte[] payload() {
        return payload.clone();
    }

    /**
     * The record as the bridge handed it over: the low 8 bits of the controller tag, the type, the
     * category, the header byte, len, then the payload.
     *
     * @return a copy of the bytes
     */
    public byte[] raw() {
        return raw.clone();
    }

    /** "#12 at 5250 ms, 514: Disk failed", or the type and text of a record without an event. */
    @Override
    public String toString() {
        if (!event) {
            return Text.word(eventType()) + " (type " + type + ")"
                    + (text.isEmpty() ? "" : ": " + text);
        }
        return "#" + sequence + " at " + timeMillis + " ms, " + Text.tag(tag) + ": " + text;
    }
}
