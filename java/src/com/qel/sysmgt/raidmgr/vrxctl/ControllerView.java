package com.qel.sysmgt.raidmgr.vrxctl;

import com.velmora.plovo.vrxpm.enjin.BatteryInfo;
import com.velmora.plovo.vrxpm.enjin.BusInfo;
import com.velmora.plovo.vrxpm.enjin.HbaInfo;
import java.util.ArrayList;
import java.util.List;

/** A controller's information (HbaInfo, its BusInfo array, its BatteryInfo) as people read it and as JSON. */
final class ControllerView {
    private static final long BATTERY_OK = 0;
    private static final long BATTERY_CALIBRATING = 2;

    private ControllerView() {
    }

    /** One controller as nGetHbaInfo left it; battery is null when the controller reported none. */
    record Controller(HbaInfo hba, BusInfo[] buses, BatteryInfo battery) {
    }

    /** "none", "sounding", "enabled" or "disabled". */
    static String alarm(HbaInfo hba) {
        if (!hba.hasAlarm) {
            return "none";
        }
        if (hba.alarmOn) {
            return "sounding";
        }
        return hba.alarmEnabled ? "enabled" : "disabled";
    }

    /** "none", "ok", "calibrating", or the raw status. */
    static String battery(BatteryInfo battery) {
        if (battery == null) {
            return "none";
        }
        if (battery.status == BATTERY_OK) {
            return "ok";
        }
        return battery.status == BATTERY_CALIBRATING ? "calibrating" : "status " + battery.status;
    }

    static String temperature(HbaInfo hba) {
        return hba.currTemperature == 0 ? "-" : hba.currTemperature + " C";
    }

    static Table summaryTable(List<Controller> controllers) {
        Table table = new Table(">TAG", "PRODUCT", "FIRMWARE", "BUS", ">MEMORY", "BATTERY", "ALARM", ">TEMP");
        for (Controller c : controllers) {
            table.row(Tags.text(c.hba().tag), c.hba().productID, c.hba().fwRevision, c.hba().busType,
                    Units.megabytes(Integer.toUnsignedLong(c.hba().memSize)), battery(c.battery()), alarm(c.hba()),
                    temperature(c.hba()));
        }
        return table;
    }

    static Json.Obj summary(Controller c) {
        HbaInfo hba = c.hba();
        return Json.object().put("tag", Tags.number(hba.tag)).put("vendor", hba.vendorID).put("product", hba.productID)
                .put("firmware", hba.fwRevision).put("bus", hba.busType)
                .put("memoryMB", Integer.toUnsignedLong(hba.memSize)).put("battery", battery(c.battery()))
                .put("alarm", alarm(hba)).put("temperature", hba.currTemperature == 0 ? null : hba.currTemperature);
    }

    /** Every field of the controller, its channels and its battery, under their Java names. */
    static Details details(Controller c) {
        Details details = new Details(Table.fields(), "");
        HbaInfo h = c.hba();
        details.put("tag", Tags.number(h.tag)).put("type", h.type & 0xFFFF).put("driverHbaNum", h.driverHbaNum)
                .put("addrHbaNum", h.addrHbaNum & 0xFFFF).put("numChannels", h.numChannels & 0xFF)
                .put("vendorID", h.vendorID).put("productID", h.productID).put("fwRevision", h.fwRevision)
                .put("hostBusType", h.hostBusType & 0xFF).put("busType", h.busType).put("hostBusSpeed", h.hostBusSpeed)
                .put("ioAddress", Integer.toUnsignedLong(h.ioAddress), String.format("0x%X", h.ioAddress)).put("irqNum", h.irqNum & 0xFF)
                .put("irqLevel", h.irqLevel).put("dma", h.dma).put("eata", h.eata)
                .put("memSize", Integer.toUnsignedLong(h.memSize)).put("moduleList", h.moduleList & 0xFFFF)
                .put("memBank0", h.memBank0).put("memBank1", h.memBank1).put("memBank2", h.memBank2)
                .put("memBank3", h.memBank3).put("ECC_memory", h.ECC_memory)
                .put("maxComponents", h.maxComponents & 0xFFFF).put("freeRaidEntries", h.freeRaidEntries & 0xFFFF)
                .put("manualJbodMode", h.manualJbodMode).put("isATA", h.isATA).put("hasAlarm", h.hasAlarm)
                .put("alarmEnabled", h.alarmEnabled).put("alarmOn", h.alarmOn)
                .put("currTemperature", h.currTemperature).put("serialNumber", h.serialNumber)
                .put("terminationState", h.terminationState);
        details.put("buses", buses(details, c.buses()));
        details.put("batteryInfo", c.battery() == null ? null : battery(details, c.battery()).json(), "none");
        return details;
    }

