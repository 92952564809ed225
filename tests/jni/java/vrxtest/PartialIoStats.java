package vrxtest;

/** A statistics class that lacks the last controller counter, cmdCount. */
public class PartialIoStats {
    public long scsiResets = 7;
    public long totalCacheBlks = 7;
    public long cachedBlks = 7;
    public long dirtyBlks = 7;
    public long lockedBlks = 7;
    public long unalignedXfrs = 7;
    public long lookAheadBlks = 7;
    public long badBlocks = 7;
}
