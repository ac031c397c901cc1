"""Runs every bash block of a Markdown page on a sample and compares its standard
output with the output block that follows it.

run_cookbook.py PAGE MXFXML SAMPLE. Each block runs in a fresh folder holding the
sample as clip.mxf, with bash -euo pipefail, mxfxml and Debian's python3 first on
PATH. Exits non-zero naming each recipe (by its line) that failed."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

page, mxfxml, sample = sys.argv[1:4]
BLOCK = re.compile(r"^```(\w+)\n(.*?)^```\n", re.MULTILINE | re.DOTALL)


def recipes(text):
    """(line, script, expected output) of each bash block and the output block after it."""
    blocks = [(text.count("\n", 0, found.start()) + 1, found.group(1), found.group(2))
              for found in BLOCK.finditer(text)]
    pairs = []
    for index, (line, kind, body) in enumerate(blocks):
        if kind != "bash":
            continue
        following = blocks[index + 1] if index + 1 < len(blocks) else None
        if following is None or following[1] != "output":
            sys.exit("%s:%d: a bash block without an output block after it" % (page, line))
        pairs.append((line, body, following[2]))
    return pairs


with open(page, encoding="utf-8") as source:
    found = recipes(source.read())
if not found:
    sys.exit("%s: no recipes" % page)

tools = tempfile.mkdtemp()
os.symlink(os.path.abspath(mxfxml), os.path.join(tools, "mxfxml"))
os.symlink("/usr/bin/python3", os.path.join(tools, "python3"))
environment = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
failures = []
try:
    for line, script, expected in found:
        folder = tempfile.mkdtemp()
        try:
            shutil.copyfile(sample, os.path.join(folder, "clip.mxf"))
            run = subprocess.run(["bash", "-euo", "pipefail", "-c", script], cwd=folder,
                                 env=environment, capture_output=True, text=True)
        finally:
            shutil.rmtree(folder)
        if run.returncode != 0 or run.stdout != expected:
            failures.append(line)
            print("%s:%d: the recipe printed (status %d)\n%s%s-- instead of --\n%s" %
                  (page, line, run.returncode, run.stdout, run.stderr, expected))
finally:
    shutil.rmtree(tools)
print("%d recipes run, %d failed" % (len(found), len(failures)))
sys.exit(1 if failures else 0)
