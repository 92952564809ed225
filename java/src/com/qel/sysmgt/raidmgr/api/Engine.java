package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The session's access to the bridge: one lock, held across each native call and the reading of
 * what it stored or called back with, and across the whole of an operation that makes several
 * calls, so that no other thread's call comes between them. The lock is re-entrant (a monitor).
 */
final class Engine {
    /** The most tags one list reply of the engine holds: a list that long may have been cut. */
    static final int LIST_LIMIT = 170;

    /** One or more native calls on the bridge, made with the lock held. */
    interface Call<T> {
        T run(SessionBridge bridge) throws VrxException;
    }

    /** A list native, which leaves its tags in the bridge's list field. */
    interface ListCall {
        boolean run(SessionBridge bridge);
    }

    private final Object lock = new Object();
    private final SessionBridge bridge;
    private boolean open = true;

    Engine(SessionBridge bridge) {
        this.bridge = bridge;
    }

    /** Runs the calls with the lock held, the bridge's answers of earlier calls forgotten. */
    <T> T call(Call<T> call) throws VrxException {
        synchronized (lock) {
            if (!open) {
                throw new IllegalStateException("the session is closed");
            }
            bridge.startCall();
            T result;
            try {
                result = call.run(bridge);
            } catch (VrxException | RuntimeException e) {
                bridge.rethrowListenerFailure(e);
                throw e;
            }
            bridge.rethrowListenerFailure(null);
            return result;
        }
    }

    /** Disconnects; later calls throw IllegalStateException. False when it was closed already. */
    boolean close() {
        synchronized (lock) {
            if (!open) {
                return false;
            }
            open = false;
            bridge.nDisconnect();
            return true;
        }
    }

    // Results.

    /** Fails with the engine status unless an int native answered 0. */
    void requireSuccess(int tag, String what, int result) throws EngineException {
        if (result != 0) {
            throw new EngineException(tag, what, EngineStatus.fromResult(result));
        }
    }

    /** Fails unless a boolean native answered true; the status is the one the call traced, if any. */
    void require(int tag, String what, boolean succeeded) throws EngineException {
        if (!succeeded) {
            throw failure(tag, what);
        }
    }

    /** The failure of the current call: the status its traces carry, or NOT_REPORTED. */
    EngineException failure(int tag, String what) {
        return new EngineException(tag, what, TraceStatus.in(bridge.traces));
    }

    // Lists.

    /** The tags of a list native's reply; an empty list when the engine lists none. */
    int[] tags(String what, ListCall list) throws VrxException {
        return call(b -> {
            boolean listed = list.run(b);
            if (listed && b.list != null) {
                return b.list.clone();
            }
            if (!listed && b.traces.contains(SessionBridge.NO_TAGS_TRACE)) {
                return new int[0];
            }
            throw failure(0, "cannot list " + what);
        });
    }

    int[] controllerTags() throws VrxException {
        return tags("the controllers", b -> b.nIdComponents(0));
    }

    /** Every physical device, array members included. */
    int[] physicalTags() throws VrxException {
        return tags("the physical devices", b -> b.nIdPhysicals(0, true, false));
    }

    /** Every array, sub-arrays included. */
    int[] logicalTags() throws VrxException {
        return tags("the arrays", b -> b.nIdLogicals(0));
    }

    // Objects and their kinds.

    /** The device information of a tag, or null when the bridge stores none. */
    DevInfo deviceInfo(int tag) throws VrxException {
        return call(b -> b.nGetDevInfo(tag) ? b.devInfo : null);
    }

    /** The information of a device an engine list named: a failure of the engine when there is none. */
    DevInfo listedDevice(int tag) throws VrxException {
        return call(b -> {
            if (!b.nGetDevInfo(tag) || b.devInfo == null) {
                throw failure(tag, "cannot read the device information of " + Text.tag(tag));
            }
            return b.devInfo;
        });
    }

    /** What the tag names. */
    ObjectKind kindOf(int tag) throws VrxException {
        if (isController(tag)) {
            return ObjectKind.CONTROLLER;
        }
        DevInfo info = deviceInfo(tag);
        return info == null ? ObjectKind.NONE : ObjectKind.of(info);
    }

    boolean isController(int tag) throws VrxException {
        return contains(controllerTags(), tag);
    }

    /** Fails unless the tag names a controller. */
    void requireController(int tag) throws VrxException {
        if (!isController(tag)) {
            throw notFound(tag, kindOf(tag), ObjectKind.CONTROLLER);
        }
    }

    /**
     * The information of a device of one of the kinds wanted. A tag the bridge gives no information
     * for is not found when no list names it, and an engine failure when one does.
     */
    DevInfo requireDevice(int tag, ObjectKind... wanted) throws VrxException {
        return call(b -> {
            if (isController(tag)) {
                throw notFound(tag, ObjectKind.CONTROLLER, wanted);
            }
            DevInfo info = deviceInfo(tag);
            if (info == null) {
                EngineException failure = failure(tag, "cannot read the device information of " + Text.tag(tag));
                if (listed(tag)) {
                    throw failure;
                }
                throw notFound(tag, ObjectKind.NONE, wanted);
            }
            ObjectKind kind = ObjectKind.of(info);
            if (!Arrays.asList(wanted).contains(kind)) {
                throw notFound(tag, kind, wanted);
            }
            return info;
        });
    }

    /** Whether a list of the engine names the tag (a list that may be cut counts as naming it). */
    private boolean listed(int tag) throws VrxException {
        for (int[] tags : new int[][] {physicalTags(), logicalTags()}) {
            if (tags.length >= LIST_LIMIT || contains(tags, tag)) {
                return true;
            }
        }
        return false;
    }

    /** "257 is a disk, not a controller", or "no object has the tag 999". */
    static NotFoundException notFound(int tag, ObjectKind found, ObjectKind... wanted) {
        if (found == ObjectKind.NONE) {
            return new NotFoundException(tag, found, "no object has the tag " + Text.tag(tag));
        }
        List<String> phrases = new ArrayList<String>();
        for (ObjectKind kind : wanted) {
            phrases.add(kind.phrase());
        }
        if (Arrays.asList(wanted).containsAll(Arrays.asList(ObjectKind.DEVICES))) {
            phrases = Arrays.asList("a device");
        }
        return new NotFoundException(tag, found, Text.tag(tag) + " is " + found.phrase() + ", not "
                + Text.joined(phrases, "or"));
    }

    static boolean contains(int[] tags, int tag) {
        for (int listed : tags) {
            if (listed == tag) {
                return true;
            }
        }
        return false;
    }
}
