"""pytest's view of the table: one test per case of cases.py, on the host
named by --host. See README.md in this folder."""

import fnmatch
import warnings

import pytest

from . import cases, hosts, runner


def pytest_addoption(parser):
    group = parser.getgroup("programs", "the programs and their host")
    group.addoption("--host", default="native", choices=sorted(hosts.HOSTS),
                    help="where the programs run (default: native)")
    group.addoption("--program", action="append", default=[], metavar="NAME=PATH",
                    help="a program to run, once for each of the three")
    group.addoption("--emulator", default=None, metavar="'CMD ...'",
                    help="the command each program runs behind (linux: default "
                    "$CIPHERS_EMULATOR; windows: cmake/wine-run; web: node)")
    group.addoption("--bin-dir", default=None,
                    help="where the installed programs are (installed; default /usr/bin)")
    group.addoption("--locales", default=None, metavar="DIR",
                    help="the folder the test locales are made in and kept "
                    "(default: a fresh one for the run)")
    group.addoption("--pointer-bits", type=int, default=0,
                    help="the programs' pointer size, where it is not this Python's")
    group.addoption("--big-endian", action="store_true", default=None,
                    help="the programs' byte order is big-endian")
    group.addoption("--built-with", action="append", default=[],
                    choices=("sanitized", "coverage"),
                    help="how the programs were built, where it changes answers")
    group.addoption("--cases", action="append", default=[], metavar="PATTERN",
                    help="only the cases whose id matches the shell pattern")
    group.addoption("--locale", action="append", default=[],
                    help="only the cases run in this locale")


def pytest_configure(config):
    for tag in cases.TAGS:
        config.addinivalue_line("markers", tag + ": cases tagged " + tag)


def selected(config, case):
    patterns = config.getoption("cases")
    locales = config.getoption("locale")
    return ((not patterns or any(fnmatch.fnmatchcase(case.id, p) for p in patterns))
            and (not locales or case.locale in locales))


def pytest_generate_tests(metafunc):
    if "case" in metafunc.fixturenames:
        chosen = [c for c in cases.CASES if selected(metafunc.config, c)]
        metafunc.parametrize(
            "case", [pytest.param(c, id=c.id, marks=[getattr(pytest.mark, t)
                                                     for t in sorted(c.tags)])
                     for c in chosen])


@pytest.fixture(scope="session")
def host(request, tmp_path_factory):
    options = request.config.option
    if options.locales is None:
        options.locales = str(tmp_path_factory.mktemp("locales"))
    host = hosts.make_host(options)
    host.make_locales(item.callspec.params["case"].locale for item in request.session.items
                      if hasattr(item, "callspec") and "case" in item.callspec.params
                      and host.applies(item.callspec.params["case"]))
    return host


@pytest.fixture(scope="session")
def run(host):
    """Runs a case on the host, once per case and session."""
    runs = {}
    the_runner = runner.Runner(host)

    def run_case(case):
        if case.id not in runs:
            got = the_runner.run(case)
            if (host.reruns_silent_failure and got[:3] == (b"", b"", 1)
                    and (case.out_bytes(), case.err, case.status) != got[:3]):
                again = the_runner.run(case)
                warnings.warn("%s: empty output, empty standard error, status 1%s "
                              "(suspected start-up failure of the host)" % (
                                  case.id, "; passed when rerun" if again[:3] == (
                                      case.out_bytes(), case.err, case.status)
                                  else ", twice"))
                got = again
            runs[case.id] = got
        return runs[case.id]
    return run_case
