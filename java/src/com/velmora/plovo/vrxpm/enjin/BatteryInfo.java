package com.velmora.plovo.vrxpm.enjin;

/**
 * The cache battery of a controller, from the engine's battery record. nGetHbaInfo stores it in
 * {@code MarloDataProc.batteryInfo} when the controller reports a battery (otherwise that field keeps
 * its earlier value). Every {@code long} is an unsigned 32-bit value of the record, never negative; the
 * {@code byte} fields are unsigned bytes (read them with {@code & 0xFF}).
 */
public class BatteryInfo extends InfoRecord {
    /** Bit 0: the cache is forced to write-through. */
    public byte flags;
    /** The battery status (on the simulator 2 while it calibrates, 0 when it is done). */
    public long status;
    /** The current, as the battery reports it. */
    public long current;
    /** The voltage, as the battery reports it. */
    public long voltage;
    /** The capacity the battery was designed for. */
    public long designCapacity;
    /** The capacity of the battery when fully charged. */
    public long fullChargeCapacity;
    /** The capacity left. */
    public long remainingCapacity;
    /** The time the remaining capacity lasts. */
    public long remainingTime;
    /** The time a full charge lasts. */
    public long maxRemainingTime;
    /** The battery temperature. */
    public long temperature;
    /** The maintenance cycle count. */
    public long maintenanceCycleCount;
    /** The battery hardware design version. */
    public long hwDesignVersion;
    /** Day of manufacture (1 to 31). */
    public byte manufactureDay;
    /** Month of manufacture (1 to 12). */
    public byte manufactureMonth;
    /** Year of manufacture, as the battery reports it (e.g. 24). */
    public byte manufactureYear;
    /** The write-through threshold, as the battery reports it. */
    public long writeThruThreshold;
    /** The predictive failure threshold, as the battery reports it. */
    public long predictiveFailureThreshold;
    /** The threshold enable value, as the battery reports it. */
    public long thresholdEnable;
    /** Day of the last maintenance. */
    public byte maintenanceDay;
    /** Month of the last maintenance. */
    public byte maintenanceMonth;
    /** Year of the last maintenance. */
    public byte maintenanceYear;
    /** Day of the first calibration. */
    public byte initCalibDay;
    /** Month of the first calibration. */
    public byte initCalibMonth;
    /** Year of the first calibration. */
    public byte initCalibYear;
    /** The cell chemistry, e.g. "LiON" (up to 16 characters). */
    public String deviceChemistry;
    /** The battery maker's name (up to 16 characters). */
    public String manufacturerName;
    /** The battery's name (up to 16 characters). */
    public String deviceName;

    /** Makes an empty record; the bridge makes each one this way, then sets its fields. */
    public BatteryInfo() {
    }
}
