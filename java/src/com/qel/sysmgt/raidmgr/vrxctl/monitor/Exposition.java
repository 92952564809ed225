package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import java.math.BigDecimal;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Pattern;

/**
 * A document in the Prometheus text exposition format (version 0.0.4): metric families, each with
 * its HELP and TYPE lines and then its samples, in the order the families were first named. A label
 * with no value is left out, as Prometheus reads it.
 */
public final class Exposition {
    /** The media type of the format, for an HTTP answer. */
    public static final String CONTENT_TYPE = "text/plain; version=0.0.4; charset=utf-8";

    private static final Pattern METRIC_NAME = Pattern.compile("[a-zA-Z_:][a-zA-Z0-9_:]*");
    private static final Pattern LABEL_NAME = Pattern.compile("[a-zA-Z_][a-zA-Z0-9_]*");

    /** The kinds of metric this document holds. */
    public enum Type {
        /** A value that goes up and down. */
        GAUGE,
        /** A count that only goes up (or back to zero when the source restarts); its name ends in _total. */
        COUNTER
    }

    /** The labels of a sample, in the order given. */
    public static final class Labels {
        private final Map<String, String> pairs = new LinkedHashMap<>();

        private Labels() {
        }

        /**
         * No labels.
         *
         * @return labels to add to
         */
        public static Labels none() {
            return new Labels();
        }

        /**
         * One label.
         *
         * @param name its name
         * @param value its value
         * @return labels to add to
         */
        public static Labels of(String name, String value) {
            return new Labels().and(name, value);
        }

        /**
         * These labels and one more, as a new set.
         *
         * @param name its name
         * @param value its value, without the spaces around it; null or empty leaves the label out
         * @return the labels
         * @throws IllegalArgumentException when the name is not a label name, or given already
         */
        public Labels and(String name, String value) {
            if (!LABEL_NAME.matcher(name).matches() || name.startsWith("__")) {
                throw new IllegalArgumentException("not a label name: " + name);
            }
            Labels more = new Labels();
            more.pairs.putAll(pairs);
            if (more.pairs.put(name, value == null ? "" : value.strip()) != null) {
                throw new IllegalArgumentException("the label " + name + " is given twice");
            }
            return more;
        }

        /**
         * The labels that have a value, in the order given.
         *
         * @return name to value, unmodifiable
         */
        public Map<String, String> values() {
            Map<String, String> given = new LinkedHashMap<>();
            pairs.forEach((name, value) -> {
                if (!value.isEmpty()) {
                    given.put(name, value);
                }
            });
            return Collections.unmodifiableMap(given);
        }

        private String text() {
            StringBuilder text = new StringBuilder();
            for (Map.Entry<String, String> pair : pairs.entrySet()) {
                if (!pair.getValue().isEmpty()) {
                    text.append(text.length() == 0 ? "{" : ",").append(pair.getKey()).append("=\"")
                            .append(escape(pair.getValue(), true)).append('"');
                }
            }
            return text.length() == 0 ? "" : text.append('}').toString();
        }
    }

    /**
     * One sample.
     *
     * @param labels its labels
     * @param value its value
     */
    public record Sample(Labels labels, double value) {
    }

    /**
     * A metric family: its name, type, help and samples.
     *
     * @param name the metric's name
     * @param type its type
     * @param help what it measures
     * @param samples by the text of their labels, in the order added
     */
    public record Family(String name, Type type, String help, Map<String, Sample> samples) {
    }

    private final Map<String, Family> families = new LinkedHashMap<>();

