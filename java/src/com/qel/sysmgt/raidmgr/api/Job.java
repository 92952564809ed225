package com.qel.sysmgt.raidmgr.api;

/**
 * Long work the engine does in the background: the build of a new array, a rebuild, a verify, a
 * format, a battery calibration. The job asks the engine each time it is asked; it keeps no
 * thread of its own, and the work goes on whether or not anyone follows it.
 */
public final class Job {
    private static final long POLL_MILLIS = 100;
    private static final long NANOS_PER_MILLI = 1_000_000;

    /** What the engine reports about one job now. */
    interface Source {
        Progress read() throws VrxException;
    }

    private final int tag;
    private final TaskKind kind;
    private final Source source;
    /** Work that was seen to end stays ended: the engine does not keep saying so. */
    private volatile boolean done;

    Job(int tag, TaskKind kind, Source source) {
        this.tag = tag;
        this.kind = kind;
        this.source = source;
    }

    /** A job that is done already: the build of an array that needs none (RAID 0). */
    static Job done(int tag, TaskKind kind) {
        return new Job(tag, kind, () -> Progress.finished());
    }

    /**
     * The object the work is done on.
     *
     * @return the tag of the array, disk or controller
     */
    public int tag() {
        return tag;
    }

    /**
     * The work.
     *
     * @return the kind of task
     */
    public TaskKind kind() {
        return kind;
    }

    /**
     * How far the work has come, asked of the engine now.
     *
     * @return the progress
     * @throws VrxException when the engine cannot tell
     * @throws IllegalStateException when the session is closed
     */
    public Progress progress() throws VrxException {
        if (done) {
            return Progress.finished();
        }
        Progress now = source.read();
        done = now.isDone();
        return now;
    }

    /**
     * Waits until the work is done.
     *
     * @param timeoutMillis the longest time to wait, in milliseconds
     * @return the progress at the end (done)
     * @throws JobTimeoutException when the work has not ended in that time (it goes on)
     * @throws VrxException when the engine cannot tell how far the work has come
     * @throws InterruptedException when the waiting thread is interrupted
     */
    public Progress await(long timeoutMillis) throws VrxException, InterruptedException {
        return await(timeoutMillis, (job, progress) -> {
        });
    }

    /**
     * Waits until the work is done, telling a listener each progress the engine reports.
     *
     * @param timeoutMillis the longest time to wait, in milliseconds
     * @param listener told each new progress, the first and the last included
     * @return the progress at the end (done)
     * @throws JobTimeoutException when the work has not ended in that time (it goes on)
     * @throws VrxException when the engine cannot tell how far the work has come
     * @throws InterruptedException when the waiting thread is interrupted
     */
    public Progress await(long timeoutMillis, ProgressListener listener) throws VrxException, InterruptedException {
        // Elapsed time in milliseconds against the timeout: no sum that overflows for a long one.
        long start = System.nanoTime();
        Progress last = null;
        while (true) {
            Progress now = progress();
            if (!now.equals(last)) {
                listener.progress(this, now);
                last = now;
            }
            if (now.isDone()) {
                return now;
            }
            if ((System.nanoTime() - start) / NANOS_PER_MILLI >= timeoutMillis) {
                throw new JobTimeoutException(tag, kind.word() + " of " + Text.tag(tag) + " has not ended after "
                        + timeoutMillis + " ms (" + now + ")", now);
            }
            Thread.sleep(POLL_MILLIS);
        }
    }

    /** "build of 385". */
    @Override
    public String toString() {
        return kind.word() + " of " + Text.tag(tag);
    }
}
