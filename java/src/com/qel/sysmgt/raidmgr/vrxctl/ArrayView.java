package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.RaidArray;
import com.qel.sysmgt.raidmgr.api.TaskProgress;
import java.util.ArrayList;
import java.util.List;

/** An array as people read it in the list and as the JSON documents carry it. */
final class ArrayView {
    private ArrayView() {
    }

    static Table table() {
        return new Table(">TAG", "NAME", "LEVEL", ">SIZE", "MEMBERS", "STATE", "TASK");
    }

    static void addTo(Table table, RaidArray array) {
        table.row(Tags.text(array.tag()), array.name(), Words.level(array.level()), Units.bytes(array.capacityBytes()),
                members(array), DeviceStatus.of(array.device()).text(),
                array.hasTask() ? task(array.task()) : "-");
    }

    /** "514 515 516", or "385[514 515] 386[516 517]" for an array over sub-arrays. */
    private static String members(RaidArray array) {
        if (array.members().isEmpty()) {
            return "-";
        }
        if (array.subArrays().isEmpty()) {
            return Tags.joined(array.members());
        }
        List<String> words = new ArrayList<>();
        for (RaidArray sub : array.subArrays()) {
            words.add(Tags.text(sub.tag()) + "[" + Tags.joined(sub.members()) + "]");
        }
        return String.join(" ", words);
    }

    /** "rebuild 7%". */
    private static String task(TaskProgress task) {
        return Words.of(task.kind()) + " " + task.percent() + "%";
    }

    /** The array; an array over sub-arrays lists them as arrays of their own. */
    static Json.Obj json(RaidArray array) {
        List<Object> members = new ArrayList<>();
        if (array.subArrays().isEmpty()) {
            members.addAll(Tags.numbers(array.members()));
        } else {
            for (RaidArray sub : array.subArrays()) {
                members.add(json(sub));
            }
        }
        return Json.object().put("tag", Tags.number(array.tag())).put("name", array.name())
                .put("level", Words.level(array.level())).put("capacityMB", array.capacityBytes() / Units.MEGABYTE)
                .put("stripeSizeKB", array.stripeBytes() / Units.KILOBYTE).put("members", members)
                .put("state", DeviceStatus.of(array.device()).json()).put("writeCache", array.writeCache())
                .put("task", array.hasTask() ? taskJson(array.task()) : null);
    }

    private static Json.Obj taskJson(TaskProgress task) {
        return Json.object().put("kind", Words.of(task.kind())).put("percent", task.percent())
                .put("mainStatus", task.mainStatus());
    }
}
