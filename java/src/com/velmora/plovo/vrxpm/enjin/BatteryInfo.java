package com.velmora.plovo.vrxpm.enjin;

/**
 * The cache battery of a controller, from the engine's battery record. nGetHbaInfo stores it in
 * {@code MarloDataProc.batteryInfo} when the controller reports a battery (otherwise that field keeps
 * its earlier value). Counters are unsigned 32-bit values held in longs.
 */
public class BatteryInfo extends InfoRecord {
    /** Bit 0: the cache is forced to write-through. */
    public byte flags;
    public long status;
    public long current;
    public long voltage;
    public long designCapacity;
    public long fullChargeCapacity;
    public long remainingCapacity;
    public long remainingTime;
    public long maxRemainingTime;
    public long temperature;
    public long maintenanceCycleCount;
    public long hwDesignVersion;
    public byte manufactureDay;
    public byte manufactureMonth;
    public byte manufactureYear;
    public long writeThruThreshold;
    public long predictiveFailureThreshold;
    public long thresholdEnable;
    public byte maintenanceDay;
    public byte maintenanceMonth;
    public byte maintenanceYear;
    public byte initCalibDay;
    public byte initCalibMonth;
    public byte initCalibYear;
    public String deviceChemistry;
    public String manufacturerName;
    public String deviceName;

    public BatteryInfo() {
    }
}
