#!/usr/bin/python3
"""Measures kv-setup and two common form tools through a pseudo-terminal of 80x25.

Run by bench/run; usage: terminal_bench.py KV_SETUP_BINARY REPORT_FILE

Every program runs in a pseudo-terminal whose output is read with timestamps and
replayed into a terminal emulator (pyte), so each keystroke gets two figures: the
bytes the program wrote and the cells that changed on the screen, which is the
lower bound of what any program must send for that keystroke.
"""

import fcntl
import os
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

import pyte

COLUMNS, ROWS = 80, 25
QUIET = 0.08  # no output for this long ends a keystroke's answer
TYPED = "The quick brown fox jumps over a lazy do"  # 40 characters
assert len(TYPED) == 40
BACKSPACE = b"\x7f"  # what a terminal's Backspace key sends
RETURN = b"\r"
ESCAPE = b"\x1b"
# A terminal that speaks the keyboard protocol: its answer to the flags question and the
# primary device attributes (as kitty gives it), the push it then gets, and its Escape key.
QUESTION = b"\x1b[?u"
PROTOCOL_ANSWER = b"\x1b[?0u\x1b[?62;c"
PUSH = b"\x1b[>1u"
PROTOCOL_ESCAPE = b"\x1b[27u"
DROPPED = b"\x1b[15~"  # F5: no program here acts on it in a field
IDLE_SECONDS = 10.0
STARTUP_RUNS = 7
ESCAPE_RUNS = 5

# The typical run: both pages, port 1, init kept, speed 2400, the rest kept or
# answered, review, "C" for the speed again, "1", RETURN, and RETURN writes.
# FIELD marks the init field, where the 40 characters are typed and taken back.
FIELD = "field"
KV_SCRIPT = [b"\r", b"\r", b"1", b"\r", FIELD, b"\r", b"2", b"\r", b"\r", b"\r", b"\r",
             b"\r", b"\r", b"\r", b"\r", b"\r", b"Y", b"\r", b"\r", b"y", b"\r", b"\r",
             b"N", b"\r", b"n", b"C", b"1", b"\r", b"\r"]


def field_keys():
    """40 characters, one key the field drops, 40 BACKSPACEs, RETURN."""
    keys = [("char", c.encode()) for c in TYPED]
    keys.append(("dropped", DROPPED))
    keys += [("backspace", BACKSPACE)] * len(TYPED)
    keys.append(("return", RETURN))
    return keys


def visible(char):
    """What a person sees of a cell: a blank shows no foreground."""
    if char.data == " ":
        return (" ", char.bg, char.reverse)
    return (char.data, char.fg, char.bg, char.bold, char.reverse, char.underscore)


