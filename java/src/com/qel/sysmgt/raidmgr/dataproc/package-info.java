/**
 * The Java side of the bridge: {@link com.qel.sysmgt.raidmgr.dataproc.MarloDataProc} declares the
 * native methods the bridge implements, the fields it sets and the callbacks it calls.
 */
package com.qel.sysmgt.raidmgr.dataproc;
