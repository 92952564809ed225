package com.qel.sysmgt.raidmgr.api;

/**
 * What an array request must be before it is sent: member counts per level, the stripe and the
 * name. The counts follow from the levels and from the bridge: one request carries at most 63
 * members after its definition in the 1024-byte to-engine buffer (62 disks in an expansion).
 */
final class ArrayRules {
    static final int MOST_MEMBERS = 63;
    static final int MOST_ADDED_DISKS = 62;
    /** The bytes of an array name the bridge stores (its 16-byte field ends with a zero byte). */
    static final int NAME_BYTES = 15;
    private static final long SMALLEST_STRIPE = 4 * Units.KILOBYTE;
    private static final long LARGEST_STRIPE = Units.MEGABYTE;

    private ArrayRules() {
    }

    /** The member counts of the request's level, its sub-arrays, its stripe and its name. */
    static void checkShape(ArraySpec request) throws RequestRefusedException {
        RaidLevel level = request.level();
        int n = request.disks().size();
        switch (level) {
            case RAID0:
            case RAID1:
                checkCount(level, n, 2);
                break;
            case RAID5:
                checkCount(level, n, 3);
                break;
            case RAID10:
                if (n < 4 || n % 2 != 0) {
                    throw refused("RAID 10 takes an even number of disks, at least 4; got " + n);
                }
                if (n / 2 > MOST_MEMBERS) {
                    throw refused("RAID 10 takes at most " + 2 * MOST_MEMBERS + " disks (" + MOST_MEMBERS
                            + " mirrors); got " + n);
                }
                break;
            case RAID50:
                checkRaid50(request.subArrays(), n);
                break;
            default:
                throw refused("an array is RAID 0, 1, 5, 10 or 50; got " + level);
        }
        if (level != RaidLevel.RAID50 && request.subArrays() != 0) {
            throw refused("sub-arrays are given for RAID 50 only, not for " + level);
        }
        checkStripe(request);
        checkName(request.name());
    }

    private static void checkCount(RaidLevel level, int n, int least) throws RequestRefusedException {
        if (n < least) {
            throw refused(level + " takes at least " + least + " disks; got " + n);
        }
        if (n > MOST_MEMBERS) {
            throw refused(level + " takes at most " + MOST_MEMBERS + " disks in one request; got " + n);
        }
    }

    private static void checkRaid50(int k, int n) throws RequestRefusedException {
        if (k < 2) {
            throw refused("RAID 50 takes at least 2 sub-arrays; got " + k);
        }
        if (k > MOST_MEMBERS) {
            throw refused("RAID 50 takes at most " + MOST_MEMBERS + " sub-arrays; got " + k);
        }
        if (n < 3 * k) {
            throw refused("RAID 50 of " + k + " sub-arrays takes at least " + 3 * k + " disks; got " + n);
        }
        if ((n + k - 1) / k > MOST_MEMBERS) {
            throw refused("RAID 50 of " + k + " sub-arrays takes at most " + k * MOST_MEMBERS + " disks ("
                    + MOST_MEMBERS + " a sub-array); got " + n);
        }
    }

    private static void checkStripe(ArraySpec request) throws RequestRefusedException {
        long stripe = request.stripeBytes();
        if (request.level() == RaidLevel.RAID1) {
            if (request.stripeGiven()) {
                throw refused("RAID 1 has no stripe size of its own; give none");
            }
            return;
        }
        if (stripe < SMALLEST_STRIPE || stripe > LARGEST_STRIPE || (stripe & (stripe - 1)) != 0) {
            throw refused("the stripe size is a power of two from " + SMALLEST_STRIPE / Units.KILOBYTE + " KB to "
                    + LARGEST_STRIPE / Units.KILOBYTE + " KB; got " + stripe + " bytes");
        }
    }

    /** Refuses a name longer than the bridge stores, which it would cut without a word. */
    static void checkName(String name) throws RequestRefusedException {
        if (name == null) {
            throw new NullPointerException("name");
        }
        int bytes = storedBytes(name);
        if (bytes > NAME_BYTES) {
            throw refused("an array name holds at most " + NAME_BYTES + " bytes; \"" + name + "\" takes " + bytes);
        }
    }

    /** The bytes of the text as the bridge takes it (modified UTF-8, as GetStringUTFChars gives it). */
    static int storedBytes(String text) {
        int bytes = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            bytes += c != 0 && c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
        return bytes;
    }

    /** The stripe as the natives take it: kilobytes. */
    static long stripeKilobytes(ArraySpec request) {
        return request.stripeBytes() / Units.KILOBYTE;
    }

    private static RequestRefusedException refused(String message) {
        return new RequestRefusedException(0, message);
    }
}
