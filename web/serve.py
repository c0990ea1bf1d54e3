"""Serves the browser build: `python3 web/serve.py DIR PORT [--local]`.

Without --local it listens on every interface, so a phone on the same network
can open the game, and prints the addresses to type in. With --local (the
browser test) it listens on 127.0.0.1 only and prints "port N" (port 0 picks
a free one).

A file with a gzip copy beside it (NAME.gz, written by the build) goes out
as that copy with `Content-Encoding: gzip` to every browser that takes it.
"""

import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        gz = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not takes_gzip or not os.path.isfile(path) or not os.path.isfile(gz):
            return super().send_head()
        f = open(gz, "rb")
        try:
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def end_headers(self):
        # A rebuilt game must reach the phone at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def lan_addresses():
    """This machine's address on the local network, as a phone would see it."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent
            return [s.getsockname()[0]]
    except OSError:
        return []


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    folder, port, local = sys.argv[1], int(sys.argv[2]), "--local" in sys.argv[3:]
    handler = functools.partial(Handler, directory=folder)
    host = "127.0.0.1" if local else "0.0.0.0"
    with http.server.ThreadingHTTPServer((host, port), handler) as server:
        port = server.server_address[1]
        if local:
            print(f"port {port}", flush=True)
        else:
            print(f"web: serving {folder}")
            print(f"web: on this machine: http://127.0.0.1:{port}/index.html")
            for address in lan_addresses():
                print(f"web: on a phone on the same network: http://{address}:{port}/index.html")
            print("web: Ctrl-C stops it", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
