"""Each case of the table run on the host and compared: standard output
byte for byte, standard error and the exit status."""

import pytest

from . import cases, hosts

# Outputs longer than this are told apart by where they first differ.
SHORT = 4096
BLOCK = 1 << 16


def first_difference(got, want):
    """Where two outputs first differ, and the bytes there: whole when
    short, else 40 bytes around the offset, not megabytes."""
    size = min(len(got), len(want))
    at = 0  # found a block at a time: a byte at a time takes minutes
    while at < size and got[at:at + BLOCK] == want[at:at + BLOCK]:
        at += BLOCK
    end = min(at + BLOCK, size)
    at = next((i for i in range(at, end) if got[i] != want[i]), end)
    where = "%d bytes, want %d; first difference at offset %d" % (len(got), len(want), at)
    if len(got) < SHORT and len(want) < SHORT:
        return "%s:\n  got  %r\n  want %r" % (where, got, want)
    start = max(0, at - 16)
    return "%s, from offset %d:\n  got  %r\n  want %r" % (
        where, start, got[start:start + 40], want[start:start + 40])


def expected(host, case):
    try:
        return host.expect(case)
    except hosts.NotApplicable as why:
        pytest.skip(str(why))


def test_case(case, host, run):
    case = expected(host, case)
    try:
        got = run(case)
    except hosts.LocaleMissing as why:
        if hosts.locales_required():
            pytest.fail(str(why))
        pytest.skip(str(why))
    problems = []
    if isinstance(case.out, cases.Stream):  # compared as it came
        if got.out.first_difference is not None:
            problems.append("standard output: " + str(got.out))
    else:
        want_out = case.out_bytes()
        got_out = got.out[:len(want_out)] if case.out_is_start else got.out
        if got_out != want_out:
            problems.append("standard output: " + first_difference(got_out, want_out))
    if got.err != case.err:
        problems.append("standard error:\n  got  %r\n  want %r" % (got.err, case.err))
    if got.status != case.status:
        problems.append("exit status %d, want %d" % (got.status, case.status))
    if case.memory_near is not None:
        other_id, slack = case.memory_near
        other = run(expected(host, cases.BY_ID[other_id]))
        if got.peak_resident == 0 or other.peak_resident == 0:
            problems.append("no peak resident memory read")
        elif got.peak_resident >= other.peak_resident + slack:
            problems.append("peak resident memory %d bytes, want under %d (%s's "
                            "%d and %d more)" % (got.peak_resident,
                                                 other.peak_resident + slack, other_id,
                                                 other.peak_resident, slack))
    if problems:
        pytest.fail("%s on host %s (console %s, locale %s):\n%s" % (
            case.id, host.name, case.console, case.locale, "\n".join(problems)),
            pytrace=False)
