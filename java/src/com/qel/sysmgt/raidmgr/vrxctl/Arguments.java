package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * A command's arguments, checked against its usage line and bound to the names in it, before the
 * bridge is loaded. The usage line is the grammar:
 * <ul>
 * <li>{@code TAG}, {@code ARRAY_TAG}: a tag (any name ending in TAG), parsed and range-checked;
 * <li>{@code FILE}: any other upper-case name, a text;
 * <li>{@code on|off}, {@code check}: one of the words;
 * <li>{@code [X]}: optional; {@code X...}: one or more, last only; {@code [X...]}: any number;
 * <li>{@code [--force]}: a flag; {@code [--rate N]}: an option with a value ({@code --rate=N} too);
 * {@code --classpath PATH}: an option that must be given (a value's name may hold a colon:
 * {@code --listen ADDRESS:PORT}).
 * </ul>
 * Options may stand anywhere among the arguments; after {@code --} everything is positional.
 */
class Arguments {
    private static final Pattern TOKEN = Pattern.compile("\\[[^\\]]*\\]|--[a-z][a-z0-9-]* [A-Z][A-Z0-9_:]*|\\S+");
    private static final Pattern OPTION = Pattern.compile("\\[(--[a-z][a-z0-9-]*)(?: ([A-Z][A-Z0-9_:]*))?\\]");
    private static final Pattern REQUIRED_OPTION = Pattern.compile("(--[a-z][a-z0-9-]*) ([A-Z][A-Z0-9_:]*)");
    private static final Pattern POSITIONAL = Pattern.compile("(\\[)?([A-Za-z][A-Za-z0-9_|-]*)(\\.\\.\\.)?(\\])?");

    /** One positional place of the usage line. */
    private record Place(String name, boolean optional, boolean repeated) {
        boolean isTag() {
            return name.endsWith("TAG");
        }

        boolean isChoice() {
            return !name.equals(name.toUpperCase());
        }

        List<String> choices() {
            return List.of(name.split("\\|"));
        }
    }

    private final Map<String, Boolean> optionTakesValue = new LinkedHashMap<>();
    private final Map<String, String> requiredOptions = new LinkedHashMap<>();
    private final List<Place> places = new ArrayList<>();
    private final Map<String, List<String>> values = new HashMap<>();
    private final Map<String, String> options = new HashMap<>();

    /** Reads the usage line; a malformed one is a programming error. */
    Arguments(String usage) {
        Matcher token = TOKEN.matcher(usage);
        while (token.find()) {
            declare(token.group());
        }
    }

    /** The same grammar, bound to the arguments of one invocation. */
    Arguments(Arguments grammar, List<String> arguments) throws CommandFailure {
        optionTakesValue.putAll(grammar.optionTakesValue);
        requiredOptions.putAll(grammar.requiredOptions);
        places.addAll(grammar.places);
        bind(arguments);
    }

    private void declare(String token) {
        Matcher required = REQUIRED_OPTION.matcher(token);
        if (required.matches()) {
            optionTakesValue.put(required.group(1), true);
            requiredOptions.put(required.group(1), required.group(2));
            return;
        }
        Matcher option = OPTION.matcher(token);
        if (option.matches()) {
            optionTakesValue.put(option.group(1), option.group(2) != null);
            return;
        }
        Matcher positional = POSITIONAL.matcher(token);
        boolean opened = positional.matches() && positional.group(1) != null;
        if (!positional.matches() || opened != (positional.group(4) != null)) {
            throw new IllegalArgumentException("not a usage token: " + token);
        }
        boolean repeated = positional.group(3) != null;
        if (!places.isEmpty() && places.get(places.size() - 1).repeated()) {
            throw new IllegalArgumentException("only the last argument may repeat: " + token);
        }
        places.add(new Place(positional.group(2), opened, repeated));
    }

    private void bind(List<String> arguments) throws CommandFailure {
        List<String> positional = new ArrayList<>();
        boolean optionsEnded = false;
        for (int i = 0; i < arguments.size(); i++) {
            String argument = arguments.get(i);
            if (optionsEnded || !argument.startsWith("--")) {
                positional.add(argument);
            } else if (argument.equals("--")) {
                optionsEnded = true;
            } else {
                i = bindOption(arguments, i);
            }
        }
        for (Map.Entry<String, String> option : requiredOptions.entrySet()) {
            if (!options.containsKey(option.getKey())) {
                throw CommandFailure.usage("missing " + option.getKey() + " " + option.getValue());
            }
        }
        bindPositional(positional);
    }

