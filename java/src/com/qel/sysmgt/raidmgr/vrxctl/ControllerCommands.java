package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Controller;
import com.qel.sysmgt.raidmgr.api.Controllers;
import com.qel.sysmgt.raidmgr.api.Job;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.ArrayList;
import java.util.List;

/** Commands on controllers: information, the audible alarm, advisory, rebuild rate, battery, I/O pausing. */
final class ControllerCommands {
    private ControllerCommands() {
    }

    static void register(CommandTable table) {
        table.add("controllers", "", "every controller: product, firmware, bus, memory, battery, alarm, temperature",
                "vrxctl controllers", ControllerCommands::controllers);
        table.add("controller", "CONTROLLER_TAG", "every field of one controller, its channels and its battery",
                "vrxctl controller 256", ControllerCommands::controller);
        table.add("alarm", "CONTROLLER_TAG on|off|enable|disable|status",
                "sound, silence, enable or disable the alarm, or show it", "vrxctl alarm 256 status",
                ControllerCommands::alarm);
        table.add("advisory", "CONTROLLER_TAG on|off", "switch the advisory setting of a controller",
                "vrxctl advisory 256 on", ControllerCommands::advisory);
        table.add("rate", "CONTROLLER_TAG [N]", "show the rebuild rate of a controller, or set it to N (0..65535)",
                "vrxctl rate 256 60", ControllerCommands::rate);
        table.add("battery", "CONTROLLER_TAG [calibrate|cancel] [--no-wait] [--timeout SECONDS]",
                "show the battery; calibrate it and follow the calibration to its end, or cancel one",
                "vrxctl battery 256 calibrate", ControllerCommands::battery);
        table.add("pause", "TAG", "pause the I/O of a controller (or of the controller of an object)",
                "vrxctl pause 256", ControllerCommands::pause);
        table.add("resume", "TAG", "resume the I/O of a controller (or of the controller of an object)",
                "vrxctl resume 256", ControllerCommands::resume);
    }

    private static void controllers(Call call) throws CommandFailure, VrxException {
        List<Controller> controllers = call.warnIfCut(call.session().controllers().list(), "controllers");
        List<Object> document = new ArrayList<>();
        controllers.forEach(c -> document.add(ControllerView.json(c)));
        call.answer(document, ControllerView.summaryTable(controllers));
    }

    private static void controller(Call call) throws CommandFailure, VrxException {
        Controller controller = call.session().controllers().get(call.tag("CONTROLLER_TAG"));
        call.answer(ControllerView.json(controller), ControllerView.details(controller));
    }

    private static void alarm(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("CONTROLLER_TAG");
        Controllers controllers = call.session().controllers();
        switch (call.text("on|off|enable|disable|status")) {
            case "on" -> controllers.soundAlarm(tag);
            case "off" -> controllers.silenceAlarm(tag);
            case "enable" -> controllers.setAlarmEnabled(tag, true);
            case "disable" -> controllers.setAlarmEnabled(tag, false);
            default -> {
            }
        }
        String state = Words.of(controllers.get(tag).alarm());
        call.answer(Json.object().put("tag", Tags.number(tag)).put("alarm", state),
                () -> Tags.text(tag) + ": " + (state.equals("none") ? "no alarm" : "alarm " + state) + "\n");
    }

    private static void advisory(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("CONTROLLER_TAG");
        boolean on = call.text("on|off").equals("on");
        call.session().controllers().setAdvisory(tag, on);
        call.done(tag, "advisory " + Words.onOff(on));
    }

    private static void rate(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("CONTROLLER_TAG");
        Controllers controllers = call.session().controllers();
        if (call.has("N")) {
            controllers.setRebuildRate(tag, (int) Arguments.number("rate", call.text("N"), 0, Controllers.MOST_REBUILD_RATE));
        }
        int rate = controllers.rebuildRate(tag);
        call.answer(Json.object().put("tag", Tags.number(tag)).put("rebuildRate", rate),
                () -> Tags.text(tag) + ": rebuild rate " + rate + "\n");
    }

    private static void battery(Call call) throws CommandFailure, VrxException, InterruptedException {
        int tag = call.tag("CONTROLLER_TAG");
        Controllers controllers = call.session().controllers();
        String action = call.text("calibrate|cancel");
        String calibration = action == null ? null : calibration(call, controllers, tag, action);
        Controller controller = controllers.get(tag);
        if (!controller.hasBattery()) {
            throw CommandFailure.operation("controller " + Tags.text(tag) + " reports no battery");
        }
        call.answer(Json.object().put("tag", Tags.number(tag)).put("calibration", calibration)
                .put("battery", ControllerView.json(controller.battery())),
                () -> calibration != null ? Tags.text(tag) + ": battery calibration " + calibration + "\n"
                        : ControllerView.batteryFields(Table.fields(), controller.battery()).render());
    }

    /** Cancels a calibration, or starts one and follows it unless --no-wait; the word of how it stands. */
    private static String calibration(Call call, Controllers controllers, int tag, String action)
            throws CommandFailure, VrxException, InterruptedException {
        if (action.equals("cancel")) {
            controllers.cancelBatteryCalibration(tag);
            return "cancelled";
        }
        Job job = controllers.calibrateBattery(tag);
        if (call.flag("--no-wait")) {
            return "started";
        }
        call.await(job);
        return "complete";
    }

    private static void pause(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("TAG");
        call.session().controllers().pauseIo(tag);
        call.done(tag, "io paused");
    }

    private static void resume(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("TAG");
        call.session().controllers().resumeIo(tag);
        call.done(tag, "io resumed");
    }
}
