package vrxtest;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;

/** A host whose updateState calls a native on the same thread, inside the poll that called it. */
public class NestedCallProc extends MarloDataProc {
    public static int device;
    public int nestedReads;

    @Override
    public void updateState(long[] event) {
        super.updateState(event);
        if (nGetDevInfo(device) && devInfo.tag == device) {
            nestedReads++;
        }
    }
}
