package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.UnknownHostException;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** Where the exporter listens: "ADDRESS:PORT", an IPv6 address in brackets ("[::1]:9723"). */
public final class ListenAddress {
    private static final Pattern FORM = Pattern.compile("(\\[[0-9A-Fa-f:.]+\\]|[^\\[\\]:]+):([0-9]{1,5})");
    private static final int LARGEST_PORT = 65535;

    private ListenAddress() {
    }

    /**
     * Reads an address.
     *
     * @param text "ADDRESS:PORT": a host name or IPv4 address, or an IPv6 address in brackets;
     *     port 0 takes a free port
     * @return the socket address, resolved
     * @throws IllegalArgumentException naming what is wrong
     */
    public static InetSocketAddress parse(String text) {
        Matcher form = FORM.matcher(text);
        if (!form.matches()) {
            throw new IllegalArgumentException("expected ADDRESS:PORT (e.g. 127.0.0.1:9723 or [::1]:9723), got '"
                    + text + "'");
        }
        int port = Integer.parseInt(form.group(2));
        if (port > LARGEST_PORT) {
            throw new IllegalArgumentException("a port is 0 to " + LARGEST_PORT + ", got " + port);
        }
        String host = form.group(1).replace("[", "").replace("]", "");
        try {
            return new InetSocketAddress(InetAddress.getByName(host), port);
        } catch (UnknownHostException e) {
            throw new IllegalArgumentException("unknown address '" + host + "'");
        }
    }

    /**
     * The URL of a path on an address.
     *
     * @param address the address listened on
     * @param path the path, starting with "/"
     * @return for example "http://127.0.0.1:9723/metrics" or "http://[::1]:9723/metrics"
     */
    public static String url(InetSocketAddress address, String path) {
        String host = address.getAddress().getHostAddress();
        return "http://" + (host.contains(":") ? "[" + host + "]" : host) + ":" + address.getPort() + path;
    }
}
