package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import com.qel.sysmgt.raidmgr.api.Controller;
import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.Enclosure;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import java.util.ArrayList;
import java.util.EnumMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * The temperatures a monitor watches, and the threshold past which each is too hot: one default
 * for each kind of sensor, which an option may change ("controller=75,enclosure=45"); a SES
 * enclosure also flags a sensor past one of its own thresholds.
 */
public final class Temperatures {
    private static final Enclosure.TemperatureSensor.Limit UNREPORTED = Enclosure.TemperatureSensor.Limit.UNREPORTED;
    private static final int LOWEST_THRESHOLD = 0;
    private static final int HIGHEST_THRESHOLD = 150;

    /** The kinds of sensor, with their default thresholds in degrees Celsius. */
    public enum Sensor {
        /** A controller's own sensor. */
        CONTROLLER(70),
        /** A controller's cache battery. */
        BATTERY(50),
        /** A sensor of an enclosure (SES or SAF-TE). */
        ENCLOSURE(50);

        private final int defaultThreshold;

        Sensor(int defaultThreshold) {
            this.defaultThreshold = defaultThreshold;
        }

        /**
         * The sensor's name in options, labels and documents.
         *
         * @return "controller", "battery" or "enclosure"
         */
        public String word() {
            return name().toLowerCase(Locale.ROOT);
        }

        /**
         * The threshold unless an option changes it.
         *
         * @return degrees Celsius
         */
        public int defaultThreshold() {
            return defaultThreshold;
        }
    }

    /**
     * One sensor's reading.
     *
     * @param sensor the kind of sensor
     * @param controller the tag of the controller it belongs to
     * @param tag the tag of the controller, or of the enclosure processor
     * @param index the sensor's number in its enclosure; 0 for a controller's or a battery's
     * @param celsius the temperature
     * @param threshold the temperature past which it is too hot
     * @param limit where the temperature stands against the enclosure's own thresholds, as a SES
     *     processor flags it; UNREPORTED for the other sensors
     */
    public record Reading(Sensor sensor, int controller, int tag, int index, double celsius, int threshold,
            Enclosure.TemperatureSensor.Limit limit) {
        /**
         * Whether the temperature is past its threshold.
         *
         * @return true when it is above the threshold
         */
        public boolean tooHot() {
            return celsius > threshold;
        }

        /**
         * Whether the enclosure flags the temperature as past one of its own thresholds.
         *
         * @return true for a limit other than WITHIN and UNREPORTED
         */
        public boolean flagged() {
            return limit != Enclosure.TemperatureSensor.Limit.WITHIN && limit != UNREPORTED;
        }

        /**
         * The sensor as a sentence names it.
         *
         * @return "controller 256", "the battery of controller 256" or "enclosure 264 sensor 1"
         */
        public String where() {
            return switch (sensor) {
                case CONTROLLER -> "controller " + Words.tag(tag);
                case BATTERY -> "the battery of controller " + Words.tag(controller);
                case ENCLOSURE -> "enclosure " + Words.tag(tag) + " sensor " + index;
            };
        }
    }

    /** The threshold of each kind of sensor. */
    public static final class Thresholds {
        private final Map<Sensor, Integer> celsius = new EnumMap<>(Sensor.class);

        private Thresholds() {
            for (Sensor sensor : Sensor.values()) {
                celsius.put(sensor, sensor.defaultThreshold());
            }
        }

        /**
         * The default thresholds.
         *
         * @return the thresholds
         */
        public static Thresholds defaults() {
            return new Thresholds();
        }

        /**
         * The defaults with the thresholds an option names changed.
         *
         * @param text "SENSOR=CELSIUS" pairs separated by commas, e.g. "controller=75,enclosure=45";
         *     null for the defaults
         * @return the thresholds
         * @throws IllegalArgumentException naming what is wrong in the text
         */
        public static Thresholds parse(String text) {
            Thresholds thresholds = new Thresholds();
            if (text == null) {
                return thresholds;
            }
            for (String pair : text.split(",", -1)) {
                String[] parts = pair.split("=", -1);
                if (parts.length != 2) {
                    throw new IllegalArgumentException("expected SENSOR=CELSIUS, got '" + pair + "'");
                }
                thresholds.celsius.put(sensor(parts[0]), degrees(parts[0], parts[1]));
            }
            return thresholds;
        }

        /**
         * The threshold of a kind of sensor.
         *
         * @param sensor the kind
         * @return degrees Celsius
         */
        public int of(Sensor sensor) {
            return celsius.get(sensor);
        }

        private static Sensor sensor(String word) {
            for (Sensor sensor : Sensor.values()) {
                if (sensor.word().equals(word)) {
                    return sensor;
                }
            }
            throw new IllegalArgumentException("unknown sensor '" + word + "' (controller, battery or enclosure)");
        }

        private static int degrees(String sensor, String text) {
            try {
                int value = Integer.parseInt(text);
                if (value >= LOWEST_THRESHOLD && value <= HIGHEST_THRESHOLD && !text.startsWith("+")) {
                    return value;
                }
            } catch (NumberFormatException e) {
                // Falls through to the message below.
            }
            throw new IllegalArgumentException("the " + sensor + " threshold must be a whole number of degrees from "
                    + LOWEST_THRESHOLD + " to " + HIGHEST_THRESHOLD + ", got '" + text + "'");
        }
    }

    private Temperatures() {
    }

    /**
     * Every reading of the host: each controller with a sensor, each battery, each enclosure sensor.
     *
     * @param inventory the host
     * @param thresholds the thresholds to judge them by
     * @return the readings, controllers first
     */
    public static List<Reading> of(Inventory inventory, Thresholds thresholds) {
        List<Reading> readings = new ArrayList<>();
        for (Controller controller : inventory.controllers()) {
            int tag = controller.tag();
            if (controller.hasTemperature()) {
                readings.add(new Reading(Sensor.CONTROLLER, tag, tag, 0, controller.temperatureCelsius(),
                        thresholds.of(Sensor.CONTROLLER), UNREPORTED));
            }
            if (controller.hasBattery()) {
                readings.add(new Reading(Sensor.BATTERY, tag, tag, 0, controller.battery().temperatureCelsius(),
                        thresholds.of(Sensor.BATTERY), UNREPORTED));
            }
        }
        for (Device processor : inventory.devicesOf(ObjectKind.ENCLOSURE)) {
            inventory.enclosure(processor.tag()).ifPresent(enclosure -> {
                for (Enclosure.TemperatureSensor sensor : enclosure.temperatures()) {
                    readings.add(new Reading(Sensor.ENCLOSURE, processor.controllerTag(), processor.tag(),
                            sensor.index(), sensor.degreesCelsius(), thresholds.of(Sensor.ENCLOSURE), sensor.limit()));
                }
            });
        }
        return readings;
    }
}
