package com.qel.sysmgt.raidmgr.api;

/** The RAID level of an array. */
public enum RaidLevel {
    /** Striping without redundancy. */
    RAID0(0),
    /** Mirroring. */
    RAID1(1),
    /** Striping with distributed parity. */
    RAID5(5),
    /** Striping over mirrors (a RAID 0 array over RAID 1 sub-arrays). */
    RAID10(10),
    /** Striping over parity arrays (a RAID 0 array over RAID 5 sub-arrays). */
    RAID50(50),
    /** A RAID type code this API has no level for. */
    UNKNOWN(-1);

    private final int number;

    RaidLevel(int number) {
        this.number = number;
    }

    /**
     * The level as people write it.
     *
     * @return 0, 1, 5, 10 or 50; -1 for {@link #UNKNOWN}
     */
    public int number() {
        return number;
    }

    /**
     * Whether the level keeps the data when a member fails, so that it can be verified and rebuilt.
     *
     * @return true for every level but RAID 0 (and UNKNOWN)
     */
    public boolean isRedundant() {
        return this != RAID0 && this != UNKNOWN;
    }

    /**
     * Whether the level is built over sub-arrays.
     *
     * @return true for RAID 10 and RAID 50
     */
    public boolean isNested() {
        return this == RAID10 || this == RAID50;
    }

    /**
     * The level of a number.
     *
     * @param number 0, 1, 5, 10 or 50
     * @return the level, {@link #UNKNOWN} for any other number
     */
    public static RaidLevel of(int number) {
        for (RaidLevel level : values()) {
            if (level.number == number && level != UNKNOWN) {
                return level;
            }
        }
        return UNKNOWN;
    }

    /** "RAID 5". */
    @Override
    public String toString() {
        return this == UNKNOWN ? "unknown RAID level" : "RAID " + number;
    }
}
