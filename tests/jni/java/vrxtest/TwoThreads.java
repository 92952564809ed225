package vrxtest;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Two threads on the bridge at once, each with its own MarloDataProc and no lock of its own, as an
 * application may use it: one thread polls while the other reads one device's information.
 */
public final class TwoThreads {
    private TwoThreads() {
    }

    /**
     * Reads the information of device `tag` `reads` times while a second thread polls tag 0 without
     * pause. Answers the wrong answers of each thread: the reads that failed or stored another
     * device's record, then the polls that answered another count than `arrays`.
     */
    public static int[] wrongAnswers(int tag, String vendor, int arrays, int reads) throws InterruptedException {
        MarloDataProc reader = new MarloDataProc();
        MarloDataProc poller = new MarloDataProc();
        AtomicBoolean done = new AtomicBoolean();
        AtomicInteger wrongPolls = new AtomicInteger();
        Thread polling = new Thread(() -> {
            while (!done.get()) {
                if (poller.nPollEngine(0) != arrays) {
                    wrongPolls.incrementAndGet();
                }
                poller.stateEvents.clear();
                poller.taskEvents.clear();
                poller.traces.clear();
            }
        });
        polling.start();
        int wrongReads = 0;
        try {
            for (int i = 0; i < reads; i++) {
                boolean read = reader.nGetDevInfo(tag);
                if (!read || reader.devInfo.tag != tag || !vendor.equals(reader.devInfo.vendorID)) {
                    wrongReads++;
                }
                reader.traces.clear();
            }
        } finally {
            done.set(true);
            polling.join();
        }
        return new int[] {wrongReads, wrongPolls.get()};
    }
}
