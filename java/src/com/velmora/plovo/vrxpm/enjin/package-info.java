/**
 * The information classes the bridge fills. The bridge creates each through its constructor with no
 * arguments, sets its public fields by name and type, and stores it in the matching field of
 * {@code MarloDataProc}; a field the bridge does not set keeps the constructor's value.
 */
package com.velmora.plovo.vrxpm.enjin;
