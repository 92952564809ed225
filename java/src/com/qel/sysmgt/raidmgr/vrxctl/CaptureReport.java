package com.qel.sysmgt.raidmgr.vrxctl;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;
import java.util.Map;
import java.util.StringJoiner;

/** A capture made readable: each exchange with its message name and, where known, its records decoded. */
final class CaptureReport {
    private static final int DEVICE_RECORD_SIZE = 196;
    private static final int LIST_ENTRY_SIZE = 6;
    private static final int TAGS_SHOWN = 8;
    private static final int PASS_THRU_COMMAND_BLOCK = 6;

    private static final Map<Integer, String> SCSI_COMMANDS = Map.ofEntries(
            Map.entry(0x00, "TEST UNIT READY"), Map.entry(0x03, "REQUEST SENSE"), Map.entry(0x12, "INQUIRY"),
            Map.entry(0x15, "MODE SELECT(6)"), Map.entry(0x1A, "MODE SENSE(6)"), Map.entry(0x1B, "START STOP UNIT"),
            Map.entry(0x1C, "RECEIVE DIAGNOSTIC RESULTS"), Map.entry(0x1D, "SEND DIAGNOSTIC"),
            Map.entry(0x3B, "WRITE BUFFER"), Map.entry(0x3C, "READ BUFFER"));

    private CaptureReport() {
    }

    /** The message's name, e.g. MSG_GET_INFO, or "message N" for a code the project does not know. */
    static String messageName(int message) {
        String name = EngineMessages.NAMES.get(message);
        return name != null ? name : "message " + message;
    }

    /** What the project can read from the exchange's records, or an empty text. */
    static String decode(CaptureFile.Exchange exchange) {
        Bytes input = new Bytes(exchange.input());
        Bytes reply = new Bytes(exchange.reply());
        return switch (messageName(exchange.message())) {
            case "MSG_CONNECT" -> reply.has(8) ? String.format("engine id 0x%08X", reply.u32(4)) : "";
            case "MSG_ID_PHYSICALS", "MSG_ID_ALL_PHYSICALS", "MSG_ID_LOGICALS", "MSG_ID_COMPONENTS" -> tags(reply);
            case "MSG_GET_INFO" -> reply.has(DEVICE_RECORD_SIZE) ? device(reply) : "";
            case "MSG_GET_ENGINE_SIG", "MSG_GET_DRIVER_SIG" -> reply.has(31) ? signature(reply) : "";
            case "MSG_UPDATE_STATUS" -> reply.has(4) ? String.format("display %d, flags 0x%02X, main %d, sub %d",
                    reply.u8(0), reply.u8(1), reply.u8(2), reply.u8(3)) : "";
            case "MSG_READ_MODE_PAGE" -> input.has(1) ? String.format("mode page %02Xh", input.u8(0)) : "";
            case "MSG_SCSI_PASS_THRU" -> input.has(PASS_THRU_COMMAND_BLOCK + 1) ? scsiCommand(input, reply) : "";
            default -> "";
        };
    }

    /** The capture as one document: each run with its header and its exchanges, names and records decoded. */
    static Json.Obj document(CaptureFile capture) {
        List<Json.Obj> runs = new ArrayList<>();
        for (CaptureFile.Run run : capture.runs()) {
            List<Json.Obj> exchanges = new ArrayList<>();
            for (CaptureFile.Exchange e : run.exchanges()) {
                exchanges.add(Json.object().put("ms", e.ms()).put("engineId", e.engineId()).put("message", e.message())
                        .put("name", messageName(e.message())).put("tag", e.tag()).put("status", e.status())
                        .put("input", hex(e.input())).put("reply", hex(e.reply())).put("decoded", decode(e)));
            }
            runs.add(Json.object().put("engine", run.engine()).put("started", run.started())
                    .put("exchanges", exchanges));
        }
        return Json.object().put("runs", runs);
    }

    /**
     * Each run: a line naming the engine and the start (after "run 2 of 3: " when the file holds
     * several), then one aligned row per exchange; a blank line between runs.
     */
    static String text(CaptureFile capture) {
        List<String> runs = new ArrayList<>();
        int count = capture.runs().size();
        for (int i = 0; i < count; i++) {
            CaptureFile.Run run = capture.runs().get(i);
            Table table = new Table(">MS", "MESSAGE", ">TAG", "STATUS", ">IN", ">OUT", "RECORDS");
            for (CaptureFile.Exchange e : run.exchanges()) {
                table.row(e.ms(), messageName(e.message()) + " (" + e.message() + ")", e.tag(),
                        String.format("0x%08X", e.status()), length(e.input()), length(e.reply()), decode(e));
            }
            String which = count > 1 ? String.format("run %d of %d: ", i + 1, count) : "";
            runs.add(String.format("%scapture of %s, started %s, %d exchanges%n", which, run.engine(), run.started(),
                    run.exchanges().size()) + table.render());
        }
        return String.join(System.lineSeparator(), runs);
    }

    private static String hex(byte[] bytes) {
        return bytes == null ? null : HexFormat.of().formatHex(bytes);
    }

    private static String length(byte[] bytes) {
        return bytes == null ? "-" : bytes.length + " B";
    }

    private static String tags(Bytes reply) {
        int count = reply.length() / LIST_ENTRY_SIZE;
        StringJoiner shown = new StringJoiner(" ", count + (count == 1 ? " tag: " : " tags: "), "");
        for (int i = 0; i < Math.min(count, TAGS_SHOWN); i++) {
            shown.add(Long.toString(reply.u32(i * LIST_ENTRY_SIZE)));
        }
        return count > TAGS_SHOWN ? shown + " ..." : shown.toString();
    }

    // The 196-byte device record: tag, type and the identity texts.
    private static String device(Bytes record) {
        return String.format("device %d, type %d, \"%s\" \"%s\" \"%s\"", record.u32(0), record.u16(4),
                record.text(26, 9), record.text(35, 17), record.text(104, 18));
    }

    private static String signature(Bytes record) {
        return String.format("version %d.%c%c, built %d/%d/%d", record.u8(25), (char) record.u8(26),
                (char) record.u8(27), record.u8(28), record.u8(29), record.u8(30) + 1980);
    }

    // The pass-through request: u16 direction, u32 data length, then the command block.
    private static String scsiCommand(Bytes request, Bytes reply) {
        int opcode = request.u8(PASS_THRU_COMMAND_BLOCK);
        String name = SCSI_COMMANDS.getOrDefault(opcode, String.format("SCSI command %02Xh", opcode));
        return String.format("%s, %d bytes asked, %d answered", name, request.u32(2), reply.length());
    }

    /** Little-endian reads of a record that may be absent or short. */
    private record Bytes(byte[] bytes) {
        boolean has(int length) {
            return bytes != null && bytes.length >= length;
        }

        int length() {
            return bytes == null ? 0 : bytes.length;
        }

        int u8(int offset) {
            return bytes[offset] & 0xFF;
        }

        int u16(int offset) {
            return u8(offset) | u8(offset + 1) << 8;
        }

        long u32(int offset) {
            return (u16(offset) | (long) u16(offset + 2) << 16) & 0xFFFFFFFFL;
        }

        String text(int offset, int width) {
            int end = offset;
            while (end < offset + width && bytes[end] != 0) {
                end++;
            }
            return new String(bytes, offset, end - offset, StandardCharsets.ISO_8859_1);
        }
    }
}
