package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import java.util.EnumMap;
import java.util.Map;

/**
 * What a health check reports: the level of each rule (its default unless an option raised or
 * lowered it; OK drops the rule), the temperature thresholds, and how many hot spares the host
 * should have.
 */
public final class HealthPolicy {
    private final Map<HealthRule, Level> levels = new EnumMap<>(HealthRule.class);
    private final Map<HealthRule, Level> changed = new EnumMap<>(HealthRule.class);
    private Temperatures.Thresholds thresholds = Temperatures.Thresholds.defaults();
    private int expectedSpares;

    /** Every rule at its default level, the default thresholds, no spare expected. */
    public HealthPolicy() {
        for (HealthRule rule : HealthRule.values()) {
            levels.put(rule, rule.defaultLevel());
        }
    }

    /**
     * Sets the level of rules.
     *
     * @param level the level they report from now on
     * @param rules the rules' names separated by commas, e.g. "array-rebuilding,battery"; null for none
     * @return this policy
     * @throws IllegalArgumentException for an unknown rule, or one given another level already
     */
    public HealthPolicy set(Level level, String rules) {
        if (rules == null) {
            return this;
        }
        for (String word : rules.split(",", -1)) {
            HealthRule rule = HealthRule.of(word);
            Level earlier = changed.put(rule, level);
            if (earlier != null && earlier != level) {
                throw new IllegalArgumentException("the rule " + word + " is given two levels, " + earlier.word()
                        + " and " + level.word());
            }
            levels.put(rule, level);
        }
        return this;
    }

    /**
     * Sets the temperature thresholds.
     *
     * @param thresholds the thresholds
     * @return this policy
     */
    public HealthPolicy thresholds(Temperatures.Thresholds thresholds) {
        this.thresholds = thresholds;
        return this;
    }

    /**
     * Sets how many hot spares the host should have; fewer is a finding of the spare rule.
     *
     * @param count the count, 0 for no expectation
     * @return this policy
     */
    public HealthPolicy expectSpares(int count) {
        expectedSpares = count;
        return this;
    }

    /**
     * The level a rule reports.
     *
     * @param rule the rule
     * @return its level; OK when its findings are dropped
     */
    public Level levelOf(HealthRule rule) {
        return levels.get(rule);
    }

    /**
     * The temperature thresholds.
     *
     * @return the thresholds
     */
    public Temperatures.Thresholds thresholds() {
        return thresholds;
    }

    /**
     * How many hot spares the host should have.
     *
     * @return the count, 0 for no expectation
     */
    public int expectedSpares() {
        return expectedSpares;
    }
}
