"""Runs one case's program on a host, over the case's console, and collects
what it did: standard output, standard error, exit status."""

import fcntl
import os
import resource
import selectors
import shutil
import subprocess
import tempfile
import termios
import time
from typing import NamedTuple

CHUNK = 1 << 16


class Result(NamedTuple):
    out: bytes
    err: bytes
    status: int         # the exit status, or 128 + the signal that ended it
    peak_resident: int  # bytes, the most ever resident as output came; 0 unread


class Timeout(Exception):
    pass


class NotWaiting(AssertionError):
    """A program on a terminal that had gone on, or ended, before its
    answer came."""


# How long a program on a terminal is given to show a prompt, and how long
# it must then go on waiting for the answer.
PROMPT_SECONDS = 60
STILL_WAITING_SECONDS = 0.1


def set_nonblocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


class StreamedOutput:
    """Output compared with an expected stream as it comes, never held:
    `extend` takes each piece; `done()` ends it. Equal to the stream's bytes
    (==) when every byte and the length agree; says where they first
    differ otherwise."""

    def __init__(self, want):
        self._want = want.chunks()
        self._piece = memoryview(b"")
        self._size = want.size()
        self.length = 0
        self.first_difference = None
        self.around = b""

    def __len__(self):
        return self.length

    def extend(self, got):
        view = memoryview(got)
        while view and self.first_difference is None:
            if not self._piece:
                piece = next(self._want, None)
                if piece is None:
                    self._differ(0, view)
                    break
                self._piece = memoryview(piece)
                continue
            size = min(len(view), len(self._piece))
            if view[:size] != self._piece[:size]:
                at = next(i for i in range(size) if view[i] != self._piece[i])
                self._differ(at, view)
                break
            self.length += size
            view = view[size:]
            self._piece = self._piece[size:]
        if self.first_difference is not None:
            self.length += len(view)

    def _differ(self, at, view):
        self.first_difference = self.length + at
        self.around = bytes(view[at:at + 40])

    def done(self):
        if self.first_difference is None and self.length != self._size:
            self.first_difference = self.length
        return self

    def __eq__(self, other):
        return self.first_difference is None and isinstance(other, StreamedOutput)

    def __str__(self):
        if self.first_difference is None:
            return "%d bytes, as expected" % self.length
        return "%d bytes, want %d; first difference at offset %d: %r" % (
            self.length, self._size, self.first_difference, self.around)


def ends_with_line(screen, line):
    """Whether the screen's last line, but for empty ones, is `line`, and
    its line break has come."""
    body = bytes(screen).rstrip(b"\r\n")
    return (screen.endswith(b"\r\n")
            and (body == line or body.endswith(b"\n" + line)))


def select_readable(fd, seconds):
    with selectors.DefaultSelector() as selector:
        selector.register(fd, selectors.EVENT_READ)
        return bool(selector.select(timeout=seconds))


def peak_resident(pid):
    """The peak resident memory of process `pid` in bytes (Linux's VmHWM),
    or 0 where it cannot be read."""
    try:
        with open("/proc/%d/status" % pid, "rb") as status:
            for line in status:
                if line.startswith(b"VmHWM:"):
                    return int(line.split()[1]) * 1024  # given in kB
    except OSError:
        pass
    return 0


