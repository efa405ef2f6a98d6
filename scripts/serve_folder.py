#!/usr/bin/env python3
"""Serves one folder over HTTP until Ctrl-C, for ./run page.

It says the page's address as the one line of standard output, once it
listens, so that a person reads it and a script waits for it; the
requests go to standard error.
usage: serve_folder.py FOLDER [ADDRESS [PORT]]
"""

import functools
import http.server
import signal
import socket
import sys


def stop(signum, frame):
    raise KeyboardInterrupt


def main(argv):
    if not 2 <= len(argv) <= 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    folder = argv[1]
    address = argv[2] if len(argv) > 2 else '127.0.0.1'
    port = int(argv[3]) if len(argv) > 3 else 0

    class Server(http.server.ThreadingHTTPServer):
        address_family = socket.AF_INET6 if ':' in address else socket.AF_INET

    handler = functools.partial(http.server.SimpleHTTPRequestHandler,
                                directory=folder)
    # A service manager or a script stops it as Ctrl-C does.
    signal.signal(signal.SIGTERM, stop)
    with Server((address, port), handler) as server:
        host = '[%s]' % address if ':' in address else address
        print('The page: http://%s:%d/  (Ctrl-C stops the server)'
              % (host, server.server_address[1]), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
