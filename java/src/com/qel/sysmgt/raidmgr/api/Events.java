package com.qel.sysmgt.raidmgr.api;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The poll of the arrays' states and tasks, and the controllers' event logs. The engine never calls
 * the application: call {@link #poll()} now and then to learn what changed.
 */
public final class Events {
    private final Engine engine;
    /** What the previous polls of this session reported: each array's last state and running task. */
    private final Map<Integer, long[]> lastStates = new HashMap<Integer, long[]>();
    private Map<Integer, TaskKind> lastTasks = new LinkedHashMap<Integer, TaskKind>();

    Events(Engine engine) {
        this.engine = engine;
    }

    /**
     * Polls the engine: a {@link PollEvent.TaskUpdate} for every array running a task, a
     * {@link PollEvent.TaskEnded} for each task the previous poll reported and this one does not,
     * a {@link PollEvent.StateChange} for each array whose state is new since the previous poll of
     * this session (every array on the first poll). Sub-arrays are not reported on their own.
     *
     * @return the events, tasks first, in the engine's order
     * @throws VrxException when the engine cannot list the arrays
     */
    public List<PollEvent> poll() throws VrxException {
        return engine.call(b -> {
            Poll poll = Poll.of(engine);
            List<PollEvent> events = new ArrayList<PollEvent>();
            Map<Integer, TaskKind> tasks = new LinkedHashMap<Integer, TaskKind>();
            for (TaskProgress task : poll.tasks.values()) {
                events.add(new PollEvent.TaskUpdate(task));
                tasks.put(task.tag(), task.kind());
            }
            for (Map.Entry<Integer, TaskKind> task : lastTasks.entrySet()) {
                if (!tasks.containsKey(task.getKey())) {
                    events.add(new PollEvent.TaskEnded(task.getKey(), task.getValue()));
                }
            }
            for (long[] state : poll.states.values()) {
                long[] previous = lastStates.put((int) state[0], state);
                if (previous == null || previous[1] != state[1] || previous[2] != state[2]) {
                    DeviceState was = previous == null ? DeviceState.UNKNOWN
                            : DeviceState.ofPolledArray((int) previous[1], (int) previous[2]);
                    events.add(new PollEvent.StateChange((int) state[0], (int) state[1], (int) state[2], was,
                            previous == null));
                }
            }
            for (Integer tag : new ArrayList<Integer>(lastStates.keySet())) {
                if (!poll.states.containsKey(tag) && !poll.tasks.containsKey(tag)) {
                    lastStates.remove(tag);
                }
            }
            lastTasks = tasks;
            return events;
        });
    }

    /**
     * A cursor on a controller's event log from its start.
     *
     * @param controllerTag the controller
     * @return the cursor, at position 0
     * @throws NotFoundException when the tag names no controller
     * @throws VrxException when the engine cannot list the controllers
     */
    public LogCursor log(int controllerTag) throws VrxException {
        return log(controllerTag, 0);
    }

    /**
     * A cursor on a controller's event log from a position an earlier cursor reached.
     *
     * @param controllerTag the controller
     * @param position where to read on from ({@link LogCursor#position()} of an earlier cursor)
     * @return the cursor
     * @throws NotFoundException when the tag names no controller
     * @throws VrxException when the engine cannot list the controllers
     */
    public LogCursor log(int controllerTag, long position) throws VrxException {
        engine.requireController(controllerTag);
        return new LogCursor(engine, controllerTag, position);
    }
}
