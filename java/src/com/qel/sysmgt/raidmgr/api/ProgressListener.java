package com.qel.sysmgt.raidmgr.api;

/** Told how a {@link Job} progresses while {@link Job#await(long, ProgressListener)} waits for it. */
public interface ProgressListener {
    /**
     * The job's progress changed (or was read for the first time). Called on the waiting thread,
     * without the session's lock held.
     *
     * @param job the job
     * @param progress what the engine reports now
     */
    void progress(Job job, Progress progress);
}
