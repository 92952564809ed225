package com.qel.sysmgt.raidmgr.api;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * One poll of the engine (nPollEngine(0)): the task of each array that runs one, and the main and
 * sub status of each other array. The bridge reports each array once per list it walks, and the
 * list of tag 0 twice, so the poll keeps the last event of each tag.
 */
final class Poll {
    private static final int TASK_EVENT_LENGTH = 4;
    private static final int STATE_EVENT_LENGTH = 3;

    final Map<Integer, TaskProgress> tasks = new LinkedHashMap<Integer, TaskProgress>();
    /** By tag: the event as the bridge gives it, tag, main status, sub status. */
    final Map<Integer, long[]> states = new LinkedHashMap<Integer, long[]>();

    private Poll() {
    }

    static Poll of(Engine engine) throws VrxException {
        return engine.call(b -> {
            int result = b.nPollEngine(0);
            if (result < 0) {
                throw new EngineException(0, "cannot poll the arrays", EngineStatus.fromResult(result));
            }
            Poll poll = new Poll();
            for (long[] event : b.pollEvents) {
                if (event.length < STATE_EVENT_LENGTH) {
                    continue;
                }
                int tag = (int) event[0];
                poll.tasks.remove(tag);
                poll.states.remove(tag);
                if (event.length >= TASK_EVENT_LENGTH) {
                    poll.tasks.put(tag, new TaskProgress(event));
                } else {
                    poll.states.put(tag, event);
                }
            }
            return poll;
        });
    }

    /** The job of the task that runs on an array: done once the poll reports no task for it. */
    static Job arrayJob(Engine engine, int tag, TaskKind kind) {
        return new Job(tag, kind, () -> {
            TaskProgress task = of(engine).tasks.get(tag);
            return task == null ? Progress.finished() : Progress.running(task.percent());
        });
    }
}
