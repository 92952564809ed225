package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.VrxException;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Exporter;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Exposition;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.HealthCheck;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.HealthPolicy;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.HealthReport;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.HealthRule;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.HostMetrics;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Inventory;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Level;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.ListenAddress;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Temperatures;
import java.io.IOException;
import java.io.Writer;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.CountDownLatch;

/**
 * The monitoring commands: health (a check for Nagios, Icinga and their kin), metrics (the
 * Prometheus text format, for a scrape or node_exporter's textfile collector) and exporter (the
 * metrics over HTTP). Their logic lives in the monitor package; these are the command lines.
 */
final class MonitorCommands {
    private static final String TEMPERATURE_OPTION = "[--temperature THRESHOLDS]";
    private static final String TEMPERATURE_NOTE = "--temperature sets the thresholds past which a temperature is too"
            + " hot, in degrees\nCelsius: SENSOR=CELSIUS pairs separated by commas (controller "
            + Temperatures.Sensor.CONTROLLER.defaultThreshold() + ", battery "
            + Temperatures.Sensor.BATTERY.defaultThreshold() + ", enclosure "
            + Temperatures.Sensor.ENCLOSURE.defaultThreshold() + " by default).\n";

    private MonitorCommands() {
    }

    static void register(CommandTable table) {
        table.addCheck("health", "[--warning RULES] [--critical RULES] [--ignore RULES] " + TEMPERATURE_OPTION
                + " [--spares N]", "check the host's RAID health for Nagios or Icinga: exit 0 OK, 1 WARNING, 2 CRITICAL,"
                + " 3 UNKNOWN", "vrxctl health --critical array-degraded --ignore battery --spares 1", healthDetails(),
                MonitorCommands::health);
        table.addSelfStarting("metrics", "[--output FILE] " + TEMPERATURE_OPTION, "every controller, device, array, enclosure"
                + " element, task and I/O counter in the Prometheus text format", "vrxctl metrics --output"
                + " /var/lib/prometheus/node-exporter/vrx.prom", metricsDetails(), MonitorCommands::metrics);
        table.addSelfStarting("exporter", "--listen ADDRESS:PORT " + TEMPERATURE_OPTION, "serve the metrics over HTTP for"
                + " Prometheus (/metrics, /health) until stopped", "vrxctl exporter --listen 127.0.0.1:9723",
                exporterDetails(), MonitorCommands::exporter);
    }

    // health

    private static String healthDetails() {
        return "One status line (\"VRX WARNING - ...\") with performance data after '|', then one line a finding.\n"
                + "The rules and the level each reports by default:\n" + HealthRule.table()
                + "--warning, --critical and --ignore set the level of rules (names separated by commas); --ignore\n"
                + "drops them. --spares N: the host should have N hot spares. The engine or the bridge out of reach,\n"
                + "and a usage error, answer UNKNOWN (3).\n" + TEMPERATURE_NOTE;
    }

    private static void health(Call call) throws CommandFailure, VrxException {
        HealthPolicy policy = policy(call);
        Inventory inventory = Inventory.read(call.session(), false);
        HealthReport report = HealthCheck.run(inventory, policy);
        call.answer(healthJson(report), report::text);
        call.exitWith(report.level().exitStatus());
    }

    private static HealthPolicy policy(Call call) throws CommandFailure {
        String spares = call.option("--spares");
        try {
            return new HealthPolicy().set(Level.WARNING, call.option("--warning"))
                    .set(Level.CRITICAL, call.option("--critical")).set(Level.OK, call.option("--ignore"))
                    .thresholds(thresholds(call))
                    .expectSpares(spares == null ? 0 : (int) Arguments.number("--spares", spares, 0, Session.MOST_LISTED));
        } catch (IllegalArgumentException e) {
            throw CommandFailure.usage(e.getMessage());
        }
    }

    private static Json.Obj healthJson(HealthReport report) {
        List<Json.Obj> findings = new ArrayList<>();
        for (HealthReport.Finding finding : report.findings()) {
            findings.add(Json.object().put("rule", finding.rule().word()).put("level", finding.level().word())
                    .put("tag", finding.tag() == 0 ? null : Tags.number(finding.tag())).put("brief", finding.brief())
                    .put("text", finding.text()));
        }
        List<Json.Obj> temperatures = new ArrayList<>();
        for (Temperatures.Reading reading : report.temperatures()) {
            temperatures.add(Json.object().put("sensor", reading.sensor().word())
                    .put("controller", Tags.number(reading.controller())).put("tag", Tags.number(reading.tag()))
                    .put("index", reading.index()).put("temperatureCelsius", reading.celsius())
                    .put("thresholdCelsius", reading.threshold()).put("tooHot", reading.tooHot())
                    .put("limit", reading.limit().name().toLowerCase(Locale.ROOT)));
        }
        HealthReport.Counts counts = report.counts();
        return Json.object().put("status", report.level().word()).put("exitStatus", report.level().exitStatus())
                .put("summary", report.summary()).put("findings", findings)
                .put("counts", Json.object().put("controllers", counts.controllers()).put("arrays", counts.arrays())
                        .put("degraded", counts.degraded()).put("rebuilding", counts.rebuilding())
                        .put("failed", counts.failed()).put("disks", counts.disks())
                        .put("failedDisks", counts.failedDisks()).put("spares", counts.spares()))
                .put("temperatures", temperatures);
    }

    // metrics

