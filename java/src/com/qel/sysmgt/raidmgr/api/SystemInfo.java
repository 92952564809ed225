package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.SysInfo;

/** The driver and engine versions and the host's operating system, as the engine reports them. */
public final class SystemInfo {
    private final String driverVersion;
    private final String engineVersion;
    private final String operatingSystem;
    private final int osMajorVersion;
    private final int osMinorVersion;

    SystemInfo(SysInfo info) {
        driverVersion = info.driverVersion;
        engineVersion = info.engineVersion;
        operatingSystem = info.osType;
        osMajorVersion = info.osMajorVersion;
        osMinorVersion = info.osMinorVersion;
    }

    /**
     * The controller driver's version.
     *
     * @return for example "3.7A"
     */
    public String driverVersion() {
        return driverVersion;
    }

    /**
     * The engine's version.
     *
     * @return for example "3.7A"
     */
    public String engineVersion() {
        return engineVersion;
    }

    /**
     * The operating system's name.
     *
     * @return for example "Linux", or "Unknown OS"
     */
    public String operatingSystem() {
        return operatingSystem;
    }

    /**
     * The operating system's major version.
     *
     * @return 0 to 255
     */
    public int osMajorVersion() {
        return osMajorVersion;
    }

    /**
     * The operating system's minor version.
     *
     * @return 0 to 255
     */
    public int osMinorVersion() {
        return osMinorVersion;
    }

    /** "engine 3.7A, driver 3.7A, Linux 5.10". */
    @Override
    public String toString() {
        return "engine " + engineVersion + ", driver " + driverVersion + ", " + operatingSystem + " " + osMajorVersion
                + "." + osMinorVersion;
    }
}
