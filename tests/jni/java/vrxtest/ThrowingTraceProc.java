package vrxtest;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;

/** A host whose trace callback records the text and then throws. */
public class ThrowingTraceProc extends MarloDataProc {
    @Override
    public void jniTrace(String text) {
        super.jniTrace(text);
        throw new IllegalStateException("trace callback failed on: " + text);
    }
}
