package com.velmora.plovo.vrxpm.enjin;

/** One channel (SCSI, ATA or fibre) of a controller. */
public class BusInfo extends InfoRecord {
    public int hbaTag;
    public short addrHbaNum;
    public byte addrBusNum;
    public boolean isATA;
    public byte addrId;
    public boolean isWideScsi;
    public boolean isDifferentialScsi;
    public boolean isFibreChannel;
    public int speed;
    public boolean commandQueueingEnabled;
    public boolean externalCableAttached;
    public boolean autoTerminationSupported;

    public BusInfo() {
    }
}
