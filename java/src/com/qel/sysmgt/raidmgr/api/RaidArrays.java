package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The arrays: reading them, creating them from an {@link ArraySpec}, deleting, expanding, naming,
 * their write cache, global hot spares, and their background tasks. Every request is checked
 * against the engine's devices before anything is sent, and a refusal names the disk and why.
 */
public final class RaidArrays {
    private static final int PARAMS_HEAD = 7;
    private static final int EXPAND_HEAD = 4;

    private final Engine engine;

    RaidArrays(Engine engine) {
        this.engine = engine;
    }

    // Reading.

    /**
     * Every array, each with its sub-arrays (which are not listed on their own), members and task.
     *
     * @return the arrays in the engine's order
     * @throws VrxException when the engine cannot list or describe them
     */
    public List<RaidArray> list() throws VrxException {
        return engine.call(b -> {
            Poll poll = Poll.of(engine);
            List<RaidArray> arrays = new ArrayList<RaidArray>();
            for (int tag : engine.logicalTags()) {
                DevInfo info = engine.listedDevice(tag);
                if (ObjectKind.of(info) == ObjectKind.ARRAY && !info.isArray) {
                    arrays.add(read(info, poll.tasks));
                }
            }
            return Collections.unmodifiableList(arrays);
        });
    }

    /**
     * One array (or sub-array).
     *
     * @param tag the array's tag
     * @return the array
     * @throws NotFoundException when the tag names no array
     * @throws VrxException when the engine cannot describe it
     */
    public RaidArray get(int tag) throws VrxException {
        return engine.call(b -> read(engine.requireDevice(tag, ObjectKind.ARRAY), Poll.of(engine).tasks));
    }

    /** The array with its members and sub-arrays, and its task among those given. */
    private RaidArray read(DevInfo info, Map<Integer, TaskProgress> tasks) throws VrxException {
        List<Integer> members = components(info.tag);
        List<RaidArray> subArrays = new ArrayList<RaidArray>();
        for (int member : members) {
            DevInfo memberInfo = engine.listedDevice(member);
            if (ObjectKind.of(memberInfo) == ObjectKind.ARRAY) {
                subArrays.add(read(memberInfo, tasks));
            }
        }
        return new RaidArray(new Device(info), members, subArrays, tasks.get(info.tag));
    }

    /** The level of an array, a RAID 10 or 50 told by its sub-arrays; its task is not asked for. */
    private RaidLevel levelOf(DevInfo info) throws VrxException {
        return read(info, Collections.<Integer, TaskProgress>emptyMap()).level();
    }

    /** The members of an array; none when the engine lists none. */
    private List<Integer> components(int tag) throws VrxException {
        return engine.call(b -> {
            long[] tags = b.nGetRAIDComponents(tag);
            List<Integer> members = new ArrayList<Integer>();
            for (int i = 0; tags != null && i < tags.length; i++) {
                members.add((int) tags[i]);
            }
            return members;
        });
    }

    /** An array that is no sub-array: what deletion, expansion and tasks need. */
    private DevInfo topLevel(int tag, String what) throws VrxException {
        DevInfo info = engine.requireDevice(tag, ObjectKind.ARRAY);
        if (info.isArray) {
            throw new RequestRefusedException(tag, Text.tag(tag) + " is a sub-array of array "
                    + Text.tag(info.raidParentTag) + ": " + what + " " + Text.tag(info.raidParentTag));
        }
        return info;
    }

    // Creation and deletion.

