package com.qel.sysmgt.raidmgr.api;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.NoSuchElementException;

/**
 * An array as the engine reported it: its level, size, members (disks, or the sub-arrays of a
 * RAID 10 or 50), state and running task. A snapshot.
 */
public final class RaidArray {
    private final Device device;
    private final RaidLevel level;
    private final List<Integer> members;
    private final List<RaidArray> subArrays;
    private final TaskProgress task;

    RaidArray(Device device, List<Integer> members, List<RaidArray> subArrays, TaskProgress task) {
        this.device = device;
        this.members = Collections.unmodifiableList(new ArrayList<Integer>(members));
        this.subArrays = Collections.unmodifiableList(new ArrayList<RaidArray>(subArrays));
        this.task = task;
        level = levelOf(device.raidType(), this.subArrays);
    }

    private static RaidLevel levelOf(int raidType, List<RaidArray> subArrays) {
        RaidLevel own = RaidLevel.of(raidType);
        if (own != RaidLevel.RAID0 || subArrays.isEmpty()) {
            return own;
        }
        RaidLevel under = subArrays.get(0).level();
        return under == RaidLevel.RAID1 ? RaidLevel.RAID10 : under == RaidLevel.RAID5 ? RaidLevel.RAID50 : RaidLevel.UNKNOWN;
    }

    /**
     * The engine tag.
     *
     * @return the tag
     */
    public int tag() {
        return device.tag();
    }

    /**
     * The array's name.
     *
     * @return the name, empty for none
     */
    public String name() {
        return device.name();
    }

    /**
     * The RAID level, RAID 10 and RAID 50 told by their sub-arrays.
     *
     * @return the level
     */
    public RaidLevel level() {
        return level;
    }

    /**
     * The array's state.
     *
     * @return the state as the engine reports it for the array itself
     */
    public DeviceState state() {
        return device.state();
    }

    /**
     * The space the array presents.
     *
     * @return bytes
     */
    public long capacityBytes() {
        return device.capacityBytes();
    }

    /**
     * The stripe size.
     *
     * @return bytes, 0 for a mirror
     */
    public long stripeBytes() {
        return device.stripeBytes();
    }

    /**
     * Whether the array's write cache is on.
     *
     * @return true when it is
     */
    public boolean writeCache() {
        return device.writeCache();
    }

    /**
     * The array's direct members: its disks, or the sub-arrays of a RAID 10 or 50.
     *
     * @return the tags in member order, unmodifiable
     */
    public List<Integer> members() {
        return members;
    }

    /**
     * The sub-arrays of a RAID 10 or 50.
     *
     * @return the sub-arrays in member order, empty for any other level; unmodifiable
     */
    public List<RaidArray> subArrays() {
        return subArrays;
    }

    /**
     * Every disk of the array, those of its sub-arrays included.
     *
     * @return the tags in member order
     */
    public List<Integer> disks() {
        if (subArrays.isEmpty()) {
            return members;
        }
        List<Integer> disks = new ArrayList<Integer>();
        for (RaidArray sub : subArrays) {
            disks.addAll(sub.disks());
        }
        return Collections.unmodifiableList(disks);
    }

    /**
     * Whether the array is a sub-array of a RAID 10 or 50.
     *
     * @return true when it is; {@link #parentTag()} is then its array
     */
    public boolean isSubArray() {
        return device.isArrayMember();
    }

    /**
     * The array a sub-array belongs to.
     *
     * @return the tag, 0 for an array that is no sub-array
     */
    public int parentTag() {
        return device.isArrayMember() ? device.parentTag() : 0;
    }

    /**
     * Whether a task (build, rebuild, verify) runs on the array.
     *
     * @return true when the poll reported one; the engine reports no task for a sub-array
     */
    public boolean hasTask() {
        return task != null;
    }

    /**
     * The task running on the array.
     *
     * @return its progress
     * @throws NoSuchElementException when none runs
     */
    public TaskProgress task() {
        if (task == null) {
            throw new NoSuchElementException("no task runs on array " + Text.tag(tag()));
        }
        return task;
    }

    /**
     * The array as a device: every field the engine reports for it.
     *
     * @return the device view
     */
    public Device device() {
        return device;
    }

    /** "384 RAID 5 "Data" optimal". */
    @Override
    public String toString() {
        return Text.tag(tag()) + " " + level + " \"" + name() + "\" " + state().word()
                + (task == null ? "" : ", " + task.kind().word() + " " + task.percent() + "%");
    }
}
