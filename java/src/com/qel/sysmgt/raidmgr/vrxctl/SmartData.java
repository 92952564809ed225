package com.qel.sysmgt.raidmgr.vrxctl;

/**
 * What nDeviceSmartInfo returns: element 0 is always 1, elements 1 to 7 are the first seven bytes of
 * the MODE SENSE(6) data for the informational exceptions page, that is the mode parameter header
 * (4 bytes) and the start of the block descriptor. The page itself lies beyond them.
 */
record SmartData(int modeDataLength, int mediumType, boolean writeProtected, int blockDescriptorLength,
        int densityCode) {
    private static final int WRITE_PROTECT = 0x80;

    static SmartData of(long[] values) {
        return new SmartData((int) values[1], (int) values[2], (values[3] & WRITE_PROTECT) != 0, (int) values[4],
                (int) values[5]);
    }

    Json.Obj json(int tag) {
        return Json.object().put("tag", Tags.number(tag)).put("modeDataLength", modeDataLength)
                .put("mediumType", mediumType).put("writeProtected", writeProtected)
                .put("blockDescriptorLength", blockDescriptorLength).put("densityCode", densityCode);
    }

    Table table() {
        return Table.fields().field("mode data length", Units.bytes(modeDataLength)).field("medium type", mediumType)
                .field("write protected", writeProtected ? "yes" : "no")
                .field("block descriptor length", Units.bytes(blockDescriptorLength)).field("density code", densityCode);
    }
}