    /**
     * Creates an array and starts its build. First checks the request: the disk count for the level
     * (RAID 0 and 1 at least 2, RAID 5 at least 3, RAID 10 an even number from 4, RAID 50 at least
     * 3 a sub-array, at most 63 members in one request), the stripe, the name's length, and each
     * disk: named once, a disk, no hot spare, in no array, working, all on one controller and of
     * one block size.
     *
     * @param request the array to make
     * @return the job of its build, whose tag is the new array's; done at once for RAID 0, which
     *     needs no build
     * @throws RequestRefusedException when the request is refused before anything is sent
     * @throws NotFoundException when a tag of the request names no disk
     * @throws EngineException when the engine refuses or fails; its message says whether an array
     *     was made all the same
     * @throws VrxException when the engine cannot describe the disks
     */
    public Job create(ArraySpec request) throws VrxException {
        ArrayRules.checkShape(request);
        return engine.call(b -> {
            FreeDisks disks = FreeDisks.check(engine, request.disks(), FreeDisks.Purpose.JOIN_ARRAY);
            int controller = disks.controller(null);
            disks.oneBlockSize(null);
            long[] params = creationParams(request, controller, disks.tags());
            String[] names = {request.name()};
            b.startCall();
            long[] result = request.level() == RaidLevel.RAID10 ? b.nCreateRaid10(params, names)
                    : request.level() == RaidLevel.RAID50 ? b.nCreateRaid50(params, names) : b.nCreateArray(params, names);
            String what = "cannot create the " + request.level() + " array over " + Text.tags(request.disks());
            if (result == null || result.length < 2) {
                throw new EngineException(0, what + " (" + b.lastTrace() + ")", EngineStatus.NOT_REPORTED);
            }
            int tag = (int) result[1];
            if (result[0] != 0) {
                boolean made = tag != 0 && b.nValidateContainer(tag);
                throw new EngineException(tag, what + (made ? "; array " + Text.tag(tag) + " was made and stays" : ""),
                        EngineStatus.fromResult((int) result[0]));
            }
            return request.level().isRedundant() ? Poll.arrayJob(engine, tag, TaskKind.BUILD) : Job.done(tag, TaskKind.BUILD);
        });
    }

    /** [controller, size 0, level, n, stripe KB, k, write cache, disks...]. */
    private static long[] creationParams(ArraySpec request, int controller, long[] disks) {
        long[] params = new long[PARAMS_HEAD + disks.length];
        params[0] = Text.unsigned(controller);
        params[2] = request.level().number();
        params[3] = disks.length;
        params[4] = ArrayRules.stripeKilobytes(request);
        params[5] = request.subArrays();
        params[6] = request.writeCache() ? 1 : 0;
        System.arraycopy(disks, 0, params, PARAMS_HEAD, disks.length);
        return params;
    }

    /**
     * Deletes an array with the sub-arrays that go with it. Its data is lost.
     *
     * @param tag the array's tag
     * @throws NotFoundException when the tag names no array
     * @throws RequestRefusedException for a sub-array (delete its array)
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the array
     */
    public void delete(int tag) throws VrxException {
        engine.call(b -> {
            topLevel(tag, "delete");
            engine.requireSuccess(tag, "cannot delete array " + Text.tag(tag), b.nDeleteArray(tag));
            return null;
        });
    }

    // Maintenance.

    /**
     * Adds disks to a RAID 0, 1 or 5 array. The disks are checked as for creation, and must be on
     * the array's controller and of its block size.
     *
     * @param tag the array's tag
     * @param disks the disks to add, at most 62
     * @throws NotFoundException when a tag names no array or no disk
     * @throws RequestRefusedException when a disk may not join, or the array is a RAID 10 or 50
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the array or the disks
     */
    public void expand(int tag, int... disks) throws VrxException {
        List<Integer> added = Text.list(disks);
        engine.call(b -> {
            DevInfo array = topLevel(tag, "expand");
            RaidLevel level = levelOf(array);
            if (level.isNested() || level == RaidLevel.UNKNOWN) {
                throw new RequestRefusedException(tag, "array " + Text.tag(tag) + " is a " + level
                        + ": only RAID 0, 1 and 5 arrays take more disks");
            }
            if (added.size() > ArrayRules.MOST_ADDED_DISKS) {
                throw new RequestRefusedException(tag, "an expansion adds at most " + ArrayRules.MOST_ADDED_DISKS
                        + " disks; got " + added.size());
            }
            FreeDisks free = FreeDisks.check(engine, added, FreeDisks.Purpose.JOIN_ARRAY);
            free.controller(array);
            free.oneBlockSize(array);
            long[] tags = free.tags();
            long[] params = new long[EXPAND_HEAD + tags.length];
            params[0] = Text.unsigned(tag);
            params[2] = array.raidType & 0xFFFF;
            params[3] = tags.length;
            System.arraycopy(tags, 0, params, EXPAND_HEAD, tags.length);
            engine.requireSuccess(tag, "cannot expand array " + Text.tag(tag), b.nExpandArray(params));
            return null;
        });
    }

