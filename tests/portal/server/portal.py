#!/usr/bin/env python3
"""A stand-in for the maker's update portal, for the database update tests.

Serves HTTPS on 127.0.0.1 only, with a self-signed certificate it makes at
start-up. Everything lives in one working directory (--dir):

  cert.pem, key.pem  the certificate (trust cert.pem as the CA bundle) and key
  port               the port it listens on, written once it accepts
  config.json        how to answer, re-read on every request (see below)
  files/<name>       the database files it serves
  requests.log       one line per request: its path and query as received

config.json (every member optional):
  "query":    "answer" (default), "close": close the connection unanswered,
              or "endless": an answer without a length that never ends
  "answer":   the XML text of the answer to the update query, sent as UTF-16
              little-endian with a byte order mark
  "download": "serve" (default), "cut": announce the whole file but send
              half of it and drop the connection, "close", "short": announce
              half the file's length but send all of it, "drip": announce the
              whole file and send it one byte every 0.1 s, or "endless":
              bytes without a length that never end

The download page answers 400 unless its file value arrived percent-encoded
the way a URL query value must be (every byte but letters, digits and -._~).
The server ends on SIGTERM, or when the process named by --parent (default:
its parent) is no longer its parent.
"""

import argparse
import http.server
import json
import os
import signal
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

QUERY_PAGE = "/CheckForUpdates.ashx"
QUERY_TEXT = "ProductType=Database&Platform=Autocad"
DOWNLOAD_PAGE = "/downloadPublicFiles.ashx"


def make_certificate(directory):
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec",
         "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", os.path.join(directory, "key.pem"),
         "-out", os.path.join(directory, "cert.pem"),
         "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class PortalHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):  # quiet: the tests read requests.log
        pass

    def config(self):
        try:
            with open(os.path.join(self.server.directory, "config.json"),
                      encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def record(self):
        with self.server.log_lock:
            with open(os.path.join(self.server.directory, "requests.log"), "a",
                      encoding="utf-8") as f:
                f.write(self.path + "\n")

    def send_bytes(self, status, body, content_type, announced=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length",
                         str(len(body) if announced is None else announced))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def send_endless(self, block, first=b""):
        """Sends first, then block again and again until the client leaves."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        self.wfile.write(first)
        while True:
            self.wfile.write(block)

    def do_GET(self):
        self.record()
        page, _, query = self.path.partition("?")
        config = self.config()
        if page == QUERY_PAGE:
            self.answer_query(query, config)
        elif page == DOWNLOAD_PAGE:
            self.answer_download(query, config)
        else:
            self.send_bytes(404, b"no such page", "text/plain")

    def answer_query(self, query, config):
        if query != QUERY_TEXT:
            self.send_bytes(400, b"unexpected query", "text/plain")
            return
        if config.get("query", "answer") == "close":
            self.close_connection = True
            return
        if config.get("query", "answer") == "endless":
            self.send_endless(("<Updates>" + "<products/>" * 4096).encode("utf-16-le"),
                              b"\xff\xfe")
            return
        text = config.get("answer", "")
        body = b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")
        self.send_bytes(200, body, "text/xml; charset=utf-16")

    def answer_download(self, query, config):
        values = {}
        for part in query.split("&"):
            name, _, value = part.partition("=")
            values[name] = value
        raw = values.get("file", "")
        name = urllib.parse.unquote(raw, errors="strict")
        if (values.get("type") != "db_for_AC" or not name
                or raw != urllib.parse.quote(name, safe="")):
            self.send_bytes(400, b"file name not percent-encoded", "text/plain")
            return
        path = os.path.join(self.server.directory, "files", name)
        if "/" in name or name.startswith(".") or not os.path.isfile(path):
            self.send_bytes(404, b"no such file", "text/plain")
            return
        mode = config.get("download", "serve")
        if mode == "close":
            self.close_connection = True
            return
        if mode == "endless":
            self.send_endless(b"\x00not a database\xff" * 4096)
            return
        with open(path, "rb") as f:
            body = f.read()
        if mode == "short":
            self.send_bytes(200, body, "application/octet-stream", announced=len(body) // 2)
            self.close_connection = True
            return
        if mode == "drip":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(0.1)
            return
        if mode == "cut":
            self.send_bytes(200, body[: len(body) // 2], "application/octet-stream",
                            announced=len(body))
            self.close_connection = True
            return
        self.send_bytes(200, body, "application/octet-stream")


class PortalServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, directory, context):
        super().__init__(("127.0.0.1", 0), PortalHandler)
        self.directory = directory
        self.context = context
        self.log_lock = threading.Lock()

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread, so a client
        # that refuses the certificate never blocks the others.
        try:
            connection = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            self.RequestHandlerClass(connection, client_address, self)
        except (ssl.SSLError, OSError):
            pass
        finally:
            connection.close()


def watch_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, help="working directory")
    parser.add_argument("--parent", type=int, default=os.getppid(),
                        help="process whose end ends the server (default: the parent)")
    arguments = parser.parse_args()
    directory = os.path.abspath(arguments.dir)
    os.makedirs(os.path.join(directory, "files"), exist_ok=True)
    make_certificate(directory)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(directory, "cert.pem"),
                            os.path.join(directory, "key.pem"))
    server = PortalServer(directory, context)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    threading.Thread(target=watch_parent, args=(arguments.parent,), daemon=True).start()

    port_file = os.path.join(directory, "port")
    with open(port_file + ".new", "w", encoding="ascii") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
