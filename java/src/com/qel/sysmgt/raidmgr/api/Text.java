package com.qel.sysmgt.raidmgr.api;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/** How the API's messages write tags and lists of them. */
final class Text {
    private Text() {
    }

    /** A tag in unsigned decimal, the way people type it. */
    static String tag(int tag) {
        return Long.toString(unsigned(tag));
    }

    /** The 32 bits of an int as a value from 0 to FFFFFFFFh. */
    static long unsigned(int value) {
        return value & 0xFFFF_FFFFL;
    }

    /** "a", "a or b", "a, b or c" (with the conjunction given). */
    static String joined(List<String> words, String conjunction) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < words.size(); i++) {
            if (i > 0) {
                text.append(i == words.size() - 1 ? " " + conjunction + " " : ", ");
            }
            text.append(words.get(i));
        }
        return text.toString();
    }

    /** "514", "514 and 515", "514, 515 and 516". */
    static String tags(List<Integer> tags) {
        List<String> words = new ArrayList<String>();
        for (int tag : tags) {
            words.add(tag(tag));
        }
        return joined(words, "and");
    }

    /** An enum constant as a word: its name in lower case, underscores as spaces ("extended verify"). */
    static String word(Enum<?> constant) {
        return constant.name().toLowerCase(Locale.ENGLISH).replace('_', ' ');
    }

    /** The tags as a list. */
    static List<Integer> list(int[] tags) {
        List<Integer> list = new ArrayList<Integer>();
        for (int tag : tags) {
            list.add(tag);
        }
        return list;
    }
}
