package com.velmora.plovo.vrxpm.enjin;

/**
 * I/O counters of a device or an array ({@code MarloDataProc.nGetIoStats}) or of a controller
 * ({@code MarloDataProc.nGetHBAIoStats}), set in the object the application passes as their
 * {@code stats} argument. One class serves both: each call sets only its own group of fields and
 * leaves the other as it was. The bridge finds the fields by name and type {@code long} in the
 * object's own class, so an application may pass an object of a class of its own that declares the
 * same fields.
 *
 * <p>The device counters are the 73 unsigned 32-bit counters of the engine's device statistics
 * record, in its order (counter n at offset 4(n - 1)); the controller counters the 9 of its
 * controller statistics record. Each is held in a {@code long}, so it is never negative; the engine
 * counts from its last clear ({@code nClearIoStats}, {@code nClearHBAIoStats}). The size histograms
 * count transfers by size class: 1, 2, 4, ... 512 KB, 1 MB, and above 1 MB.
 */
public class IoStats extends InfoRecord {
    // Device counters, in the order of the engine's device statistics record.
    /** Read commands. */
    public long read_cmds;
    /** Read commands not served through the cache. */
    public long read_notCached;
    /** Look-ahead read commands. */
    public long read_lookAheadCmds;
    /** Blocks read ahead. */
    public long read_lookAheadBlks;
    /** Look-ahead hits. */
    public long read_lookAheadHits;
    /** Blocks read that missed the cache. */
    public long read_blksMissed;
    /** Blocks read that hit the cache. */
    public long read_blksHit;
    /** Blocks read ahead for sequential reads. */
    public long read_seqLAblks;
    /** Sequential look-ahead hits. */
    public long read_seqLAhits;
    /** Host reads in the 1 KB class of the size histogram. */
    public long hostReadSize_num1k;
    /** Host reads in the 2 KB class of the size histogram. */
    public long hostReadSize_num2k;
    /** Host reads in the 4 KB class of the size histogram. */
    public long hostReadSize_num4k;
    /** Host reads in the 8 KB class of the size histogram. */
    public long hostReadSize_num8k;
    /** Host reads in the 16 KB class of the size histogram. */
    public long hostReadSize_num16k;
    /** Host reads in the 32 KB class of the size histogram. */
    public long hostReadSize_num32k;
    /** Host reads in the 64 KB class of the size histogram. */
    public long hostReadSize_num64k;
    /** Host reads in the 128 KB class of the size histogram. */
    public long hostReadSize_num128k;
    /** Host reads in the 256 KB class of the size histogram. */
    public long hostReadSize_num256k;
    /** Host reads in the 512 KB class of the size histogram. */
    public long hostReadSize_num512k;
    /** Host reads in the 1 MB class of the size histogram. */
    public long hostReadSize_num1M;
    /** Host reads above 1 MB (size histogram). */
    public long hostReadSize_num1Mplus;
    /** Write commands. */
    public long write_cmds;
    /** Write commands not served through the cache. */
    public long write_notCached;
    /** Writes done write-through. */
    public long write_writeThru;
    /** Writes that went around the cache. */
    public long write_writeArounds;
    /** Soft write errors. */
    public long write_softErrors;
    /** Blocks written that hit the cache. */
    public long write_blksHit;
    /** Write-backs done while idle. */
    public long write_idleWrBacks;
    /** Write-backs done while busy. */
    public long write_activeWrBacks;
    /** Blocks written back from the cache. */
    public long write_wrBackBlks;
    /** Clean blocks written. */
    public long write_wrCleanBlks;
    /** Host writes in the 1 KB class of the size histogram. */
    public long hostWriteSize_num1k;
    /** Host writes in the 2 KB class of the size histogram. */
    public long hostWriteSize_num2k;
    /** Host writes in the 4 KB class of the size histogram. */
    public long hostWriteSize_num4k;
    /** Host writes in the 8 KB class of the size histogram. */
    public long hostWriteSize_num8k;
    /** Host writes in the 16 KB class of the size histogram. */
    public long hostWriteSize_num16k;
    /** Host writes in the 32 KB class of the size histogram. */
    public long hostWriteSize_num32k;
    /** Host writes in the 64 KB class of the size histogram. */
    public long hostWriteSize_num64k;
    /** Host writes in the 128 KB class of the size histogram. */
    public long hostWriteSize_num128k;
    /** Host writes in the 256 KB class of the size histogram. */
    public long hostWriteSize_num256k;
    /** Host writes in the 512 KB class of the size histogram. */
    public long hostWriteSize_num512k;
    /** Host writes in the 1 MB class of the size histogram. */
    public long hostWriteSize_num1M;
    /** Host writes above 1 MB (size histogram). */
    public long hostWriteSize_num1Mplus;
    /** Disconnects. */
    public long disconnects;
    /** Pass-through commands. */
    public long numPassThru;
    /** Scatter-gather transfers. */
    public long numSG;
    /** Transfers that crossed a stripe boundary. */
    public long numStripeXing;
    /** Reads to the physical devices in the 1 KB class of the size histogram. */
    public long phyReadSize_num1k;
    /** Reads to the physical devices in the 2 KB class of the size histogram. */
    public long phyReadSize_num2k;
    /** Reads to the physical devices in the 4 KB class of the size histogram. */
    public long phyReadSize_num4k;
    /** Reads to the physical devices in the 8 KB class of the size histogram. */
    public long phyReadSize_num8k;
    /** Reads to the physical devices in the 16 KB class of the size histogram. */
    public long phyReadSize_num16k;
    /** Reads to the physical devices in the 32 KB class of the size histogram. */
    public long phyReadSize_num32k;
    /** Reads to the physical devices in the 64 KB class of the size histogram. */
    public long phyReadSize_num64k;
    /** Reads to the physical devices in the 128 KB class of the size histogram. */
    public long phyReadSize_num128k;
    /** Reads to the physical devices in the 256 KB class of the size histogram. */
    public long phyReadSize_num256k;
    /** Reads to the physical devices in the 512 KB class of the size histogram. */
    public long phyReadSize_num512k;
    /** Reads to the physical devices in the 1 MB class of the size histogram. */
    public long phyReadSize_num1M;
    /** Reads to the physical devices above 1 MB (size histogram). */
    public long phyReadSize_num1Mplus;
    /** Read commands to the physical devices. */
    public long phyReadSize_cmds;
    /** Writes to the physical devices in the 1 KB class of the size histogram. */
    public long phyWriteSize_num1k;
    /** Writes to the physical devices in the 2 KB class of the size histogram. */
    public long phyWriteSize_num2k;
    /** Writes to the physical devices in the 4 KB class of the size histogram. */
    public long phyWriteSize_num4k;
    /** Writes to the physical devices in the 8 KB class of the size histogram. */
    public long phyWriteSize_num8k;
    /** Writes to the physical devices in the 16 KB class of the size histogram. */
    public long phyWriteSize_num16k;
    /** Writes to the physical devices in the 32 KB class of the size histogram. */
    public long phyWriteSize_num32k;
    /** Writes to the physical devices in the 64 KB class of the size histogram. */
    public long phyWriteSize_num64k;
    /** Writes to the physical devices in the 128 KB class of the size histogram. */
    public long phyWriteSize_num128k;
    /** Writes to the physical devices in the 256 KB class of the size histogram. */
    public long phyWriteSize_num256k;
    /** Writes to the physical devices in the 512 KB class of the size histogram. */
    public long phyWriteSize_num512k;
    /** Writes to the physical devices in the 1 MB class of the size histogram. */
    public long phyWriteSize_num1M;
    /** Writes to the physical devices above 1 MB (size histogram). */
    public long phyWriteSize_num1Mplus;
    /** Write commands to the physical devices. */
    public long phyWriteSize_cmds;

    // Controller counters, in the order of the engine's controller statistics record.
    /** Controller counter: SCSI bus resets. */
    public long scsiResets;
    /** Controller counter: blocks of cache in all. */
    public long totalCacheBlks;
    /** Controller counter: blocks held in the cache. */
    public long cachedBlks;
    /** Controller counter: cache blocks not yet written back. */
    public long dirtyBlks;
    /** Controller counter: locked cache blocks. */
    public long lockedBlks;
    /** Controller counter: unaligned transfers. */
    public long unalignedXfrs;
    /** Controller counter: blocks read ahead. */
    public long lookAheadBlks;
    /** Controller counter: bad blocks. */
    public long badBlocks;
    /** Controller counter: commands. */
    public long cmdCount;

    /** Makes an empty record; the bridge makes each one this way, then sets its fields. */
    public IoStats() {
    }
}
