#!/usr/bin/python3
"""Types key sequences into a real Linux terminal in canonical mode.

For each sequence of keys (a JSON list of strings on standard input), a
child on a fresh pty sets `stty sane iutf8`, as a UTF-8 terminal does,
writes a prompt and reads its standard input until the end of input.
Written on standard output, for each sequence: what the terminal drew
(the prompt, then the echo) and each read's bytes, in hex.
"""

import json
import os
import pty
import select
import signal
import subprocess
import sys

PROMPT = b'Zadejte klic: '
INTERRUPTS = ('\x03', '\x1c')


def child(results):
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGQUIT, signal.SIG_DFL)
    subprocess.run(['stty', 'sane', 'iutf8'], check=True)
    os.write(1, PROMPT)
    while True:
        data = os.read(0, 65536)
        os.write(results, len(data).to_bytes(4, 'big') + data)
        if not data:
            break


def read_all(fd):
    chunks = []
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        chunks.append(chunk)
    return b''.join(chunks)


def type_keys(keys):
    results_read, results_write = os.pipe()
    pid, master = pty.fork()
    if pid == 0:
        os.close(results_read)
        try:
            child(results_write)
        finally:
            os._exit(0)
    os.close(results_write)
    drawn = b''
    while not drawn.endswith(PROMPT):
        select.select([master], [], [], 10)
        drawn += os.read(master, 65536)
    # A key that ends the program goes last, once the program has read
    # every line before it: Linux drops the lines it had not read yet.
    last = keys[-1:] if keys[-1:] in INTERRUPTS else ''
    os.write(master, keys[:len(keys) - len(last)].encode('utf-8', 'surrogatepass'))
    results = b''
    if last:
        while select.select([results_read], [], [], 0.1)[0]:
            results += os.read(results_read, 65536)
        os.write(master, last.encode())
    drawn += read_all(master)
    os.waitpid(pid, 0)
    os.close(master)
    reads = []
    results += read_all(results_read)
    os.close(results_read)
    while results:
        size = int.from_bytes(results[:4], 'big')
        reads.append(results[4:4 + size].hex())
        results = results[4 + size:]
    return {'drawn': drawn.hex(), 'reads': reads}


def main():
    sequences = json.load(sys.stdin)
    json.dump([type_keys(keys) for keys in sequences], sys.stdout)


if __name__ == '__main__':
    main()
