package vrxbench;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;

/** The benchmarks' side of Java: loads the bridge, empties what the callbacks recorded, and
 *  declares the floor native that the benchmark binary registers. */
public final class Bench {
    private Bench() {
    }

    public static void load(String path) {
        System.load(path);
    }

    public static void clear(Object proc) {
        MarloDataProc host = (MarloDataProc) proc;
        host.traces.clear();
        host.logLines.clear();
        host.versionMismatches.clear();
        host.stateEvents.clear();
        host.taskEvents.clear();
        host.rawEvents.clear();
    }

    /** Replays recorded script `script` on `self` with the method's two object arguments. */
    public static native Object floor(Object self, int script, Object first, Object second);
}
