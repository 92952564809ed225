package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/** Commands on controllers: information, the audible alarm, advisory, rebuild rate, battery, I/O pausing. */
final class ControllerCommands {
    private static final int MAX_RATE = 0xFFFF;
    private static final int MAX_MODE = 0xFF;
    private static final long CALIBRATION_POLL_MILLIS = 100;
    private static final Map<String, String> VERBS = Map.of("on", "sound", "off", "silence");

    private ControllerCommands() {
    }

    static void register(CommandTable table) {
        table.add("controllers", "", "every controller: product, firmware, bus, memory, battery, alarm, temperature",
                "vrxctl controllers", ControllerCommands::controllers);
        table.add("controller", "TAG", "every field of one controller, its channels and its battery",
                "vrxctl controller 256", ControllerCommands::controller);
        table.add("alarm", "TAG on|off|enable|disable|status", "sound, silence, enable or disable the alarm, or show it",
                "vrxctl alarm 256 status", ControllerCommands::alarm);
        table.add("advisory", "TAG on|off", "switch the advisory setting of a controller", "vrxctl advisory 256 on",
                ControllerCommands::advisory);
        table.add("rate", "TAG [N]", "show the rebuild rate of a controller, or set it to N (0..65535)",
                "vrxctl rate 256 60", ControllerCommands::rate);
        table.add("battery", "TAG calibrate MODE [--no-wait]",
                "calibrate the battery (mode 1) and follow it until it ends; mode 0 cancels a calibration",
                "vrxctl battery 256 calibrate 1", ControllerCommands::calibrate);
        table.add("pause", "TAG", "pause the I/O of a controller (or of the controller of an object)",
                "vrxctl pause 256", ControllerCommands::pause);
        table.add("resume", "TAG", "resume the I/O of a controller", "vrxctl resume 256", ControllerCommands::resume);
    }

    private static void controllers(Call call) throws CommandFailure {
        List<ControllerView.Controller> controllers = new ArrayList<>();
        for (int tag : call.list(bridge -> bridge.nIdComponents(0), "controllers")) {
            controllers.add(read(call, tag));
        }
        List<Object> document = new ArrayList<>();
        for (ControllerView.Controller c : controllers) {
            document.add(ControllerView.summary(c));
        }
        call.answer(document, ControllerView.summaryTable(controllers));
    }

    private static void controller(Call call) throws CommandFailure {
        ControllerView.Details details = ControllerView.details(read(call, call.tag("TAG")));
        call.answer(details.json(), details.table());
    }

    /** The controller's information, with null for a battery the engine did not report this time. */
    private static ControllerView.Controller read(Call call, int tag) throws CommandFailure {
        MarloDataProc bridge = call.bridge();
        bridge.hbaInfo = null;
        bridge.busInfo = null;
        bridge.batteryInfo = null;
        call.require(bridge.nGetHbaInfo(tag) && bridge.hbaInfo != null, tag,
                "cannot read the controller information of " + Tags.text(tag));
        return new ControllerView.Controller(bridge.hbaInfo, bridge.busInfo, bridge.batteryInfo);
    }

    private static void alarm(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        String action = call.text("on|off|enable|disable|status");
        MarloDataProc bridge = call.bridge();
        String what = "cannot " + VERBS.getOrDefault(action, action) + " the alarm of " + Tags.text(tag);
        switch (action) {
            case "on" -> call.requireStatus(bridge.nAlarmOnOff(tag, 1), tag, what);
            case "off" -> call.requireStatus(bridge.nAlarmOnOff(tag, 0), tag, what);
            case "enable" -> call.requireStatus(bridge.nAlarmEnableDisable(tag, 1), tag, what);
            case "disable" -> call.requireStatus(bridge.nAlarmEnableDisable(tag, 0), tag, what);
            default -> {
            }
        }
        // The queries answer "enabled" and "silent" when they cannot ask: read the record as well,
        // so that an unknown tag or a failing engine is not reported as a quiet alarm.
        ControllerView.Controller c = read(call, tag);
        String state = ControllerView.alarm(c.hba());
        call.answer(Json.object().put("tag", Tags.number(tag)).put("alarm", state)
                .put("present", c.hba().hasAlarm).put("enabled", c.hba().alarmEnabled).put("sounding", c.hba().alarmOn),
                () -> Tags.text(tag) + ": " + (c.hba().hasAlarm ? "alarm " + state : "no alarm") + "\n");
    }

    private static void advisory(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        boolean on = call.text("on|off").equals("on");
        call.requireStatus(call.bridge().nSetAdvisoryOnOff(tag, on ? 1 : 0), tag,
                "cannot switch the advisory setting of " + Tags.text(tag));
        done(call, tag, "advisory", on ? "on" : "off");
    }

    private static void rate(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        MarloDataProc bridge = call.bridge();
        if (call.has("N")) {
            int rate = (int) Arguments.number("rate", call.text("N"), 0, MAX_RATE);
            call.requireStatus(bridge.nSetRate(tag, rate), tag, "cannot set the rebuild rate of " + Tags.text(tag));
        }
        int rate = bridge.nGetRate(tag);
        call.require(rate >= 0, tag, "cannot read the rebuild rate of " + Tags.text(tag));
        call.answer(Json.object().put("tag", Tags.number(tag)).put("rebuildRate", rate),
                () -> Tags.text(tag) + ": rebuild rate " + rate + "\n");
    }

    private static void calibrate(Call call) throws CommandFailure, InterruptedException {
        int tag = call.tag("TAG");
        int mode = (int) Arguments.number("mode", call.text("MODE"), 0, MAX_MODE);
        call.requireStatus(call.bridge().nCalibrateBattery(tag, mode), tag,
                "cannot calibrate the battery of " + Tags.text(tag) + " in mode " + mode);
        if (call.flag("--no-wait") || !calibrating(call, tag)) {
            call.answer(calibrationDocument(tag, mode, "accepted"),
                    () -> Tags.text(tag) + ": battery calibration mode " + mode + " accepted\n");
            return;
        }
        call.note("calibrating the battery of " + Tags.text(tag) + " (the engine reports no percentage)");
        while (calibrating(call, tag)) {
            Thread.sleep(CALIBRATION_POLL_MILLIS);
        }
        call.answer(calibrationDocument(tag, mode, "complete"),
                () -> Tags.text(tag) + ": battery calibration complete\n");
    }

    /** Whether the battery reports a calibration running; fails when it cannot be read any more. */
    private static boolean calibrating(Call call, int tag) throws CommandFailure {
        ControllerView.Controller c = read(call, tag);
        if (c.battery() == null) {
            throw CommandFailure.operation("the battery of " + Tags.text(tag) + " no longer reports");
        }
        return ControllerView.battery(c.battery()).equals("calibrating");
    }

    private static Json.Obj calibrationDocument(int tag, int mode, String state) {
        return Json.object().put("tag", Tags.number(tag)).put("calibrationMode", mode).put("calibration", state);
    }

    private static void pause(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        call.require(call.bridge().nPauseIO(tag, 0), tag, "cannot pause the I/O of " + Tags.text(tag));
        done(call, tag, "io", "paused");
    }

    private static void resume(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        call.require(call.bridge().nResumeIO(tag, 0), tag, "cannot resume the I/O of " + Tags.text(tag));
        done(call, tag, "io", "resumed");
    }

    /** The answer of a command that changes one setting: "256: advisory on". */
    private static void done(Call call, int tag, String setting, String value) {
        call.answer(Json.object().put("tag", Tags.number(tag)).put(setting, value),
                () -> Tags.text(tag) + ": " + setting + " " + value + "\n");
    }
}
