package com.qel.sysmgt.raidmgr.api;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Reads a controller's event log onwards: each {@link #read()} returns the records after those of
 * the previous read and moves the cursor past them. Keep {@link #position()} to read on from the
 * same place with a later cursor ({@link Events#log(int, long)}). Safe to share between threads.
 */
public final class LogCursor {
    private final Engine engine;
    private final int controllerTag;
    private long position;
    /** Whether the position the cursor was made with has been seen to be a record's start. */
    private boolean positionChecked;

    LogCursor(Engine engine, int controllerTag, long position) {
        this.engine = engine;
        this.controllerTag = controllerTag;
        this.position = position;
    }

    /**
     * The controller whose log the cursor reads.
     *
     * @return the controller's tag
     */
    public int controllerTag() {
        return controllerTag;
    }

    /**
     * Where the next read starts.
     *
     * @return the position, counted in bytes of log records
     */
    public synchronized long position() {
        return position;
    }

    /**
     * Reads the records from the cursor's position to the end of the log as it stands, and moves
     * the cursor past them. The bridge hands over events and the configuration record; the log's
     * housekeeping and end markers it keeps to itself.
     *
     * <p>The first read of a cursor made with a position refuses one that is not where a record
     * starts or the log ends: the bridge answers such a position as it answers the end.
     *
     * @return the records, oldest first; empty when nothing is new
     * @throws RequestRefusedException when the cursor's position is inside a record or past the end
     * @throws EngineException when the bridge hands over a record too short to hold its header
     * @throws VrxException when the session is closed
     */
    public synchronized List<LogRecord> read() throws VrxException {
        return engine.call(b -> {
            long next = b.nReadLog(controllerTag, position, 0, 0);
            if (!positionChecked && next == position && b.records.isEmpty()) {
                requireRecordStart(b);
            }
            positionChecked = true;
            List<LogRecord> records = new ArrayList<LogRecord>();
            for (byte[] raw : b.records) {
                if (raw == null || raw.length < LogRecord.HEADER_BYTES) {
                    throw new EngineException(controllerTag, "cannot read the event log of " + Text.tag(controllerTag)
                            + ": the bridge handed over a record of " + (raw == null ? 0 : raw.length) + " bytes",
                            EngineStatus.NOT_REPORTED);
                }
                records.add(new LogRecord(controllerTag, raw));
            }
            // A page with no record area makes the bridge answer 0: that is no way back to the start.
            if (next >= position || !records.isEmpty()) {
                position = next;
            }
            return Collections.unmodifiableList(records);
        });
    }

    /** Refuses a position other than 0 and the log's end, which a read from the start finds. */
    private void requireRecordStart(SessionBridge b) throws RequestRefusedException {
        if (position == 0) {
            return;
        }
        long end = b.nReadLog(controllerTag, 0, 0, 0);
        b.records.clear();
        if (end != position) {
            throw new RequestRefusedException(controllerTag, "position " + position + " is no record's start in the log of "
                    + Text.tag(controllerTag) + " (it ends at " + end + ")");
        }
    }
}
