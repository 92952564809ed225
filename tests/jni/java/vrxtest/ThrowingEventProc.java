package vrxtest;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;

/** A host whose event callbacks record the event and then throw, once each had `allowed` calls. */
public class ThrowingEventProc extends MarloDataProc {
    public static int allowed;
    private int calls;

    private void maybeThrow(String callback) {
        if (++calls > allowed) {
            throw new IllegalStateException(callback + " failed");
        }
    }

    @Override
    public void updateTask(long[] event) {
        super.updateTask(event);
        maybeThrow("updateTask");
    }

    @Override
    public void updateState(long[] event) {
        super.updateState(event);
        maybeThrow("updateState");
    }

    @Override
    public void newJniRawEvent(byte[] record) {
        super.newJniRawEvent(record);
        maybeThrow("newJniRawEvent");
    }
}
