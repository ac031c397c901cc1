"""The progress line of mxfxml on a terminal: drawn once work runs longer than a
second, erased at the end, absent under -q; standard output untouched.

progress_line.py MXFXML SAMPLE. The work is made long by feeding standard input
late."""

import os
import pty
import subprocess
import sys
import threading
import time

mxfxml, sample = sys.argv[1], sys.argv[2]
ERASE = b"\r\x1b[K"


def start(arguments):
    """Starts mxfxml with standard error on a terminal; returns (process, master)."""
    master, slave = pty.openpty()
    process = subprocess.Popen([mxfxml] + arguments, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=slave)
    os.close(slave)
    return process, master


def feed_late(process):
    time.sleep(1.6)
    with open(sample, "rb") as source:
        process.stdin.write(source.read())
    process.stdin.close()


def terminal_text(master):
    text = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the terminal's other side closed
            break
        if not chunk:
            break
        text += chunk
    os.close(master)
    return text


runs = {
    "single": ["info", "-"],
    "several": ["info", sample, "-"],  # the sample done at once, standard input late
    "quiet": ["info", "-q", "-"],
}
started = {name: start(arguments) for name, arguments in runs.items()}
feeders = [threading.Thread(target=feed_late, args=(process,)) for process, _ in started.values()]
for feeder in feeders:
    feeder.start()
# Each terminal is read while its process runs: once the process has ended, Linux may
# drop what its terminal still held.
terminals = {}


def read_terminal(name, master):
    terminals[name] = terminal_text(master)


readers = [threading.Thread(target=read_terminal, args=(name, master))
           for name, (_, master) in started.items()]
for reader in readers:
    reader.start()
results = {}
for name, (process, _) in started.items():
    out = process.stdout.read()
    results[name] = (process.wait(), out)
for thread in feeders + readers:
    thread.join()
results = {name: (status, out, terminals[name]) for name, (status, out) in results.items()}

with open(sample, "rb") as source:  # info names its input: "-" as in the runs above
    alone = subprocess.run([mxfxml, "info", "-"], stdin=source, capture_output=True,
                           check=True).stdout
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


status, out, err = results["single"]
expect(status == 0 and out == alone, "single: output as without a terminal")
expect(ERASE + b"mxfxml: info: -: working, 1 s" in err, "single: progress line drawn")
expect(err.endswith(ERASE), "single: progress line erased at the end")

status, out, err = results["several"]
expect(status == 0, "several: success")
expect(b"mxfxml: info: 1 of 2 inputs done, 1 s" in err, "several: inputs counted")
expect(err.endswith(ERASE), "several: progress line erased at the end")

status, out, err = results["quiet"]
expect(status == 0 and out == alone and err == b"", "quiet: no progress line")

for name, (status, out, err) in results.items():
    print(name, status, repr(err[-160:]))
if failures:
    sys.exit("failed: " + "; ".join(failures))
