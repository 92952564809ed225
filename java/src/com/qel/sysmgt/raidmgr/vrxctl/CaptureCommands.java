package com.qel.sysmgt.raidmgr.vrxctl;

import java.nio.file.Path;

/** Reading what the capture shim recorded: no engine is needed. */
final class CaptureCommands {
    private CaptureCommands() {
    }

    static void register(CommandTable table) {
        table.addLocal("capture", "show FILE", "print a capture of engine traffic, records decoded",
                "vrxctl capture show capture.jsonl", CaptureCommands::show);
    }

    private static void show(Call call) throws CommandFailure {
        CaptureFile capture = CaptureFile.read(Path.of(call.text("FILE")));
        call.answer(CaptureReport.document(capture), () -> CaptureReport.text(capture));
    }
}
