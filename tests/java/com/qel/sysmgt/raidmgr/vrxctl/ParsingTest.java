package com.qel.sysmgt.raidmgr.vrxctl;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.List;
import java.util.function.Function;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * The usage-line grammar, tags, the JSON writer and tables, tested directly (no bridge): each case
 * is an invocation and what a command would read from it.
 */
class ParsingTest {

    /** What a handler reads from the bound arguments of each invocation. */
    @Test
    void grammarBindsWhatTheUsageLineNames() throws CommandFailure {
        read("ARRAY_TAG SPARE_TAG...", List.of("384", "262", "0x107"),
                a -> a.tag("ARRAY_TAG") + " " + a.tags("SPARE_TAG..."), "384 [262, 263]");
        read("ARRAY_TAG [SPARE_TAG...]", List.of("384"), a -> String.valueOf(a.tags("SPARE_TAG")), "[]");
        read("TAG [--rate N]", List.of("256", "--rate=50"), a -> a.option("--rate"), "50");
        read("TAG [--rate N]", List.of("--rate", "7", "256"), a -> a.option("--rate") + " " + a.tag("TAG"), "7 256");
        read("TAG [--rate N]", List.of("256"), a -> String.valueOf(a.option("--rate")), "null");
        read("TAG [NAME]", List.of("384", "--", "--odd"), a -> a.text("NAME"), "--odd");
        read("TAG [NAME]", List.of("384"), a -> a.has("NAME") + " " + a.text("NAME"), "false null");
        read("TAG ses|safte [--force]", List.of("--force", "264", "safte"),
                a -> a.text("ses|safte") + " " + a.flag("--force"), "safte true");
        read("--classpath PATH", List.of("--classpath", "a.jar"), a -> a.option("--classpath"), "a.jar");
        read("TAG", List.of("4294967295"), a -> Tags.text(a.tag("TAG")), "4294967295");
    }

    /** Invocations refused before the bridge loads, with the line the user sees (| separates words). */
    @ParameterizedTest(name = "{0} {1}")
    @CsvSource(delimiter = ';', value = {
        "TAG;+257;not a tag: '+257' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "TAG;0;not a tag: '0' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "TAG;0257;not a tag: '0257' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "TAG;0x;not a tag: '0x' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "TAG;-1;not a tag: '-1' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "TAG;\u0663;not a tag: '\u0663' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "TAG;0x1_00;not a tag: '0x1_00' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "TAG;'';not a tag: '' (a tag is decimal or 0x hexadecimal, 1 to 0xFFFFFFFF)",
        "ARRAY_TAG SPARE_TAG...;384;missing SPARE_TAG",
        "TAG [--rate N];256|--rate;--rate needs a value",
        "TAG [--yes];256|--yes=1;--yes takes no value",
        "--classpath PATH;;missing --classpath PATH",
        "on|off;maybe;expected on or off, got 'maybe'",
    })
    void refusalsNameWhatIsWrong(String usage, String words, String message) {
        List<String> arguments = words == null ? List.of() : List.of(words.split("\\|", -1));
        CommandFailure failure = assertThrows(CommandFailure.class,
                () -> new Arguments(new Arguments(usage), arguments));
        assertEquals(message, failure.getMessage());
        assertEquals(CommandFailure.USAGE, failure.exitCode);
    }

    @Test
    void jsonEscapesTextsAndWritesNumbersAsNumbers() {
        Json.Obj document = Json.object().put("text", "a \"b\" \\ \n\t\u0001").put("n", 4294967295L)
                .put("none", null).put("list", List.of(1, true)).put("empty", List.of());
        assertEquals(String.join("\n", "{", "  \"text\": \"a \\\"b\\\" \\\\ \\n\\t\\u0001\",", "  \"n\": 4294967295,",
                "  \"none\": null,", "  \"list\": [", "    1,", "    true", "  ],", "  \"empty\": []", "}"),
                Json.write(document));
    }

    @Test
    void underAShellEachDocumentTakesOneLine() {
        Json.Obj document = Json.object().put("tag", 384).put("members", List.of(259, Json.object().put("tag", 385)))
                .put("text", "a\nb").put("empty", List.of());
        assertEquals("{\"tag\":384,\"members\":[259,{\"tag\":385}],\"text\":\"a\\nb\",\"empty\":[]}",
                Json.write(document, true));
    }

    /** The kind of tag a place's name takes, as help and completion show it. */
    @ParameterizedTest(name = "{0}")
    @CsvSource({"CONTROLLER_TAG, controller", "ARRAY_TAG, array", "DISK_TAG..., disk", "SOURCE_DISK_TAG, disk",
        "ENCLOSURE_TAG, enclosure", "DEVICE_TAG, device", "TAG, ''", "NAME, "})
    void aTagPlaceNamesItsKind(String place, String kind) {
        assertEquals(kind, Completion.tagKind(place));
    }

    @Test
    void tablesAlignTheirColumnsAndFields() {
        assertEquals("       TAG  NAME           SIZE\n       257  System disk  2.0 GB\n4294967295  x                 -\n",
                new Table(">TAG", "NAME", ">SIZE").row(257, "System disk", "2.0 GB").row(4294967295L, "x", "-").render());
        assertEquals("capacity:    2.0 GB\nblock size:  512 bytes\n",
                Table.fields().field("capacity", "2.0 GB").field("block size", "512 bytes").render());
        assertEquals("1023 MB, 1.0 GB, 17.0 GB, 3.0 TB", Units.megabytes(1023) + ", " + Units.megabytes(1024) + ", "
                + Units.megabytes(17366) + ", " + Units.megabytes(3L << 20));
    }

    private static void read(String usage, List<String> arguments, Function<Arguments, String> what, String want)
            throws CommandFailure {
        assertEquals(want, what.apply(new Arguments(new Arguments(usage), arguments)), usage + " " + arguments);
    }
}
