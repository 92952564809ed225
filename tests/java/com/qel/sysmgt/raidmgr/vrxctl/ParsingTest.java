package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Function;

/**
 * The usage-line grammar, tags, the JSON writer and tables, tested directly (no bridge, no JVM
 * beyond this one): each case is an invocation and what a command would read from it.
 */
public final class ParsingTest {
    private static final List<String> failures = new ArrayList<>();

    private ParsingTest() {
    }

    public static void main(String[] args) {
        grammar();
        refusals();
        json();
        table();
        failures.forEach(System.out::println);
        System.out.println(failures.isEmpty() ? "PASS" : failures.size() + " FAILED");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    /** What a handler reads from the bound arguments of each invocation. */
    private static void grammar() {
        read("ARRAY_TAG SPARE_TAG...", List.of("384", "262", "0x107"), a -> a.tag("ARRAY_TAG") + " " + a.tags("SPARE_TAG..."),
                "384 [262, 263]");
        read("ARRAY_TAG [SPARE_TAG...]", List.of("384"), a -> String.valueOf(a.tags("SPARE_TAG")), "[]");
        read("TAG [--rate N]", List.of("256", "--rate=50"), a -> a.option("--rate"), "50");
        read("TAG [--rate N]", List.of("--rate", "7", "256"), a -> a.option("--rate") + " " + a.tag("TAG"), "7 256");
        read("TAG [--rate N]", List.of("256"), a -> String.valueOf(a.option("--rate")), "null");
        read("TAG [NAME]", List.of("384", "--", "--odd"), a -> a.text("NAME"), "--odd");
        read("TAG [NAME]", List.of("384"), a -> a.has("NAME") + " " + a.text("NAME"), "false null");
        read("TAG ses|safte [--force]", List.of("--force", "264", "safte"), a -> a.text("ses|safte") + " " + a.flag("--force"),
                "safte true");
        read("--classpath PATH", List.of("--classpath", "a.jar"), a -> a.option("--classpath"), "a.jar");
        read("TAG", List.of("4294967295"), a -> Tags.text(a.tag("TAG")), "4294967295");
    }

    /** Invocations refused before the bridge loads, with the line the user sees. */
    private static void refusals() {
        String notATag = "' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)";
        String[][] cases = {
            {"TAG", "+257", "not a tag: '+257" + notATag},
            {"TAG", "0", "not a tag: '0" + notATag},
            {"TAG", "0257", "not a tag: '0257" + notATag},
            {"TAG", "0x", "not a tag: '0x" + notATag},
            {"TAG", "-1", "not a tag: '-1" + notATag},
            {"TAG", "\u0663", "not a tag: '\u0663" + notATag},
            {"TAG", "0x1_00", "not a tag: '0x1_00" + notATag},
            {"TAG", "", "not a tag: '" + notATag},
            {"ARRAY_TAG SPARE_TAG...", "384", "missing SPARE_TAG"},
            {"TAG [--rate N]", "256 --rate", "--rate needs a value"},
            {"TAG [--yes]", "256 --yes=1", "--yes takes no value"},
            {"--classpath PATH", "", "missing --classpath PATH"},
            {"on|off", "maybe", "expected on or off, got 'maybe'"},
        };
        for (String[] c : cases) {
            List<String> arguments = c[1].isEmpty() && !c[0].equals("TAG") ? List.of() : split(c[1]);
            refused(c[0], arguments, c[2]);
        }
    }

    private static void json() {
        Json.Obj document = Json.object().put("text", "a \"b\" \\ \n\t\u0001").put("n", 4294967295L)
                .put("none", null).put("list", List.of(1, true)).put("empty", List.of());
        same(Json.write(document), String.join("\n", "{", "  \"text\": \"a \\\"b\\\" \\\\ \\n\\t\\u0001\",",
                "  \"n\": 4294967295,", "  \"none\": null,", "  \"list\": [", "    1,", "    true", "  ],",
                "  \"empty\": []", "}"), "JSON document");
    }

    private static void table() {
        String text = new Table(">TAG", "NAME", ">SIZE").row(257, "System disk", "2.0 GB").row(4294967295L, "x", "-")
                .render();
        same(text, "       TAG  NAME           SIZE\n       257  System disk  2.0 GB\n4294967295  x                 -\n",
                "aligned table");
        same(Table.fields().field("capacity", "2.0 GB").field("block size", "512 bytes").render(),
                "capacity:    2.0 GB\nblock size:  512 bytes\n", "fields");
        same(Units.megabytes(1023) + ", " + Units.megabytes(1024) + ", " + Units.megabytes(17366) + ", "
                + Units.megabytes(3L << 20), "1023 MB, 1.0 GB, 17.0 GB, 3.0 TB", "units");
    }

    private static List<String> split(String text) {
        return text.isEmpty() ? List.of("") : List.of(text.split(" "));
    }

    private static void read(String usage, List<String> arguments, Function<Arguments, String> what, String want) {
        try {
            same(what.apply(new Arguments(new Arguments(usage), arguments)), want, usage + " " + arguments);
        } catch (CommandFailure failure) {
            failures.add(usage + " " + arguments + ": refused: " + failure.getMessage());
        }
    }

    private static void refused(String usage, List<String> arguments, String message) {
        try {
            new Arguments(new Arguments(usage), arguments);
            failures.add(usage + " " + arguments + ": accepted, wanted: " + message);
        } catch (CommandFailure failure) {
            same(failure.getMessage(), message, usage + " " + arguments);
            same(String.valueOf(failure.exitCode), String.valueOf(CommandFailure.USAGE), usage + " exit code");
        }
    }

    private static void same(String got, String want, String what) {
        if (!got.equals(want)) {
            failures.add(what + ":\n  got:  " + got + "\n  want: " + want);
        }
    }
}