    private static List<Object> buses(Details parent, BusInfo[] buses) {
        List<Object> list = new ArrayList<>();
        for (int i = 0; buses != null && i < buses.length; i++) {
            BusInfo b = buses[i];
            if (b == null) {
                list.add(null);
                parent.line("bus " + i, "not described");
                continue;
            }
            list.add(parent.section("bus " + i + " ").put("hbaTag", Tags.number(b.hbaTag))
                    .put("addrHbaNum", b.addrHbaNum & 0xFFFF).put("addrBusNum", b.addrBusNum & 0xFF)
                    .put("isATA", b.isATA).put("addrId", b.addrId & 0xFF).put("isWideScsi", b.isWideScsi)
                    .put("isDifferentialScsi", b.isDifferentialScsi).put("isFibreChannel", b.isFibreChannel)
                    .put("speed", b.speed).put("commandQueueingEnabled", b.commandQueueingEnabled)
                    .put("externalCableAttached", b.externalCableAttached)
                    .put("autoTerminationSupported", b.autoTerminationSupported).json());
        }
        return list;
    }

    private static Details battery(Details parent, BatteryInfo b) {
        return parent.section("battery ").put("status", b.status, b.status + " (" + battery(b) + ")")
                .put("flags", b.flags & 0xFF).put("current", b.current).put("voltage", b.voltage)
                .put("designCapacity", b.designCapacity).put("fullChargeCapacity", b.fullChargeCapacity)
                .put("remainingCapacity", b.remainingCapacity).put("remainingTime", b.remainingTime)
                .put("maxRemainingTime", b.maxRemainingTime).put("temperature", b.temperature)
                .put("maintenanceCycleCount", b.maintenanceCycleCount).put("hwDesignVersion", b.hwDesignVersion)
                .put("manufactureDay", b.manufactureDay & 0xFF).put("manufactureMonth", b.manufactureMonth & 0xFF)
                .put("manufactureYear", b.manufactureYear & 0xFF).put("writeThruThreshold", b.writeThruThreshold)
                .put("predictiveFailureThreshold", b.predictiveFailureThreshold)
                .put("thresholdEnable", b.thresholdEnable).put("maintenanceDay", b.maintenanceDay & 0xFF)
                .put("maintenanceMonth", b.maintenanceMonth & 0xFF).put("maintenanceYear", b.maintenanceYear & 0xFF)
                .put("initCalibDay", b.initCalibDay & 0xFF).put("initCalibMonth", b.initCalibMonth & 0xFF)
                .put("initCalibYear", b.initCalibYear & 0xFF).put("deviceChemistry", b.deviceChemistry)
                .put("manufacturerName", b.manufacturerName).put("deviceName", b.deviceName);
    }

    /**
     * One list of named values made into both answers: a JSON object and "name:  value" lines. A
     * section shares the lines, with a prefix, and has a JSON object of its own.
     */
    static final class Details {
        private final Json.Obj json = Json.object();
        private final Table table;
        private final String prefix;

        Details(Table table, String prefix) {
            this.table = table;
            this.prefix = prefix;
        }

        Details put(String name, Object value) {
            return put(name, value, value == null ? "-" : value);
        }

        /** A value whose human text says more than the number. */
        Details put(String name, Object value, Object human) {
            json.put(name, value);
            if (!(value instanceof List<?>) && !(value instanceof Json.Obj)) {
                line(name, human);
            }
            return this;
        }

        void line(String name, Object human) {
            table.field(prefix + name, human);
        }

        Details section(String sectionPrefix) {
            return new Details(table, prefix + sectionPrefix);
        }

        Json.Obj json() {
            return json;
        }

        Table table() {
            return table;
        }
    }
}