class Runner:
    """Starts the programs of `host` (see hosts.py): `run(case)` runs one
    case and returns its Result. The input is fed whole, as a stream as
    fast as the program reads it, or a byte at a time on a non-blocking
    pipe; the output is read whole, slowly from a non-blocking pipe, up to
    a count of bytes before the reader leaves, or from the file it went
    to."""

    def __init__(self, host, timeout=1200):
        self.host = host
        self.timeout = timeout

    def run(self, case):
        if case.console.kind.startswith("terminal"):
            return self._run_on_terminal(case)
        console = case.console
        kind = console.kind
        chunks = case.input_chunks()
        command = self.host.command(case.program) + list(case.arguments)
        env = self.host.environment(case.locale)
        scratch = None
        if case.shell is not None:
            # As a reader types it: the programs by name, in a folder of
            # its own for what the command writes.
            command = ["sh", "-c", case.shell]
            env = dict(env, PATH=os.pathsep.join(
                self.host.program_folders() + [os.environ.get("PATH", "/usr/bin:/bin")]))
            scratch = tempfile.mkdtemp(prefix="ciphers_e2e_")
        watch_memory = case.memory_near is not None or "memory" in case.tags

        closing = []    # descriptors of the child's, closed here once it runs
        close_in_child = []
        limits = []
        in_w = out_r = None
        output_file = None

        if kind == "closed-input":
            stdin = subprocess.DEVNULL
            close_in_child.append(0)
        elif kind == "directory-input":
            stdin = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
            closing.append(stdin)
        else:
            stdin, in_w = os.pipe()
            closing.append(stdin)
            if kind == "trickled-nonblocking-input":
                set_nonblocking(stdin)

        if kind == "closed-output":
            stdout = subprocess.DEVNULL
            close_in_child.append(1)
        elif kind == "read-only-output":
            stdout = os.open("/dev/null", os.O_RDONLY)
            closing.append(stdout)
        elif kind == "full-disk":
            stdout = os.open("/dev/full", os.O_WRONLY)
            closing.append(stdout)
        elif kind in ("output-file", "file-size-limit"):
            handle, output_file = tempfile.mkstemp(prefix="ciphers_e2e_")
            stdout = handle
            closing.append(stdout)
            if kind == "file-size-limit":
                limits.append((resource.RLIMIT_FSIZE, console.size))
        else:
            out_r, stdout = os.pipe()
            closing.append(stdout)
            if kind == "nonblocking-slow-reader":
                set_nonblocking(stdout)
        if kind == "memory-limit":
            limits.append((resource.RLIMIT_AS, console.size))

        def in_child():
            for fd in close_in_child:
                os.close(fd)
            for which, size in limits:
                resource.setrlimit(which, (size, size))

        try:
            try:
                child = subprocess.Popen(
                    command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=env,
                    cwd=scratch, preexec_fn=in_child if close_in_child or limits else None)
            except OSError:
                for fd in (in_w, out_r):
                    if fd is not None:
                        os.close(fd)
                raise
            finally:
                for fd in closing:
                    os.close(fd)
            try:
                out, err, peak = self._talk(child, console, chunks, in_w, out_r,
                                            watch_memory, case.out)
            finally:
                if child.poll() is None:
                    child.kill()
                status = child.wait()
            if output_file is not None:
                with open(output_file, "rb") as written:
                    out = written.read()
        finally:
            if output_file is not None:
                os.unlink(output_file)
            if scratch is not None:
                shutil.rmtree(scratch, ignore_errors=True)
        return Result(out, err, status if status >= 0 else 128 - status, peak)

    def _run_on_terminal(self, case):
        """The case's `typed` answers typed on a pseudo-terminal, its echo
        off and its CR LF kept as written, each once the line it follows
        ends the screen and only while the program still waits for it."""
        master, slave = os.openpty()
        attrs = termios.tcgetattr(slave)
        attrs[1] &= ~termios.ONLCR  # oflag
        attrs[3] &= ~termios.ECHO  # lflag
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        if case.console.kind == "terminal":
            stdin, answers = slave, master
        else:
            # Empty until an answer comes: every read meets EAGAIN first.
            stdin, answers = os.pipe()
            os.set_blocking(stdin, False)
        try:
            child = subprocess.Popen(
                self.host.command(case.program) + list(case.arguments), stdin=stdin,
                stdout=slave, stderr=subprocess.PIPE, env=self.host.environment(case.locale))
        finally:
            os.close(slave)
            if stdin != slave:
                os.close(stdin)
        seen = bytearray()
        try:
            for after, lines in case.typed.answers:
                self._read_until(master, child, seen, after.encode())
                time.sleep(STILL_WAITING_SECONDS)
                if child.poll() is not None:
                    raise NotWaiting("%s ended before its answer to %r came; it wrote %r"
                                     % (case.id, after, bytes(seen)))
                os.write(answers, b"".join(line.encode() + b"\n" for line in lines))
            if case.typed.ends_input and answers == master:
                os.write(master, b"\x04")  # Ctrl-D, at the start of a line
            elif case.typed.ends_input:
                os.close(answers)
                answers = None
            self._read_until(master, child, seen, None)
            status = child.wait(timeout=PROMPT_SECONDS)
            err = child.stderr.read()
        finally:
            if child.poll() is None:
                child.kill()
                child.wait()
            child.stderr.close()
            os.close(master)
            if answers not in (None, master):
                os.close(answers)
        return Result(bytes(seen), err, status if status >= 0 else 128 - status, 0)

    @staticmethod
    def _read_until(master, child, seen, end):
        """Reads the screen onto `seen` until its last line but empty ones
        is `end`, whole, or with None until the terminal closes."""
        deadline = time.monotonic() + PROMPT_SECONDS
        while end is None or not ends_with_line(seen, end):
            left = deadline - time.monotonic()
            ready = select_readable(master, left) if left > 0 else False
            if not ready:
                raise Timeout("%s: no %r on the screen within %d s; it shows %r"
                              % (" ".join(child.args), end, PROMPT_SECONDS, bytes(seen)))
            try:
                chunk = os.read(master, CHUNK)
            except OSError:  # EIO: every writer of the terminal has gone
                chunk = b""
            if not chunk:
                if end is None:
                    return
                raise NotWaiting("%s: the screen ended before %r; it shows %r"
                                 % (" ".join(child.args), end, bytes(seen)))
            seen.extend(chunk)

    def _talk(self, child, console, chunks, in_w, out_r, watch_memory, want_out):
        kind = console.kind
        trickle = kind == "trickled-nonblocking-input"
        slow = console.size if kind == "nonblocking-slow-reader" else 0
        leave_after = console.size if kind == "reader-leaves-early" else -1
        # Output too long to hold is compared as it comes.
        out = StreamedOutput(want_out) if hasattr(want_out, "chunks") else bytearray()
        err = bytearray()
        peak = 0
        # The input a piece at a time (a stream's pieces are made as they go).
        pieces = (memoryview(piece) for piece in chunks if piece)
        view = next(pieces, None)
        sent = 0
        err_r = child.stderr.fileno()
        selector = selectors.DefaultSelector()
        if in_w is not None:
            if view is not None:
                set_nonblocking(in_w)
                selector.register(in_w, selectors.EVENT_WRITE)
            else:
                os.close(in_w)
                in_w = None
        if out_r is not None:
            selector.register(out_r, selectors.EVENT_READ)
        selector.register(err_r, selectors.EVENT_READ)
        deadline = time.monotonic() + self.timeout
        open_fds = len(selector.get_map())

        def close(fd):
            nonlocal open_fds
            selector.unregister(fd)
            if fd == err_r:
                child.stderr.close()
            else:
                os.close(fd)
            open_fds -= 1

        try:
            while open_fds:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Timeout("%s did not finish within %d s" % (
                        " ".join(child.args), self.timeout))
                for key, _ in selector.select(timeout=left):
                    fd = key.fd
                    if fd == in_w:
                        size = 1 if trickle else CHUNK
                        try:
                            sent += os.write(in_w, view[sent:sent + size])
                        except BlockingIOError:
                            continue
                        except OSError:  # the program stopped reading
                            view = None
                        if view is not None and sent == len(view):
                            view, sent = next(pieces, None), 0
                        if view is None:
                            close(in_w)
                            in_w = None
                        elif trickle:
                            time.sleep(0.001)  # let the program take each byte alone
                        continue
                    want = CHUNK
                    if fd == out_r:
                        if slow:
                            want = slow
                            time.sleep(0.0001)
                        if leave_after >= 0:
                            want = min(want, leave_after - len(out))
                    got = os.read(fd, want) if want > 0 else b""
                    if got and fd == out_r and watch_memory:
                        # Read while the program still runs: its memory goes
                        # when it ends.
                        peak = peak_resident(child.pid) or peak
                    if not got:
                        close(fd)
                        continue
                    (out if fd == out_r else err).extend(got)
        finally:
            for key in list(selector.get_map().values()):
                close(key.fd)
            selector.close()
        return out.done() if isinstance(out, StreamedOutput) else bytes(out), bytes(err), peak
