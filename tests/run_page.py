#!/usr/bin/env python3
"""./run page from a tree: it serves the built page on 127.0.0.1 alone.

Starts `./run page` in TREE (building what is missing), waits for the
address it says, fetches every file of build-wasm/page/ from it and
compares the bytes, checks that no other address of this machine
answers, then stops it with Ctrl-C's signal and expects it to end at
once with status 0; then starts it again and stops it with SIGTERM, as a
service manager does. Says how long the address took.
usage: run_page.py TREE
"""

import os
import pathlib
import re
import signal
import socket
import subprocess
import sys
import time
import urllib.request

FIRST_BUILD_SECONDS = 1800


def wait_for_address(server, started):
    line = server.stdout.readline()
    match = re.search(r'http://(\S+?):(\d+)/', line)
    if not match:
        raise SystemExit('./run page said no address, but %r (status %s)'
                         % (line, server.wait()))
    print('address after %.1f s: %s' % (time.monotonic() - started, match.group(0)))
    return match.group(1), int(match.group(2))


def check_files(page, origin):
    files = sorted(path for path in page.rglob('*') if path.is_file())
    if not any(path.name == 'index.html' for path in files):
        raise SystemExit('%s has no index.html' % page)
    for path in files:
        address = origin + '/' + path.relative_to(page).as_posix()
        with urllib.request.urlopen(address, timeout=30) as answer:
            if answer.read() != path.read_bytes():
                raise SystemExit('%s differs from %s' % (address, path))
    print('%d files served byte for byte' % len(files))


def other_addresses():
    """This machine's addresses outside the loopback range."""
    names = {socket.gethostname(), socket.getfqdn()}
    found = set()
    for name in names:
        try:
            for entry in socket.getaddrinfo(name, None, socket.AF_INET):
                found.add(entry[4][0])
        except socket.gaierror:
            pass
    return sorted(a for a in found if not a.startswith('127.'))


def check_loopback_only(port):
    for address in other_addresses():
        with socket.socket() as probe:
            probe.settimeout(5)
            if probe.connect_ex((address, port)) == 0:
                raise SystemExit('the server answers on %s too' % address)
        print('not reachable on %s' % address)


def default_interrupt():
    """Ctrl-C as a terminal's job meets it: a shell's background job, or a
    CI runner, may have started this one with SIGINT ignored, which the
    server would rightly inherit and keep."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def start(tree):
    return subprocess.Popen(['./run', 'page'], cwd=tree, stdout=subprocess.PIPE,
                            text=True, preexec_fn=default_interrupt)


def stop(server, signum, name):
    server.send_signal(signum)
    status = server.wait(timeout=10)
    if status != 0:
        raise SystemExit('./run page ended with status %d on %s' % (status, name))
    print('stopped by %s, status 0' % name)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    tree = pathlib.Path(argv[1]).resolve()
    started = time.monotonic()
    server = start(tree)
    try:
        host, port = wait_for_address(server, started)
        if host != '127.0.0.1':
            raise SystemExit('./run page listens on %s, not 127.0.0.1' % host)
        check_files(tree / 'build-wasm' / 'page', 'http://%s:%d' % (host, port))
        check_loopback_only(port)
        stop(server, signal.SIGINT, 'Ctrl-C')
        server = start(tree)
        wait_for_address(server, time.monotonic())
        stop(server, signal.SIGTERM, 'SIGTERM')
    finally:
        if server.poll() is None:
            os.kill(server.pid, signal.SIGKILL)
            server.wait()
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