    /** Binds the option at index i; the result is the index of its last word. */
    private int bindOption(List<String> arguments, int i) throws CommandFailure {
        String argument = arguments.get(i);
        int equals = argument.indexOf('=');
        String name = equals < 0 ? argument : argument.substring(0, equals);
        Boolean takesValue = optionTakesValue.get(name);
        if (takesValue == null) {
            throw CommandFailure.usage("unknown option " + name);
        }
        if (!takesValue) {
            if (equals >= 0) {
                throw CommandFailure.usage(name + " takes no value");
            }
            options.put(name, "");
            return i;
        }
        if (equals >= 0) {
            options.put(name, argument.substring(equals + 1));
            return i;
        }
        if (i + 1 >= arguments.size()) {
            throw CommandFailure.usage(name + " needs a value");
        }
        options.put(name, arguments.get(i + 1));
        return i + 1;
    }

    private void bindPositional(List<String> positional) throws CommandFailure {
        int next = 0;
        for (Place place : places) {
            int count = place.repeated() ? positional.size() - next : Math.min(1, positional.size() - next);
            if (count == 0 && !place.optional()) {
                throw CommandFailure.usage("missing " + place.name());
            }
            List<String> taken = positional.subList(next, next + count);
            for (String value : taken) {
                check(place, value);
            }
            values.put(place.name(), List.copyOf(taken));
            next += count;
        }
        if (next < positional.size()) {
            throw CommandFailure.usage("unexpected argument '" + positional.get(next) + "'");
        }
    }

    private static void check(Place place, String value) throws CommandFailure {
        if (place.isTag()) {
            Tags.parse(value);
        } else if (place.isChoice() && !place.choices().contains(value)) {
            throw CommandFailure.usage("expected " + String.join(" or ", place.choices()) + ", got '" + value + "'");
        }
    }

    // What the grammar declares (for completion and the manual page).

    /** The positional places in order, a repeated one with "..." ("DISK_TAG..."). */
    List<String> placeNames() {
        return places.stream().map(place -> place.name() + (place.repeated() ? "..." : "")).toList();
    }

    /** The options in the order declared, and whether each takes a value. */
    Map<String, Boolean> declaredOptions() {
        return new LinkedHashMap<>(optionTakesValue);
    }

    // What a command reads.

    /** The text given for a place, or null when an optional place was left out. */
    String text(String name) {
        List<String> given = given(name);
        return given.isEmpty() ? null : given.get(0);
    }

    /** Every text given for a repeated place. */
    List<String> texts(String name) {
        return given(name);
    }

    boolean has(String name) {
        return !given(name).isEmpty();
    }

    /** The tag given for a place (checked when bound). */
    int tag(String name) {
        return parsedTag(text(name));
    }

    List<Integer> tags(String name) {
        return given(name).stream().map(Arguments::parsedTag).toList();
    }

    /** Whether the flag (or option) was given. */
    boolean flag(String option) {
        declared(option);
        return options.containsKey(option);
    }

    /** The value of an option, or null when it was not given. */
    String option(String option) {
        declared(option);
        return options.get(option);
    }

    /** A whole number in min..max, decimal or 0x hexadecimal; a usage failure otherwise. */
    static long number(String what, String text, long min, long max) throws CommandFailure {
        try {
            boolean hex = text.startsWith("0x") || text.startsWith("0X");
            long value = hex ? Long.parseLong(text.substring(2), 16) : Long.parseLong(text);
            if (value >= min && value <= max && !text.startsWith("+")) {
                return value;
            }
        } catch (NumberFormatException e) {
            // Falls through to the message below.
        }
        throw CommandFailure.usage(what + " must be a whole number from " + min + " to " + max + ", got '" + text + "'");
    }

    /** The texts given for a place, named as in the usage line ("SPARE_TAG..." or "SPARE_TAG"). */
    private List<String> given(String placeName) {
        String name = placeName.endsWith("...") ? placeName.substring(0, placeName.length() - 3) : placeName;
        List<String> given = values.get(name);
        if (given == null) {
            if (places.stream().noneMatch(place -> place.name().equals(name))) {
                throw new IllegalArgumentException("no argument " + name + " in the usage line");
            }
            return List.of();
        }
        return given;
    }

    /** Whether the usage line declares the option. */
    boolean declares(String option) {
        return optionTakesValue.containsKey(option);
    }

    private void declared(String option) {
        if (!declares(option)) {
            throw new IllegalArgumentException("no option " + option + " in the usage line");
        }
    }

    private static int parsedTag(String text) {
        try {
            return Tags.parse(text);
        } catch (CommandFailure unreachable) {
            throw new IllegalStateException("tag checked when bound: " + text, unreachable);
        }
    }
}
