package com.velmora.plovo.vrxpm.enjin;

/** A BatteryInfo without the "()V" constructor the bridge makes its objects through. */
public class BatteryInfo extends InfoRecord {
    public byte flags;

    public BatteryInfo(int unused) {
    }
}
