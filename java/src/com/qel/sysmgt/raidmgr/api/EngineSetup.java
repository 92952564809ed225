package com.qel.sysmgt.raidmgr.api;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * What to say when nInit does not start the engine. Off Windows the bridge reads its registry from
 * the export file named by VRX_REGISTRY_FILE; when it finds no engine, the text says which file
 * and which engine path that gave, since nInit's result alone does not.
 */
final class EngineSetup {
    static final String REGISTRY_VARIABLE = "VRX_REGISTRY_FILE";
    static final String APP_PATH_KEY = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe";
    static final String ENGINE_FILE = "vrxeng32.dll";

    private EngineSetup() {
    }

    static String initFailure(int result) {
        switch (result) {
            case 1:
                return "engine not loaded (the controller driver is installed)";
            case 2:
                return "engine not loaded, and the controller driver is not installed" + registryHint();
            case 3:
                return "engine rejected: version not accepted or its entry point missing";
            default:
                return "engine start-up failed with result " + result;
        }
    }

    private static String registryHint() {
        if (System.getProperty("os.name", "").startsWith("Windows")) {
            return "";
        }
        String path = System.getenv(REGISTRY_VARIABLE);
        String named = ": the registry file " + path + " (" + REGISTRY_VARIABLE + ")";
        if (path == null || path.isEmpty()) {
            return ": " + REGISTRY_VARIABLE + " is not set, so the bridge had no registry file to find the engine in";
        }
        File file = new File(path);
        if (!file.exists()) {
            return named + " does not exist";
        }
        String directory;
        try {
            directory = appPath(lines(file));
        } catch (IOException e) {
            return ": cannot read the registry file " + path + " (" + REGISTRY_VARIABLE + ")";
        }
        if (directory == null) {
            return named + " sets no \"Path\" under [" + APP_PATH_KEY + "]";
        }
        File engine = new File(directory.replace('\\', '/'), ENGINE_FILE);
        return named + " led to " + engine.getPath()
                + (engine.isFile() ? ", which is not a usable engine" : ", which does not exist");
    }

    private static List<String> lines(File file) throws IOException {
        List<String> lines = new ArrayList<String>();
        BufferedReader reader = new BufferedReader(new InputStreamReader(new FileInputStream(file), "ISO-8859-1"));
        try {
            for (String line = reader.readLine(); line != null; line = reader.readLine()) {
                lines.add(line);
            }
        } finally {
            reader.close();
        }
        return lines;
    }

    /** The last "Path" string of the application key's section, or null. */
    static String appPath(List<String> lines) {
        String found = null;
        boolean inKey = false;
        for (String line : lines) {
            String text = line.trim();
            if (text.startsWith("[") && text.endsWith("]")) {
                String key = text.substring(1, text.length() - 1);
                key = key.endsWith("\\") ? key.substring(0, key.length() - 1) : key;
                inKey = key.toLowerCase(Locale.ENGLISH).equals(APP_PATH_KEY.toLowerCase(Locale.ENGLISH));
            } else if (inKey && text.toLowerCase(Locale.ENGLISH).startsWith("\"path\"=\"") && text.endsWith("\"")) {
                found = unescaped(text.substring("\"path\"=\"".length(), text.length() - 1));
            }
        }
        return found;
    }

    /** A .reg string value without its escapes: \\ is a backslash, \" a quote. */
    private static String unescaped(String value) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c == '\\' && i + 1 < value.length()) {
                c = value.charAt(++i);
            }
            text.append(c);
        }
        return text.toString();
    }
}
