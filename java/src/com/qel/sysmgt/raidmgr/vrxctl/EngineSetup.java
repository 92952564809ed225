package com.qel.sysmgt.raidmgr.vrxctl;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Locale;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * What vrxctl says when nInit does not start the engine. Off Windows the bridge reads its registry
 * from the export file named by VRX_REGISTRY_FILE; when it finds no engine, vrxctl says which file
 * and which engine path that gave, since nInit's result alone does not.
 */
final class EngineSetup {
    static final String REGISTRY_VARIABLE = "VRX_REGISTRY_FILE";
    static final String APP_PATH_KEY = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe";
    static final String ENGINE_FILE = "vrxeng32.dll";
    private static final Pattern SECTION = Pattern.compile("\\[(.*?)\\\\?\\]\\s*");
    private static final Pattern PATH_VALUE = Pattern.compile("(?i)\"Path\"=\"((?:[^\"\\\\]|\\\\.)*)\"\\s*");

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
        if (System.getProperty("os.name", "").startsWith("Windows")) {
            return "";
        }
        String file = System.getenv(REGISTRY_VARIABLE);
        if (file == null || file.isEmpty()) {
            return ": " + REGISTRY_VARIABLE + " is not set, so the bridge had no registry file to find the engine in";
        }
        if (!Files.exists(Path.of(file))) {
            return ": the registry file " + file + " (" + REGISTRY_VARIABLE + ") does not exist";
        }
        List<String> lines;
        try {
            lines = Files.readAllLines(Path.of(file), StandardCharsets.ISO_8859_1);
        } catch (IOException e) {
            return ": cannot read the registry file " + file + " (" + REGISTRY_VARIABLE + ")";
        }
        String directory = appPath(lines);
        if (directory == null) {
            return ": the registry file " + file + " (" + REGISTRY_VARIABLE + ") sets no \"Path\" under [" + APP_PATH_KEY
                    + "]";
        }
        Path engine = Path.of(directory.replace('\\', '/'), ENGINE_FILE);
        return ": the registry file " + file + " (" + REGISTRY_VARIABLE + ") led to " + engine
                + (Files.isRegularFile(engine) ? ", which is not a usable engine" : ", which does not exist");
    }

    /** The last "Path" string of the application key's section, or null. */
    static String appPath(List<String> lines) {
        String found = null;
        boolean inKey = false;
        for (String line : lines) {
            Matcher section = SECTION.matcher(line);
            Matcher value = PATH_VALUE.matcher(line);
            if (section.matches()) {
                inKey = section.group(1).toLowerCase(Locale.ROOT).equals(APP_PATH_KEY.toLowerCase(Locale.ROOT));
            } else if (inKey && value.matches()) {
                found = value.group(1).replace("\\\\", "\\").replace("\\\"", "\"");
            }
        }
        return found;
    }
}
