package com.qel.sysmgt.raidmgr.vrxctl;

/**
 * Every vrxctl command. Each family of commands lives in its own class with a static
 * register(CommandTable) method; adding a family is one line here.
 */
final class Commands {
    private Commands() {
    }

    static CommandTable all() {
        CommandTable table = new CommandTable();
        SessionCommands.register(table);
        ShellCommand.register(table);
        ContractCheck.register(table);
        DeviceCommands.register(table);
        EnclosureCommands.register(table);
        CaptureCommands.register(table);
        ControllerCommands.register(table);
        TaskCommands.register(table);
        LogCommands.register(table);
        StatisticsCommands.register(table);
        ArrayCommands.register(table);
        MonitorCommands.register(table);
        Completion.register(table);
        return table;
    }
}
