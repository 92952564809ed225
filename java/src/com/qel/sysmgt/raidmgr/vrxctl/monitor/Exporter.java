package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.VrxException;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Exposition.Labels;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The metrics exporter: an HTTP server (the JDK's own) that answers /metrics with a fresh reading of
 * the host from one engine session, /health with whether the engine answers, and / with a page
 * naming both. Scrapes may come at once: their collections take turns, each whole. When the engine
 * stops answering the exporter goes on serving, with vrx_up 0, and reconnects at the next
 * collection.
 */
public final class Exporter implements AutoCloseable {
    /** Opens a session on the engine; the bridge is loaded already. */
    public interface Connector {
        /**
         * Opens the session.
         *
         * @return the session
         * @throws VrxException when the engine cannot be started or connected
         */
        Session open() throws VrxException;
    }

    /** Where the exporter says what happens: when the engine stops answering, and when it answers again. */
    public interface Log {
        /**
         * A note.
         *
         * @param text one line
         */
        void note(String text);

        /**
         * A warning.
         *
         * @param text one line
         */
        void warn(String text);
    }

    private static final int THREADS = 4;
    private static final int BACKLOG = 16;
    private static final String TEXT = "text/plain; charset=utf-8";
    /** The path of the metrics. */
    public static final String METRICS = "/metrics";
    /** The path of the health answer. */
    public static final String HEALTH = "/health";

    private final Connector connector;
    private final Temperatures.Thresholds thresholds;
    private final Log log;
    private final HttpServer server;
    private final ExecutorService threads;
    /** Held through each collection and health look: one engine session, one reading at a time. */
    private final Object engine = new Object();
    private Session session;
    private boolean answering = true;
    private long collected;
    private long failed;

    private Exporter(InetSocketAddress address, Connector connector, Temperatures.Thresholds thresholds, Log log)
            throws IOException {
        this.connector = connector;
        this.thresholds = thresholds;
        this.log = log;
        server = HttpServer.create(address, BACKLOG);
        AtomicInteger count = new AtomicInteger();
        threads = Executors.newFixedThreadPool(THREADS, job -> {
            Thread thread = new Thread(job, "vrxctl-exporter-" + count.incrementAndGet());
            thread.setDaemon(true);
            return thread;
        });
        server.setExecutor(threads);
        server.createContext("/", this::answer);
    }

    /**
     * Starts serving.
     *
     * @param address where to listen; port 0 takes a free port
     * @param connector opens the engine session, at the first collection and after a failed one
     * @param thresholds the temperature thresholds exported beside the temperatures
     * @param log where the exporter's notes and warnings go
     * @return the running exporter
     * @throws IOException when the address cannot be listened on
     */
    public static Exporter start(InetSocketAddress address, Connector connector, Temperatures.Thresholds thresholds,
            Log log) throws IOException {
        Exporter exporter = new Exporter(address, connector, thresholds, log);
        exporter.server.start();
        return exporter;
    }

    /**
     * The address the exporter listens on.
     *
     * @return the address, with the port taken when port 0 was asked for
     */
    public InetSocketAddress address() {
        return server.getAddress();
    }

    /** Stops serving, lets the answers under way end, and closes the engine session. */
    @Override
    public void close() {
        server.stop(1);
        threads.shutdown();
        synchronized (engine) {
            dropSession();
        }
    }

    /**
     * One collection: the metrics of the host, or vrx_up 0 when the engine does not answer, and the
     * exporter's counts of collections.
     */
    private String collect() {
        synchronized (engine) {
            Exposition document;
            try {
                document = HostMetrics.of(Inventory.read(session(), true), thresholds);
                collected++;
                answers();
            } catch (VrxException | RuntimeException e) {
                document = HostMetrics.engineDown();
                failed++;
                doesNotAnswer(e);
            }
            String help = "The exporter's collections since it started, by whether the engine answered.";
            document.counter("vrx_exporter_collections_total", help, Labels.of("result", "ok"), collected);
            document.counter("vrx_exporter_collections_total", help, Labels.of("result", "failed"), failed);
            return document.text();
        }
    }

    /** Whether the engine answers now (the session opened if need be, one short call): null, or why not. */
    private String engineProblem() {
        synchronized (engine) {
            try {
                session().system();
                answers();
                return null;
            } catch (VrxException | RuntimeException e) {
                doesNotAnswer(e);
                return e.getMessage();
            }
        }
    }

    private Session session() throws VrxException {
        if (session == null) {
            session = connector.open();
        }
        return session;
    }

    /** After a failure the session is closed, and the next collection connects anew. */
    private void doesNotAnswer(Exception e) {
        dropSession();
        if (answering) {
            log.warn("the engine does not answer, serving vrx_up 0: " + e.getMessage());
        }
        answering = false;
    }

    private void answers() {
        if (!answering) {
            log.note("the engine answers again");
        }
        answering = true;
    }

    private void dropSession() {
        if (session != null) {
            session.close();
            session = null;
        }
    }

    // HTTP.

    private void answer(HttpExchange exchange) throws IOException {
        try (exchange) {
            String method = exchange.getRequestMethod();
            if (!method.equals("GET") && !method.equals("HEAD")) {
                exchange.getResponseHeaders().set("Allow", "GET, HEAD");
                send(exchange, 405, TEXT, "only GET and HEAD are answered here\n");
                return;
            }
            switch (exchange.getRequestURI().getPath()) {
                case METRICS -> send(exchange, 200, Exposition.CONTENT_TYPE, collect());
                case HEALTH -> {
                    String problem = engineProblem();
                    send(exchange, problem == null ? 200 : 503, TEXT,
                            problem == null ? "OK - the engine answers\n" : "engine not answering: " + problem + "\n");
                }
                case "/" -> send(exchange, 200, "text/html; charset=utf-8", "<html><head><title>vrxctl exporter</title>"
                        + "</head><body><h1>vrxctl exporter</h1><p><a href=\"" + METRICS + "\">metrics</a> <a href=\""
                        + HEALTH + "\">health</a></p></body></html>\n");
                default -> send(exchange, 404, TEXT, "not found: this exporter answers " + METRICS + " and " + HEALTH + "\n");
            }
        }
    }

    private static void send(HttpExchange exchange, int status, String type, String body) throws IOException {
        byte[] bytes = body.getBytes(StandardCharsets.UTF_8);
        exchange.getResponseHeaders().set("Content-Type", type);
        boolean head = exchange.getRequestMethod().equals("HEAD");
        exchange.sendResponseHeaders(status, head ? -1 : bytes.length);
        if (!head) {
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(bytes);
            }
        }
    }
}
