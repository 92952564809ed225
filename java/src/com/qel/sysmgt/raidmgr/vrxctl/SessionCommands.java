package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.SystemInfo;
import com.qel.sysmgt.raidmgr.api.VrxException;

/** Commands about vrxctl and the engine as a whole: help, versions, the connection. */
final class SessionCommands {
    private SessionCommands() {
    }

    static void register(CommandTable table) {
        table.addLocal("help", "[COMMAND] [--man]", "this overview, or the page of one command; --man: the manual page (troff)",
                "vrxctl help format",
                SessionCommands::help);
        table.add("version", "", "the versions of vrxctl, the bridge and the engine", "vrxctl version",
                SessionCommands::version);
        table.add("status", "", "start the engine and connect, to see that it works", "vrxctl status",
                SessionCommands::status);
        table.add("sysinfo", "", "driver and engine versions, operating system", "vrxctl sysinfo",
                SessionCommands::sysinfo);
    }

    private static void help(Call call) throws CommandFailure {
        CommandTable commands = Commands.all();
        String name = call.text("COMMAND");
        if (call.flag("--man")) {
            if (name != null) {
                throw CommandFailure.usage("--man prints the whole manual: give no COMMAND");
            }
            call.context().out().print(ManPage.page(commands));
            return;
        }
        CommandTable.Command command = name == null ? null : commands.find(name);
        if (name != null && command == null) {
            throw CommandFailure.usage("unknown command " + name);
        }
        call.answer(Help.document(commands, command), () -> Help.text(commands, command));
    }

    private static void version(Call call) throws CommandFailure, VrxException {
        SystemInfo info = call.session().system();
        String bridge = call.context().connection().bridgeLibrary();
        Json.Obj document = Json.object().put("vrxctl", Vrxctl.version()).put("bridge", Vrxctl.version())
                .put("bridgeLibrary", bridge).put("engine", info.engineVersion()).put("driver", info.driverVersion());
        call.answer(document, Table.fields().field("vrxctl", Vrxctl.version())
                .field("bridge", Vrxctl.version() + " (" + bridge + ")").field("engine", info.engineVersion())
                .field("driver", info.driverVersion()));
    }

    private static void status(Call call) {
        call.answer(Json.object().put("connected", true), () -> "engine connected\n");
    }

    private static void sysinfo(Call call) throws CommandFailure, VrxException {
        SystemInfo info = call.session().system();
        String os = info.operatingSystem() + " " + info.osMajorVersion() + "." + info.osMinorVersion();
        Json.Obj document = Json.object().put("driverVersion", info.driverVersion())
                .put("engineVersion", info.engineVersion())
                .put("os", Json.object().put("type", info.operatingSystem()).put("major", info.osMajorVersion())
                        .put("minor", info.osMinorVersion()));
        call.answer(document, Table.fields().field("driver version", info.driverVersion())
                .field("engine version", info.engineVersion()).field("operating system", os));
    }
}