    private static String metricsDetails() {
        return "vrx_up is 1 when the engine answered; when it cannot be reached the answer is vrx_up 0 and the exit\n"
                + "status says why. --output FILE writes the document to FILE atomically (a temporary file beside it,\n"
                + "then renamed), for node_exporter's textfile collector; stdout then stays empty. docs/monitoring.md\n"
                + "lists the metrics.\n" + TEMPERATURE_NOTE;
    }

    private static void metrics(Call call) throws CommandFailure {
        Temperatures.Thresholds thresholds = thresholds(call);
        Exposition document;
        CommandFailure failure = null;
        try {
            document = HostMetrics.of(Inventory.read(call.session(), true), thresholds);
        } catch (CommandFailure e) {
            document = HostMetrics.engineDown();
            failure = e;
        } catch (VrxException e) {
            document = HostMetrics.engineDown();
            failure = CommandFailure.of(e);
        }
        answerMetrics(call, document, failure == null);
        if (failure != null) {
            throw failure;
        }
    }

    /** The document on stdout, or written over the --output file with only --json's answer on stdout. */
    private static void answerMetrics(Call call, Exposition document, boolean up) throws CommandFailure {
        String output = call.option("--output");
        if (output == null) {
            call.answer(metricsJson(document), document::text);
            return;
        }
        writeAtomically(Path.of(output), document.text());
        if (call.json()) {
            call.answer(Json.object().put("output", Path.of(output).toAbsolutePath().toString()).put("up", up ? 1 : 0),
                    () -> "");
        }
    }

    private static Json.Obj metricsJson(Exposition document) {
        List<Json.Obj> families = new ArrayList<>();
        for (Exposition.Family family : document.families()) {
            List<Json.Obj> samples = new ArrayList<>();
            for (Exposition.Sample sample : family.samples().values()) {
                Json.Obj labels = Json.object();
                sample.labels().values().forEach(labels::put);
                samples.add(Json.object().put("labels", labels).put("value", sample.value()));
            }
            families.add(Json.object().put("name", family.name()).put("type", family.type().name().toLowerCase(Locale.ROOT))
                    .put("help", family.help()).put("samples", samples));
        }
        return Json.object().put("metrics", families);
    }

    /** Writes a file beside the target and renames it over the target: a reader sees the old or the new whole. */
    private static void writeAtomically(Path target, String text) throws CommandFailure {
        Path directory = target.toAbsolutePath().getParent();
        Path temporary = null;
        try {
            temporary = Files.createTempFile(directory, "." + target.getFileName(), ".tmp");
            try (Writer writer = Files.newBufferedWriter(temporary, StandardCharsets.UTF_8)) {
                writer.write(text);
            }
            temporary.toFile().setReadable(true, false);
            try {
                Files.move(temporary, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING);
            }
        } catch (IOException e) {
            deleteQuietly(temporary);
            throw CommandFailure.operation("cannot write " + target + ": " + e.getMessage());
        }
    }

    private static void deleteQuietly(Path path) {
        if (path != null) {
            try {
                Files.deleteIfExists(path);
            } catch (IOException ignored) {
                // The failure to write is what the user hears of.
            }
        }
    }

    // exporter

    private static String exporterDetails() {
        return "Serves " + Exporter.METRICS + " (the metrics of one collection each scrape, from one engine session;\n"
                + "scrapes at once take turns) and " + Exporter.HEALTH + " (200 while the engine answers, else 503).\n"
                + "When the engine stops answering it goes on serving with vrx_up 0, says so on stderr, and connects\n"
                + "again at the next scrape. Port 0 takes a free port; the address served is noted on stderr (and\n"
                + "answered on stdout under --json).\n" + TEMPERATURE_NOTE;
    }

    private static void exporter(Call call) throws CommandFailure, InterruptedException {
        InetSocketAddress address;
        try {
            address = ListenAddress.parse(call.option("--listen"));
        } catch (IllegalArgumentException e) {
            throw CommandFailure.usage(e.getMessage());
        }
        Temperatures.Thresholds thresholds = thresholds(call);
        Connection connection = call.context().connection();
        connection.load();
        Exporter exporter;
        try {
            exporter = Exporter.start(address, connection::reopen, thresholds, exporterLog(call));
        } catch (IOException e) {
            throw CommandFailure.operation("cannot listen on " + call.option("--listen") + ": " + e.getMessage());
        }
        Runtime.getRuntime().addShutdownHook(new Thread(exporter::close, "vrxctl-exporter-stop"));
        String metrics = ListenAddress.url(exporter.address(), Exporter.METRICS);
        String health = ListenAddress.url(exporter.address(), Exporter.HEALTH);
        call.note("exporter serving " + metrics + " and " + health);
        if (call.json()) {
            call.answer(Json.object().put("metrics", metrics).put("health", health), () -> "");
        }
        new CountDownLatch(1).await();
    }

    private static Exporter.Log exporterLog(Call call) {
        return new Exporter.Log() {
            @Override
            public void note(String text) {
                call.note(text);
            }

            @Override
            public void warn(String text) {
                call.warn(text);
            }
        };
    }

    // Shared.

    private static Temperatures.Thresholds thresholds(Call call) throws CommandFailure {
        try {
            return Temperatures.Thresholds.parse(call.option("--temperature"));
        } catch (IllegalArgumentException e) {
            throw CommandFailure.usage(e.getMessage());
        }
    }
}
