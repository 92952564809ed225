package vrxtest;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;

/** Test-side access to the host: loads the bridge and reads what the callbacks recorded. */
public final class Probe {
    private Probe() {
    }

    public static void load(String path) {
        System.load(path);
    }

    public static String[] traces(Object proc) {
        return ((MarloDataProc) proc).traces.toArray(new String[0]);
    }

    public static String[] logLines(Object proc) {
        return ((MarloDataProc) proc).logLines.stream()
                .map(line -> line.text() + "|" + line.failure())
                .toArray(String[]::new);
    }

    public static String[] versionMismatches(Object proc) {
        return ((MarloDataProc) proc).versionMismatches.toArray(new String[0]);
    }

    public static String[] clear(Object proc) {
        MarloDataProc host = (MarloDataProc) proc;
        host.traces.clear();
        host.logLines.clear();
        host.versionMismatches.clear();
        return new String[0];
    }
}
