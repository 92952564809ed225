package com.qel.sysmgt.raidmgr.api;

/**
 * What the bridge reads of a device's informational exceptions (S.M.A.R.T.) mode data: the first
 * seven bytes of the MODE SENSE(6) answer, that is the mode parameter header (4 bytes) and the
 * start of the block descriptor. The page itself lies beyond them.
 */
public final class SmartData {
    /** The bytes the bridge hands over: element 0 always 1, then bytes 0 to 6 of the mode data. */
    static final int VALUES = 8;
    private static final int WRITE_PROTECT = 0x80;

    private final int modeDataLength;
    private final int mediumType;
    private final boolean writeProtected;
    private final int blockDescriptorLength;
    private final int densityCode;

    SmartData(long[] values) {
        modeDataLength = (int) values[1];
        mediumType = (int) values[2];
        writeProtected = (values[3] & WRITE_PROTECT) != 0;
        blockDescriptorLength = (int) values[4];
        densityCode = (int) values[5];
    }

    /**
     * The mode data length (mode parameter header byte 0).
     *
     * @return bytes
     */
    public int modeDataLength() {
        return modeDataLength;
    }

    /**
     * The medium type (header byte 1).
     *
     * @return 0 to 255
     */
    public int mediumType() {
        return mediumType;
    }

    /**
     * Whether the medium is write-protected (header byte 2, bit 7).
     *
     * @return true when it is
     */
    public boolean writeProtected() {
        return writeProtected;
    }

    /**
     * The block descriptor length (header byte 3).
     *
     * @return bytes
     */
    public int blockDescriptorLength() {
        return blockDescriptorLength;
    }

    /**
     * The density code (block descriptor byte 0).
     *
     * @return 0 to 255
     */
    public int densityCode() {
        return densityCode;
    }
}
