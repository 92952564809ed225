package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.RaidLevel;
import java.util.Locale;

/** The words vrxctl shows for the typed API's values, the same in every command and in --json. */
final class Words {
    private Words() {
    }

    /** An enum constant as a word: "not installed", "extended verify". */
    static String of(Enum<?> constant) {
        return constant.name().toLowerCase(Locale.ROOT).replace('_', ' ');
    }

    /** The kind as one word: controller, disk, spare, array, enclosure, device. */
    static String kind(ObjectKind kind) {
        return switch (kind) {
            case HOT_SPARE -> "spare";
            case OTHER_DEVICE -> "device";
            default -> of(kind);
        };
    }

    /** "raid5", "raid10"; "unknown" for a RAID type the API has no level for. */
    static String level(RaidLevel level) {
        return level == RaidLevel.UNKNOWN ? "unknown" : "raid" + level.number();
    }

    static String yesNo(boolean value) {
        return value ? "yes" : "no";
    }

    static String onOff(boolean value) {
        return value ? "on" : "off";
    }

    /** "1 power cycle", "42 power cycles". */
    static String count(long n, String one, String many) {
        return n + " " + (n == 1 ? one : many);
    }

    /** "a verify", "an extended verify". */
    static String article(String word) {
        return ("aeiou".indexOf(word.charAt(0)) >= 0 ? "an " : "a ") + word;
    }
}