    /**
     * Names an array (or a sub-array).
     *
     * @param tag the array's tag
     * @param name at most 15 bytes of UTF-8; empty to clear the name
     * @throws RequestRefusedException when the name is longer than the bridge stores
     * @throws NotFoundException when the tag names no array
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the array
     */
    public void rename(int tag, String name) throws VrxException {
        ArrayRules.checkName(name);
        engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.ARRAY);
            engine.requireSuccess(tag, "cannot name array " + Text.tag(tag), b.setVRXName(tag, name));
            return null;
        });
    }

    /**
     * Switches an array's write cache.
     *
     * @param tag the array's tag
     * @param on true to switch it on
     * @throws NotFoundException when the tag names no array
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the array
     */
    public void setWriteCache(int tag, boolean on) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.ARRAY);
            engine.requireSuccess(tag, "cannot switch the write cache of array " + Text.tag(tag),
                    b.nSetArrayCache(tag, new long[] {on ? 1 : 0}));
            return null;
        });
    }

    // Hot spares.

    /**
     * Makes disks global hot spares of their controller.
     *
     * @param disks free, working disks of one controller
     * @throws RequestRefusedException when a disk is named twice, is a hot spare already, in an
     *     array or not working, or the disks are on different controllers
     * @throws NotFoundException when a tag names no disk
     * @throws EngineException when the engine refuses (the spares made before the refused one stay)
     * @throws VrxException when the engine cannot describe the disks
     */
    public void assignSpares(int... disks) throws VrxException {
        engine.call(b -> {
            FreeDisks free = FreeDisks.check(engine, Text.list(disks), FreeDisks.Purpose.BECOME_SPARE);
            int controller = free.controller(null);
            engine.requireSuccess(disks[0], "cannot make " + Text.tags(Text.list(disks)) + " hot spares",
                    b.nAssignGlobalSpares(controller, spareList(free.tags())));
            return null;
        });
    }

    /**
     * Makes hot spares plain disks again.
     *
     * @param disks hot spares
     * @throws RequestRefusedException when a disk is named twice or is no hot spare
     * @throws NotFoundException when a tag names no disk
     * @throws EngineException when the engine refuses
     * @throws VrxException when the engine cannot describe the disks
     */
    public void removeSpares(int... disks) throws VrxException {
        engine.call(b -> {
            List<Integer> tags = Text.list(disks);
            if (tags.isEmpty()) {
                throw new RequestRefusedException(0, "no hot spare given");
            }
            Set<Integer> seen = new HashSet<Integer>();
            long[] spares = new long[tags.size()];
            for (int i = 0; i < spares.length; i++) {
                int tag = tags.get(i);
                FreeDisks.requireNamedOnce(seen, tag);
                if (ObjectKind.of(engine.requireDevice(tag, ObjectKind.DISK, ObjectKind.HOT_SPARE))
                        != ObjectKind.HOT_SPARE) {
                    throw new RequestRefusedException(tag, "disk " + Text.tag(tag) + " is not a hot spare");
                }
                spares[i] = Text.unsigned(tag);
            }
            engine.requireSuccess(disks[0], "cannot make " + Text.tags(tags) + " plain disks again",
                    b.nRemoveGlobalSpares(0, spareList(spares)));
            return null;
        });
    }

    /** [count, tags...]. */
    private static long[] spareList(long[] tags) {
        long[] spares = new long[1 + tags.length];
        spares[0] = tags.length;
        System.arraycopy(tags, 0, spares, 1, tags.length);
        return spares;
    }

    // Tasks.

    /**
     * Starts a verify of an array's redundancy.
     *
     * @param tag the array's tag
     * @return the job of the verify
     * @throws NotFoundException when the tag names no array
     * @throws RequestRefusedException for a RAID 0 array, or a sub-array
     * @throws EngineException when the engine refuses (a task runs, the array is not optimal)
     * @throws VrxException when the engine cannot describe the array
     */
    public Job verify(int tag) throws VrxException {
        return startVerify(tag, false);
    }

    /**
     * Starts the engine's other verify variant (the extended verify).
     *
     * @param tag the array's tag
     * @return the job of the verify
     * @throws NotFoundException when the tag names no array
     * @throws RequestRefusedException for a RAID 0 array, or a sub-array
     * @throws EngineException when the engine refuses (a task runs, the array is not optimal)
     * @throws VrxException when the engine cannot describe the array
     */
    public Job verifyExtended(int tag) throws VrxException {
        return startVerify(tag, true);
    }

    private Job startVerify(int tag, boolean extended) throws VrxException {
        TaskKind kind = extended ? TaskKind.EXTENDED_VERIFY : TaskKind.VERIFY;
        return engine.call(b -> {
            redundant(tag, kind);
            engine.requireSuccess(tag, "cannot start " + (extended ? "an " : "a ") + kind.word() + " of array " + Text.tag(tag),
                    b.nVerify(tag, extended));
            return Poll.arrayJob(engine, tag, kind);
        });
    }

    /**
     * Starts the rebuild of a degraded array (or the build of one never built).
     *
     * @param tag the array's tag
     * @return the job of the rebuild
     * @throws NotFoundException when the tag names no array
     * @throws RequestRefusedException for a RAID 0 array, or a sub-array
     * @throws EngineException when the engine refuses (a task runs, the array is not degraded)
     * @throws VrxException when the engine cannot describe the array
     */
    public Job rebuild(int tag) throws VrxException {
        return engine.call(b -> {
            redundant(tag, TaskKind.REBUILD);
            engine.requireSuccess(tag, "cannot start a rebuild of array " + Text.tag(tag), b.nRaidRebuild(tag));
            return Poll.arrayJob(engine, tag, TaskKind.REBUILD);
        });
    }

    /** Refuses a task on a sub-array (the engine reports its progress only for the whole array) and on RAID 0. */
    private void redundant(int tag, TaskKind kind) throws VrxException {
        RaidLevel level = levelOf(topLevel(tag, "start the " + kind.word() + " of"));
        if (level == RaidLevel.RAID0) {
            throw new RequestRefusedException(tag, "array " + Text.tag(tag) + " is a RAID 0: it has no redundancy to "
                    + (kind == TaskKind.REBUILD ? "rebuild" : "verify"));
        }
    }

    /**
     * Follows the task that runs on an array now.
     *
     * @param tag the array's tag
     * @return the job of that task
     * @throws NotFoundException when the tag names no array
     * @throws RequestRefusedException when no task runs on it
     * @throws VrxException when the engine cannot be polled
     */
    public Job task(int tag) throws VrxException {
        return engine.call(b -> {
            topLevel(tag, "follow the task of");
            TaskProgress task = Poll.of(engine).tasks.get(tag);
            if (task == null) {
                throw new RequestRefusedException(tag, "no task runs on array " + Text.tag(tag));
            }
            return Poll.arrayJob(engine, tag, task.kind());
        });
    }

    /**
     * Stops the task that runs on an array.
     *
     * @param tag the array's tag
     * @throws NotFoundException when the tag names no array
     * @throws EngineException when the engine refuses (no task runs)
     * @throws VrxException when the engine cannot describe the array
     */
    public void abortTask(int tag) throws VrxException {
        engine.call(b -> {
            engine.requireDevice(tag, ObjectKind.ARRAY);
            engine.requireSuccess(tag, "cannot stop the task of array " + Text.tag(tag), b.nTerminateRaidVerify(tag));
            return null;
        });
    }
}
