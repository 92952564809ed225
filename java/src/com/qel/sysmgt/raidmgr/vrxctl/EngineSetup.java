package com.qel.sysmgt.raidmgr.vrxctl;

/** What vrxctl says when nInit does not start the engine. */
final class EngineSetup {
    static final String REGISTRY_VARIABLE = "VRX_REGISTRY_FILE";

    private EngineSetup() {
    }

    static String initFailure(int result) {
        return switch (result) {
            case 1 -> "engine not loaded (the controller driver is installed)";
            case 2 -> "engine not loaded, and the controller driver is not installed" + registryHint();
            case 3 -> "engine rejected: version not accepted or its entry point missing";
            default -> "engine start-up failed with result " + result;
        };
    }

    private static String registryHint() {
        String file = System.getenv(REGISTRY_VARIABLE);
        return file == null || file.isEmpty()
                ? " (" + REGISTRY_VARIABLE + " is not set, so no registry file was read)"
                : " (registry file " + file + ", from " + REGISTRY_VARIABLE + ")";
    }
}
