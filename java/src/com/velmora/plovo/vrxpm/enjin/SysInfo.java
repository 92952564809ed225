package com.velmora.plovo.vrxpm.enjin;

/**
 * Driver and engine versions and the operating system, as nGetSysInfo reports them. The bridge makes
 * a new object for every call and stores it in {@code MarloDataProc.sysInfo}.
 */
public class SysInfo extends InfoRecord {
    /** The version text of the controller driver. */
    public String driverVersion;
    /** The version text of the engine. */
    public String engineVersion;
    /** The name of the host's operating system. */
    public String osType;
    /** The operating system's major version. */
    public int osMajorVersion;
    /** The operating system's minor version. */
    public int osMinorVersion;

    /** Makes an empty record; the bridge makes each one this way, then sets its fields. */
    public SysInfo() {
    }
}
