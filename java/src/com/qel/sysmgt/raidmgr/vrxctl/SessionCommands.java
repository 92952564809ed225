package com.qel.sysmgt.raidmgr.vrxctl;

import com.velmora.plovo.vrxpm.enjin.SysInfo;

/** Commands about vrxctl and the engine as a whole: help, versions, the connection. */
final class SessionCommands {
    private SessionCommands() {
    }

    static void register(CommandTable table) {
        table.addLocal("help", "[COMMAND]", "this overview, or the page of one command", "vrxctl help format",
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
        CommandTable.Command command = name == null ? null : commands.find(name);
        if (name != null && command == null) {
            throw CommandFailure.usage("unknown command " + name);
        }
        call.context().out().print(Help.page(commands, command, call.json()));
    }

    private static void version(Call call) throws CommandFailure {
        SysInfo info = sysInfo(call);
        String bridge = call.context().connection().bridgeLibrary();
        Json.Obj document = Json.object().put("vrxctl", Vrxctl.version()).put("bridge", Vrxctl.version())
                .put("bridgeLibrary", bridge).put("engine", info.engineVersion).put("driver", info.driverVersion);
        call.answer(document, Table.fields().field("vrxctl", Vrxctl.version())
                .field("bridge", Vrxctl.version() + " (" + bridge + ")").field("engine", info.engineVersion)
                .field("driver", info.driverVersion));
    }

    private static void status(Call call) {
        call.answer(Json.object().put("connected", true), () -> "engine connected\n");
    }

    private static void sysinfo(Call call) throws CommandFailure {
        SysInfo info = sysInfo(call);
        String os = info.osType + " " + info.osMajorVersion + "." + info.osMinorVersion;
        Json.Obj document = Json.object().put("driverVersion", info.driverVersion)
                .put("engineVersion", info.engineVersion)
                .put("os", Json.object().put("type", info.osType).put("major", info.osMajorVersion)
                        .put("minor", info.osMinorVersion));
        call.answer(document, Table.fields().field("driver version", info.driverVersion)
                .field("engine version", info.engineVersion).field("operating system", os));
    }

    private static SysInfo sysInfo(Call call) throws CommandFailure {
        if (!call.bridge().nGetSysInfo() || call.bridge().sysInfo == null) {
            throw CommandFailure.operation("cannot read the system information");
        }
        return call.bridge().sysInfo;
    }
}
