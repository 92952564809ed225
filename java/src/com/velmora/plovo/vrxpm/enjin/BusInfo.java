package com.velmora.plovo.vrxpm.enjin;

/**
 * One channel (SCSI, ATA or fibre) of a controller. nGetHbaInfo stores one per channel, in channel
 * order, in {@code MarloDataProc.busInfo}.
 */
public class BusInfo extends InfoRecord {
    /** The tag of the channel's controller. */
    public int hbaTag;
    /** The controller number used in device addresses. */
    public short addrHbaNum;
    /** The channel (bus) number. */
    public byte addrBusNum;
    /** True for an ATA channel. */
    public boolean isATA;
    /** The controller's own ID on the channel. */
    public byte addrId;
    /** True for a wide (16-bit) SCSI channel. */
    public boolean isWideScsi;
    /** True for a differential SCSI channel. */
    public boolean isDifferentialScsi;
    /** True for a fibre channel. */
    public boolean isFibreChannel;
    /** The channel's speed, as the engine reports it. */
    public int speed;
    /** True when command queuing is enabled on the channel. */
    public boolean commandQueueingEnabled;
    /** True when an external cable is attached. */
    public boolean externalCableAttached;
    /** True when the channel supports automatic termination. */
    public boolean autoTerminationSupported;

    /** Makes an empty record; the bridge makes each one this way, then sets its fields. */
    public BusInfo() {
    }
}