    /**
     * Adds a sample of a metric, the family made at its first sample.
     *
     * @param name the metric's name; a counter's ends in "_total"
     * @param type its type
     * @param help what it measures, one line
     * @param labels the sample's labels
     * @param value the value
     * @return this document
     * @throws IllegalArgumentException for a name that is no metric name, a counter without
     *     "_total", a family named again with another type or help, or a sample of those labels given twice
     */
    public Exposition add(String name, Type type, String help, Labels labels, double value) {
        Family family = families.computeIfAbsent(name, n -> newFamily(n, type, help));
        if (family.type() != type || !family.help().equals(help)) {
            throw new IllegalArgumentException("the metric " + name + " is named twice, with two meanings");
        }
        String series = labels.text();
        if (family.samples().put(series, new Sample(labels, value)) != null) {
            throw new IllegalArgumentException("the sample " + name + series + " is given twice");
        }
        return this;
    }

    /**
     * Adds a gauge's sample.
     *
     * @param name the metric's name
     * @param help what it measures
     * @param labels the sample's labels
     * @param value the value
     * @return this document
     */
    public Exposition gauge(String name, String help, Labels labels, double value) {
        return add(name, Type.GAUGE, help, labels, value);
    }

    /**
     * Adds a counter's sample.
     *
     * @param name the metric's name, ending in "_total"
     * @param help what it counts
     * @param labels the sample's labels
     * @param value the count
     * @return this document
     */
    public Exposition counter(String name, String help, Labels labels, double value) {
        return add(name, Type.COUNTER, help, labels, value);
    }

    /**
     * Adds a sample for each state a thing may be in: 1 for the state it is in, 0 for the others,
     * under the label "state".
     *
     * @param name the metric's name
     * @param help what it tells
     * @param labels the thing's labels
     * @param states every state, as label values
     * @param current the state it is in
     * @return this document
     */
    public Exposition states(String name, String help, Labels labels, List<String> states, String current) {
        for (String state : states) {
            gauge(name, help, labels.and("state", state), state.equals(current) ? 1 : 0);
        }
        return this;
    }

    /**
     * The document.
     *
     * @return its lines, each ending in a line feed
     */
    public String text() {
        StringBuilder text = new StringBuilder();
        for (Family family : families.values()) {
            text.append("# HELP ").append(family.name()).append(' ').append(escape(family.help(), false)).append('\n');
            text.append("# TYPE ").append(family.name()).append(' ').append(Words.label(family.type())).append('\n');
            for (Map.Entry<String, Sample> sample : family.samples().entrySet()) {
                text.append(family.name()).append(sample.getKey()).append(' ').append(format(sample.getValue().value()))
                        .append('\n');
            }
        }
        return text.toString();
    }

    /**
     * The metric families, in the order of the document.
     *
     * @return the families
     */
    public List<Family> families() {
        return new ArrayList<>(families.values());
    }

    private static Family newFamily(String name, Type type, String help) {
        if (!METRIC_NAME.matcher(name).matches()) {
            throw new IllegalArgumentException("not a metric name: " + name);
        }
        if ((type == Type.COUNTER) != name.endsWith("_total")) {
            throw new IllegalArgumentException("a counter's name, and only a counter's, ends in _total: " + name);
        }
        return new Family(name, type, help, new LinkedHashMap<>());
    }

    /** Backslash and line feed escaped, and in a label value the double quote too. */
    private static String escape(String text, boolean labelValue) {
        StringBuilder escaped = new StringBuilder();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '\\' -> escaped.append("\\\\");
                case '\n' -> escaped.append("\\n");
                case '"' -> escaped.append(labelValue ? "\\\"" : "\"");
                default -> escaped.append(c);
            }
        }
        return escaped.toString();
    }

    /** Whole numbers without a decimal point, others in plain decimal notation. */
    static String format(double value) {
        if (Double.isNaN(value)) {
            return "NaN";
        }
        if (Double.isInfinite(value)) {
            return value > 0 ? "+Inf" : "-Inf";
        }
        if (value == Math.rint(value) && Math.abs(value) < 1e15) {
            return Long.toString((long) value);
        }
        return BigDecimal.valueOf(value).stripTrailingZeros().toPlainString();
    }
}
