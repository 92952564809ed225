package com.qel.sysmgt.raidmgr.api;

/**
 * What one poll of the engine found about an array: {@link TaskUpdate} for each task running,
 * {@link TaskEnded} for a task the previous poll reported and this one does not, and
 * {@link StateChange} for an array whose state differs from the previous poll's (or that this
 * session's polls report for the first time). Tell them apart by {@link #kind()} or instanceof.
 */
public abstract class PollEvent {
    /** The kinds of poll event. */
    public enum Kind {
        /** A task runs: {@link TaskUpdate}. */
        TASK_UPDATE,
        /** A task has ended: {@link TaskEnded}. */
        TASK_ENDED,
        /** An array's state changed: {@link StateChange}. */
        STATE_CHANGE
    }

    private final int tag;

    PollEvent(int tag) {
        this.tag = tag;
    }

    /**
     * The array's tag.
     *
     * @return the tag
     */
    public int tag() {
        return tag;
    }

    /**
     * The kind of event.
     *
     * @return its kind
     */
    public abstract Kind kind();

    /** A task running on an array, with its progress. */
    public static final class TaskUpdate extends PollEvent {
        private final TaskProgress progress;

        TaskUpdate(TaskProgress progress) {
            super(progress.tag());
            this.progress = progress;
        }

        @Override
        public Kind kind() {
            return Kind.TASK_UPDATE;
        }

        /**
         * The task and how far it has come.
         *
         * @return the progress
         */
        public TaskProgress progress() {
            return progress;
        }

        /** "build of 385: 40%". */
        @Override
        public String toString() {
            return progress.toString();
        }
    }

    /** A task that the previous poll reported on an array and this poll does not. */
    public static final class TaskEnded extends PollEvent {
        private final TaskKind task;

        TaskEnded(int tag, TaskKind task) {
            super(tag);
            this.task = task;
        }

        @Override
        public Kind kind() {
            return Kind.TASK_ENDED;
        }

        /**
         * The task that ended.
         *
         * @return its kind
         */
        public TaskKind task() {
            return task;
        }

        /** "build of 385 ended". */
        @Override
        public String toString() {
            return task.word() + " of " + Text.tag(tag()) + " ended";
        }
    }

    /**
     * The state of an array without a task, new since the previous poll. The poll gives only the
     * main and sub status, which cannot tell a missing array from an optimal one; the array's own
     * record ({@link RaidArrays#get(int)}) does.
     */
    public static final class StateChange extends PollEvent {
        private final int mainStatus;
        private final int subStatus;
        private final DeviceState previous;
        private final boolean firstReport;

        StateChange(int tag, int mainStatus, int subStatus, DeviceState previous, boolean firstReport) {
            super(tag);
            this.mainStatus = mainStatus;
            this.subStatus = subStatus;
            this.previous = previous;
            this.firstReport = firstReport;
        }

        @Override
        public Kind kind() {
            return Kind.STATE_CHANGE;
        }

        /**
         * The array's state now.
         *
         * @return the state the main and sub status stand for
         */
        public DeviceState state() {
            return DeviceState.ofPolledArray(mainStatus, subStatus);
        }

        /**
         * The state the previous poll reported.
         *
         * @return that state; {@link DeviceState#UNKNOWN} for a first report
         */
        public DeviceState previousState() {
            return previous;
        }

        /**
         * Whether this session's polls report the array for the first time.
         *
         * @return true for the first report
         */
        public boolean isFirstReport() {
            return firstReport;
        }

        /**
         * The engine's main status of the array.
         *
         * @return 0 to 255
         */
        public int mainStatus() {
            return mainStatus;
        }

        /**
         * The engine's sub status of the array.
         *
         * @return 0 to 255
         */
        public int subStatus() {
            return subStatus;
        }

        /** "384: degraded (was optimal)". */
        @Override
        public String toString() {
            return Text.tag(tag()) + ": " + state().word() + (firstReport ? "" : " (was " + previous.word() + ")");
        }
    }
}
