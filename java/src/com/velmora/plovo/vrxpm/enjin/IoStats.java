package com.velmora.plovo.vrxpm.enjin;

/**
 * I/O counters of a device (nGetIoStats) or of a controller (nGetHBAIoStats), set in the object the
 * application passes as their {@code stats} argument. One class serves both: each call sets only its
 * own group and leaves the other at zero. Every counter is an unsigned 32-bit engine value held in a
 * long, so it is never negative.
 */
public class IoStats extends InfoRecord {
    // Device counters, in the order of the engine's device statistics record.
    public long read_cmds;
    public long read_notCached;
    public long read_lookAheadCmds;
    public long read_lookAheadBlks;
    public long read_lookAheadHits;
    public long read_blksMissed;
    public long read_blksHit;
    public long read_seqLAblks;
    public long read_seqLAhits;
    public long hostReadSize_num1k;
    public long hostReadSize_num2k;
    public long hostReadSize_num4k;
    public long hostReadSize_num8k;
    public long hostReadSize_num16k;
    public long hostReadSize_num32k;
    public long hostReadSize_num64k;
    public long hostReadSize_num128k;
    public long hostReadSize_num256k;
    public long hostReadSize_num512k;
    public long hostReadSize_num1M;
    public long hostReadSize_num1Mplus;
    public long write_cmds;
    public long write_notCached;
    public long write_writeThru;
    public long write_writeArounds;
    public long write_softErrors;
    public long write_blksHit;
    public long write_idleWrBacks;
    public long write_activeWrBacks;
    public long write_wrBackBlks;
    public long write_wrCleanBlks;
    public long hostWriteSize_num1k;
    public long hostWriteSize_num2k;
    public long hostWriteSize_num4k;
    public long hostWriteSize_num8k;
    public long hostWriteSize_num16k;
    public long hostWriteSize_num32k;
    public long hostWriteSize_num64k;
    public long hostWriteSize_num128k;
    public long hostWriteSize_num256k;
    public long hostWriteSize_num512k;
    public long hostWriteSize_num1M;
    public long hostWriteSize_num1Mplus;
    public long disconnects;
    public long numPassThru;
    public long numSG;
    public long numStripeXing;
    public long phyReadSize_num1k;
    public long phyReadSize_num2k;
    public long phyReadSize_num4k;
    public long phyReadSize_num8k;
    public long phyReadSize_num16k;
    public long phyReadSize_num32k;
    public long phyReadSize_num64k;
    public long phyReadSize_num128k;
    public long phyReadSize_num256k;
    public long phyReadSize_num512k;
    public long phyReadSize_num1M;
    public long phyReadSize_num1Mplus;
    public long phyReadSize_cmds;
    public long phyWriteSize_num1k;
    public long phyWriteSize_num2k;
    public long phyWriteSize_num4k;
    public long phyWriteSize_num8k;
    public long phyWriteSize_num16k;
    public long phyWriteSize_num32k;
    public long phyWriteSize_num64k;
    public long phyWriteSize_num128k;
    public long phyWriteSize_num256k;
    public long phyWriteSize_num512k;
    public long phyWriteSize_num1M;
    public long phyWriteSize_num1Mplus;
    public long phyWriteSize_cmds;

    // Controller counters, in the order of the engine's controller statistics record.
    public long scsiResets;
    public long totalCacheBlks;
    public long cachedBlks;
    public long dirtyBlks;
    public long lockedBlks;
    public long unalignedXfrs;
    public long lookAheadBlks;
    public long badBlocks;
    public long cmdCount;

    public IoStats() {
    }
}
