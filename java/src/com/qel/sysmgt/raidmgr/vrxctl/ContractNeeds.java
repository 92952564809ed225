package com.qel.sysmgt.raidmgr.vrxctl;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The table contract-needs.txt (next to this class, in the jar): the Java members the bridge needs,
 * and how the typed API uses each class besides.
 */
final class ContractNeeds {
    static final String RESOURCE = "contract-needs.txt";

    enum Kind { NATIVE, CALLBACK, FIELD, CONSTRUCTOR }

    record Member(Kind kind, String name, String descriptor) {
        String text() {
            return kind.name().toLowerCase(java.util.Locale.ROOT) + " " + name + " " + descriptor;
        }
    }

    /** How the typed API uses a class, besides what the bridge does with it. */
    enum ApiUse { NONE, EXTENDED, READ }

    /** A class and its members; an optional class's name is the application's choice. */
    record Needs(String className, boolean optional, ApiUse api, List<Member> members) {
    }

    private ContractNeeds() {
    }

    static List<Needs> load() {
        try (InputStream table = ContractNeeds.class.getResourceAsStream(RESOURCE)) {
            if (table == null) {
                throw new IllegalStateException(RESOURCE + " is missing from the vrxctl classes");
            }
            return parse(new BufferedReader(new InputStreamReader(table, StandardCharsets.UTF_8)).lines().toList());
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    static List<Needs> parse(List<String> lines) {
        List<Needs> classes = new ArrayList<>();
        for (String line : lines) {
            String[] words = line.strip().split("\\s+");
            if (line.isBlank() || words[0].startsWith("#")) {
                continue;
            }
            if (words[0].equals("class")) {
                List<String> flags = List.of(words).subList(2, words.length);
                ApiUse api = flags.contains("extended-by-api") ? ApiUse.EXTENDED
                        : flags.contains("read-by-api") ? ApiUse.READ : ApiUse.NONE;
                classes.add(new Needs(words[1], flags.contains("optional"), api, new ArrayList<>()));
            } else if (words.length == 3 && !classes.isEmpty()) {
                Kind kind = Kind.valueOf(words[0].toUpperCase(java.util.Locale.ROOT));
                classes.get(classes.size() - 1).members().add(new Member(kind, words[1], words[2]));
            } else {
                throw new IllegalStateException(RESOURCE + ": not a table line: " + line);
            }
        }
        return classes;
    }
}
