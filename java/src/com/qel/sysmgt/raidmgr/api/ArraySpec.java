package com.qel.sysmgt.raidmgr.api;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * What {@link RaidArrays#create(ArraySpec)} makes: a RAID level over disks, with a stripe size, a
 * name and the write cache switch. Immutable: each {@code with} method returns a new request.
 * Nothing is checked here; {@link RaidArrays#create(ArraySpec)} checks the whole request against the
 * engine's disks before it sends anything.
 *
 * <p>For example {@code ArraySpec.of(RaidLevel.RAID5, 514, 515, 516).named("Data")}, or
 * {@code ArraySpec.of(RaidLevel.RAID50, 514, 515, 516, 517, 518, 519).withSubArrays(2)}.
 */
public final class ArraySpec {
    /** The stripe size unless one is given: 64 KB. */
    public static final long DEFAULT_STRIPE_BYTES = 64 * 1024;

    private final RaidLevel level;
    private final List<Integer> disks;
    private final long stripeBytes;
    private final boolean stripeGiven;
    private final String name;
    private final boolean writeCache;
    private final int subArrays;

    private ArraySpec(RaidLevel level, List<Integer> disks, long stripeBytes, boolean stripeGiven, String name,
            boolean writeCache, int subArrays) {
        this.level = level;
        this.disks = Collections.unmodifiableList(new ArrayList<Integer>(disks));
        this.stripeBytes = stripeBytes;
        this.stripeGiven = stripeGiven;
        this.name = name;
        this.writeCache = writeCache;
        this.subArrays = subArrays;
    }

    /**
     * An array of a level over disks, in member order; no name, the default stripe, write cache off.
     *
     * @param level RAID 0, 1, 5, 10 or 50 (for RAID 50 give the sub-arrays with
     *     {@link #withSubArrays(int)})
     * @param disks the disks' tags
     * @return the request
     */
    public static ArraySpec of(RaidLevel level, int... disks) {
        return of(level, Text.list(disks));
    }

    /**
     * An array of a level over disks, in member order; no name, the default stripe, write cache off.
     *
     * @param level RAID 0, 1, 5, 10 or 50
     * @param disks the disks' tags
     * @return the request
     */
    public static ArraySpec of(RaidLevel level, List<Integer> disks) {
        return new ArraySpec(level, disks, DEFAULT_STRIPE_BYTES, false, "", false, 0);
    }

    /**
     * The same array with a name.
     *
     * @param arrayName at most 15 bytes of UTF-8; empty for none
     * @return the new request
     */
    public ArraySpec named(String arrayName) {
        return new ArraySpec(level, disks, stripeBytes, stripeGiven, arrayName, writeCache, subArrays);
    }

    /**
     * The same array with another stripe size. A RAID 1 array has no stripe of its own.
     *
     * @param bytes a power of two from 4 KB to 1 MB
     * @return the new request
     */
    public ArraySpec withStripeBytes(long bytes) {
        return new ArraySpec(level, disks, bytes, true, name, writeCache, subArrays);
    }

    /**
     * The same array with its write cache on or off.
     *
     * @param on true to switch the write cache on
     * @return the new request
     */
    public ArraySpec withWriteCache(boolean on) {
        return new ArraySpec(level, disks, stripeBytes, stripeGiven, name, on, subArrays);
    }

    /**
     * The same RAID 50 array over a number of sub-arrays. The disks are dealt to them in order,
     * n / k each, the first n mod k taking one more.
     *
     * @param count k, at least 2
     * @return the new request
     */
    public ArraySpec withSubArrays(int count) {
        return new ArraySpec(level, disks, stripeBytes, stripeGiven, name, writeCache, count);
    }

    /**
     * Checks what the request alone decides, before any engine is asked: the disk count for the
     * level, the sub-arrays, the stripe and the name. {@link RaidArrays#create(ArraySpec)} makes the
     * same checks, then those of the disks.
     *
     * @throws RequestRefusedException naming what is wrong, for example "RAID 10 takes an even
     *     number of disks, at least 4; got 3"
     */
    public void check() throws RequestRefusedException {
        ArrayRules.checkShape(this);
    }

    /**
     * Checks an array name as {@link RaidArrays#rename(int, String)} does before it sends it: the
     * bridge stores at most 15 bytes and would cut a longer name without a word.
     *
     * @param arrayName the name
     * @throws RequestRefusedException when it is longer
     */
    public static void checkName(String arrayName) throws RequestRefusedException {
        ArrayRules.checkName(arrayName);
    }

    /**
     * The level.
     *
     * @return the level
     */
    public RaidLevel level() {
        return level;
    }

    /**
     * The disks.
     *
     * @return the tags in member order, unmodifiable
     */
    public List<Integer> disks() {
        return disks;
    }

    /**
     * The stripe size.
     *
     * @return bytes
     */
    public long stripeBytes() {
        return stripeBytes;
    }

    /**
     * Whether the stripe size was given rather than left at the default.
     *
     * @return true when {@link #withStripeBytes(long)} gave it
     */
    public boolean stripeGiven() {
        return stripeGiven;
    }

    /**
     * The name.
     *
     * @return the name, empty for none
     */
    public String name() {
        return name;
    }

    /**
     * Whether the write cache is to be on.
     *
     * @return true for on
     */
    public boolean writeCache() {
        return writeCache;
    }

    /**
     * The RAID 50 sub-arrays.
     *
     * @return k, 0 when not given
     */
    public int subArrays() {
        return subArrays;
    }

    /** "RAID 5 over 514 515 516". */
    @Override
    public String toString() {
        StringBuilder text = new StringBuilder(level.toString()).append(" over");
        for (int disk : disks) {
            text.append(' ').append(Text.tag(disk));
        }
        return text.toString();
    }
}