class PtyProgram:
    """One program in a fresh 80x25 pseudo-terminal."""

    def __init__(self, argv, env, cwd):
        os.chdir(cwd)
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        # posix_spawn does not copy the harness's memory, so start-up is the program's own.
        # The terminal opened after setsid becomes the program's controlling terminal.
        actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        self.started = time.monotonic()
        self.pid = os.posix_spawn(shutil.which(argv[0]) or argv[0], argv, env, setsid=True,
                                  file_actions=actions)
        os.close(slave)
        self.master = master
        self.screen = pyte.Screen(COLUMNS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.chunks = []  # (arrival time, bytes)
        self.closed = False
        self.usage = None

    def _read(self, timeout):
        if self.closed:
            return False
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return False
        self.chunks.append((time.monotonic(), data))
        self.stream.feed(data)
        return True

    def answer(self, first_timeout, quiet=QUIET):
        """The bytes written from now until the output has been quiet for a while."""
        start = len(self.chunks)
        deadline = time.monotonic() + first_timeout
        while len(self.chunks) == start and time.monotonic() < deadline and not self.closed:
            self._read(deadline - time.monotonic())
        while self._read(quiet):
            pass
        return b"".join(data for _, data in self.chunks[start:])

    def state(self):
        cells = tuple(visible(self.screen.buffer[y][x]) for y in range(ROWS) for x in range(COLUMNS))
        cursor = (self.screen.cursor.y, self.screen.cursor.x, self.screen.cursor.hidden)
        return cells, cursor

    def press(self, key, first_timeout=0.5, quiet=QUIET):
        before = self.state()
        sent = time.monotonic()
        os.write(self.master, key)
        out = self.answer(first_timeout, quiet)
        latency = next((t - sent for t, _ in self.chunks if t >= sent), None)
        return out, bound(before, self.state()), latency

    def cpu_ticks_and_switches(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime + stime
        switches = 0
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if "ctxt_switches" in line:
                    switches += int(line.split()[-1])
        return ticks, switches

    def peak_kib(self):
        """The resident high-water mark; wait4's figure would count the forked harness too."""
        try:
            with open(f"/proc/{self.pid}/status") as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def kill(self):
        os.kill(self.pid, signal.SIGKILL)

    def finish(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while not self.closed and time.monotonic() < deadline:
            self._read(0.05)
        for _ in range(int(timeout / 0.01)):
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.usage = usage
                break
            time.sleep(0.01)
        else:
            self.kill()
            _, _, self.usage = os.wait4(self.pid, 0)
        os.close(self.master)
        return self.usage


def bound(before, after):
    """Cells that changed; a keystroke that only moves or hides the cursor needs 1 byte."""
    changed = sum(1 for a, b in zip(before[0], after[0]) if a != b)
    return changed if changed or before[1] == after[1] else 1


class Subject:
    def __init__(self, name, argv, script, env):
        self.name, self.argv, self.script, self.env = name, argv, script, env
        self.figures = {}
        self.keys = []  # (kind, bytes, bound)

    def start(self, cwd, wrapper=()):
        return PtyProgram(list(wrapper) + self.argv, self.env, cwd)


def expand(script):
    keys = []
    for key in script:
        if key == FIELD:
            keys += field_keys()
        else:
            keys.append(("key", key))
    return keys


def measure_run(subject):
    """The scripted run: bytes and bound per key, first frame, whole run, peak RSS."""
    with tempfile.TemporaryDirectory() as cwd:
        program = subject.start(cwd)
        first = program.answer(3.0)
        blank = pyte.Screen(COLUMNS, ROWS)
        empty = (tuple(visible(blank.buffer[y][x]) for y in range(ROWS) for x in range(COLUMNS)),
                 (0, 0, False))
        first_bound = bound(empty, program.state())
        total_bytes, total_bound = len(first), first_bound
        peak = program.peak_kib()
        for kind, key in expand(subject.script):
            peak = max(peak, program.peak_kib())
            out, cells, _ = program.press(key)
            subject.keys.append((kind, key, len(out), cells))
            total_bytes += len(out)
            total_bound += cells
        program.finish()
    chars = [k for k in subject.keys if k[0] == "char"][1:]  # the first one starts a new value
    backspaces = [k for k in subject.keys if k[0] == "backspace"]
    dropped = [k for k in subject.keys if k[0] == "dropped"]
    field = [k for k in subject.keys if k[0] in ("char", "backspace", "dropped")]
    f = subject.figures
    f["first frame bytes"] = len(first)
    f["first frame / changed cells"] = len(first) / max(first_bound, 1)
    f["echoed character, bytes (max)"] = max(k[2] for k in chars)
    f["BACKSPACE, bytes (max)"] = max(k[2] for k in backspaces)
    f["dropped key, bytes"] = max(k[2] for k in dropped)
    f["field edit, bytes"] = sum(k[2] for k in field)
    f["field edit / changed cells"] = sum(k[2] for k in field) / max(sum(k[3] for k in field), 1)
    f["whole run bytes"] = total_bytes
    f["whole run / changed cells"] = total_bytes / max(total_bound, 1)
    f["peak RSS, KiB"] = peak


def escape_latency(subject, before=None):
    """From writing the Escape key to the first byte of the answer, in ms; before, given
    what the program wrote at first, plays the terminal's part until then (False: give up)."""
    with tempfile.TemporaryDirectory() as cwd:
        program = subject.start(cwd)
        first = program.answer(3.0)
        latency = None
        if before is None:
            _, _, latency = program.press(ESCAPE, first_timeout=3.0)
        elif before(program, first):
            _, _, latency = program.press(PROTOCOL_ESCAPE, first_timeout=3.0)
        program.finish()
    return latency * 1000 if latency is not None else float("inf")


def measure_escape(subject):
    """How long a lone ESC takes to show an effect, the median of ESCAPE_RUNS; peers wait
    for more bytes first."""
    subject.figures["lone ESC acted on, ms"] = statistics.median(
        escape_latency(subject) for _ in range(ESCAPE_RUNS))


def answer_as_kitty(program, first):
    """The answer to the keyboard question, then the wait for the push it brings."""
    if QUESTION not in first:
        return False
    os.write(program.master, PROTOCOL_ANSWER)
    return PUSH in program.answer(1.0)


def measure_protocol_escape(subject):
    """How long ESCAPE takes on a terminal that answers the keyboard question as kitty
    does, the median of ESCAPE_RUNS. Only kv-setup asks."""
    subject.figures["ESCAPE acted on, protocol terminal, ms"] = statistics.median(
        escape_latency(subject, answer_as_kitty) for _ in range(ESCAPE_RUNS))


def measure_idle(subject):
    """CPU ticks and context switches while the program waits IDLE_SECONDS for a key."""
    with tempfile.TemporaryDirectory() as cwd:
        program = subject.start(cwd)
        program.answer(3.0)
        ticks, switches = program.cpu_ticks_and_switches()
        time.sleep(IDLE_SECONDS)
        ticks_after, switches_after = program.cpu_ticks_and_switches()
        program.kill()
        program.finish()
    tick = 1000 / os.sysconf("SC_CLK_TCK")
    subject.figures["idle CPU in 10 s, ms"] = (ticks_after - ticks) * tick
    subject.figures["idle wake-ups in 10 s"] = switches_after - switches


def measure_startup(subject):
    """From the spawn to the last byte of the first frame, median of several runs."""
    times = []
    for _ in range(STARTUP_RUNS):
        with tempfile.TemporaryDirectory() as cwd:
            program = subject.start(cwd)
            program.answer(3.0, quiet=0.15)
            times.append((program.chunks[-1][0] - program.started) * 1000)
            program.kill()
            program.finish()
    subject.figures["start-up to first frame, ms"] = statistics.median(times)


def callgrind_instructions(subject, keys, cwd):
    out_file = os.path.join(cwd, "callgrind.out")
    wrapper = ["valgrind", "--tool=callgrind", "-q", "--log-file=" + os.path.join(cwd, "vg.log"),
               "--callgrind-out-file=" + out_file]
    program = subject.start(cwd, wrapper)
    program.answer(20.0, quiet=0.5)
    for key in keys:
        program.press(key, first_timeout=5.0, quiet=0.05)
    program.finish(timeout=20.0)
    with open(out_file) as profile:
        for line in profile:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no totals in " + out_file)


def measure_instructions(subject, lead_in, lead_out):
    """Instructions per key: the same run with and without 39 characters and 40
    BACKSPACEs in the field, under callgrind, so start-up and exit cancel out."""
    extra = [c.encode() for c in TYPED[1:]] + [BACKSPACE] * len(TYPED)
    short = lead_in + [TYPED[0].encode()] + lead_out
    long = lead_in + [TYPED[0].encode()] + extra + lead_out
    with tempfile.TemporaryDirectory() as cwd:
        fewer = callgrind_instructions(subject, short, cwd)
    with tempfile.TemporaryDirectory() as cwd:
        more = callgrind_instructions(subject, long, cwd)
    subject.figures["instructions per field key"] = (more - fewer) / len(extra)


# name, target test, description; a test of None only prints
TARGETS = [
    ("echoed character, bytes (max)", lambda v: v <= 1, "1"),
    ("BACKSPACE, bytes (max)", lambda v: v <= 3, "<= 3"),
    ("dropped key, bytes", lambda v: v == 0, "0"),
    ("lone ESC acted on, ms", lambda v: v <= 100, "<= 100"),
    ("ESCAPE acted on, protocol terminal, ms", lambda v: v <= 5, "<= 5"),
    ("whole run / changed cells", lambda v: v <= 1.5, "<= 1.5"),
    ("idle CPU in 10 s, ms", lambda v: v == 0, "0"),
    ("idle wake-ups in 10 s", lambda v: v == 0, "0"),
    ("peak RSS, KiB", lambda v: v < 3072, "< 3072"),
    ("start-up to first frame, ms", lambda v: v <= 5, "<= 5"),
]
# Per-key figures that must be at or below both peers.
AGAINST_PEERS = ["echoed character, bytes (max)", "BACKSPACE, bytes (max)", "dropped key, bytes",
                 "lone ESC acted on, ms", "instructions per field key", "field edit, bytes"]
ORDER = ["first frame bytes", "first frame / changed cells", "echoed character, bytes (max)",
         "BACKSPACE, bytes (max)", "dropped key, bytes", "field edit, bytes",
         "field edit / changed cells", "whole run bytes", "whole run / changed cells",
         "lone ESC acted on, ms", "ESCAPE acted on, protocol terminal, ms",
         "idle CPU in 10 s, ms", "idle wake-ups in 10 s", "instructions per field key",
         "start-up to first frame, ms", "peak RSS, KiB"]


def show(value):
    if value is None:
        return "-"
    if value == float("inf"):
        return "never"
    return f"{value:.0f}" if value == int(value) or value > 1000 else f"{value:.2f}"


def ratio(ours, theirs):
    if theirs is None:
        return "-"
    if theirs == 0:
        return "=" if ours == 0 else "inf"
    return f"{ours / theirs:.2f}"


def report(ours, peers):
    lines = ["| figure | " + " | ".join([ours.name] + [p.name for p in peers]) + " | "
             + " | ".join(f"vs {p.name}" for p in peers) + " | target | met |",
             "|" + "---|" * (4 + 2 * len(peers))]
    missed = []
    targets = {name: (test, text) for name, test, text in TARGETS}
    for name in ORDER:
        value = ours.figures[name]
        cells = [show(value)] + [show(p.figures.get(name)) for p in peers]
        cells += [ratio(value, p.figures.get(name)) for p in peers]
        test, text = targets.get(name, (None, ""))
        ok = test(value) if test else True
        if name in AGAINST_PEERS:
            ok = ok and all(value <= p.figures[name] for p in peers)
            text = (text + ", " if text else "") + "<= peers"
        if not ok:
            missed.append(name)
        cells += [text, ("yes" if ok else "**NO**") if text else ""]
        lines.append(f"| {name} | " + " | ".join(cells) + " |")
    return "\n".join(lines), missed


# The figures of a run on a terminal without back colour erase or erase-characters,
# where every blank in a colour is printed.
WITHOUT_ERASES = ["first frame bytes", "first frame / changed cells",
                  "echoed character, bytes (max)", "BACKSPACE, bytes (max)", "dropped key, bytes",
                  "field edit, bytes", "whole run bytes", "whole run / changed cells"]


def report_alone(subject, names):
    lines = [f"| figure | {subject.name} | target | met |", "|---|---|---|---|"]
    missed = []
    targets = {name: (test, text) for name, test, text in TARGETS}
    for name in names:
        value = subject.figures[name]
        test, text = targets.get(name, (None, ""))
        ok = test(value) if test else True
        if not ok:
            missed.append(f"{name} ({subject.name})")
        lines.append(f"| {name} | {show(value)} | {text} | "
                     + (("yes" if ok else "**NO**") if text else "") + " |")
    return "\n".join(lines), missed


def per_key_detail(subject):
    lines = [f"{subject.name}: kind, key, bytes, changed cells"]
    for kind, key, count, cells in subject.keys:
        lines.append(f"  {kind:9} {key!r:12} {count:6} {cells:6}")
    return "\n".join(lines)


def main():
    binary, report_file = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    # An empty home keeps the peers' personal settings out of the figures.
    with tempfile.TemporaryDirectory() as home:
        return measure_all(binary, report_file, home)


def measure_all(binary, report_file, home):
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "LANG": "C.UTF-8", "HOME": home}
    ours = Subject("kv-setup", [binary], KV_SCRIPT, env)
    peers = [Subject(name, [shutil.which(name), "--inputbox", "Value:", "8", "60"], [FIELD], env)
             for name in ("dialog", "whiptail")]
    for subject in [ours] + peers:
        print(f"measuring {subject.name} ...", file=sys.stderr, flush=True)
        measure_run(subject)
        measure_escape(subject)
        if subject is ours:
            measure_protocol_escape(subject)
        measure_startup(subject)
        measure_idle(subject)
    print("measuring instructions under callgrind ...", file=sys.stderr, flush=True)
    # kv-setup: to the init field, then RETURN and ESCAPE at the continue prompt.
    measure_instructions(ours, [b"\r", b"\r", b"1", b"\r"], [RETURN, ESCAPE])
    for peer in peers:
        measure_instructions(peer, [], [RETURN])
    print("measuring kv-setup on a vt100 ...", file=sys.stderr, flush=True)
    vt100 = Subject("kv-setup, TERM=vt100", [binary], KV_SCRIPT, dict(env, TERM="vt100"))
    measure_run(vt100)
    table, missed = report(ours, peers)
    table_vt100, missed_vt100 = report_alone(vt100, WITHOUT_ERASES)
    table += "\n\nWithout back colour erase or erase-characters:\n\n" + table_vt100
    missed += missed_vt100
    details = "\n\n".join(per_key_detail(s) for s in [ours] + peers + [vt100])
    with open(report_file, "w") as out:
        out.write(table + "\n\n" + details + "\n")
    print(table)
    print(f"\nper-key detail: {report_file}")
    if missed:
        print("targets missed: " + ", ".join(missed))
        return 1
    print("every target met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
