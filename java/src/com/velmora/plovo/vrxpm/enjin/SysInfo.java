package com.velmora.plovo.vrxpm.enjin;

/** Driver and engine versions and the operating system, as nGetSysInfo reports them. */
public class SysInfo extends InfoRecord {
    public String driverVersion;
    public String engineVersion;
    public String osType;
    public int osMajorVersion;
    public int osMinorVersion;

    public SysInfo() {
    }
}
