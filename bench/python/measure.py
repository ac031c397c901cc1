#!/usr/bin/python3
"""Python module against the tool, and the Dask recipe's throughput.

    bench/python/measure.py [BUILD_DIR] [RUNS]

1. Whole process, side by side: `/usr/bin/python3 -c "import mxfxml; ..."` reading the
   8,069-set sample and writing its XML to a file, against `mxfxml to-xml -o`; RUNS
   runs each (default 10), fastest and median wall-clock time, and their ratio.
2. The Dask recipe (examples/dask/convert_folder.py) on the samples, each linked
   COPIES times (default 8) into a scratch folder: files per second with 1, 2 and 4
   worker processes, the cluster started before the clock starts.

BUILD_DIR is an optimised build of this repository (default build/rel). Results
depend on the machine's load; both sides of each comparison run in the same session.
"""

import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
SAMPLES = pathlib.Path(os.environ.get("SAMPLES", REPOSITORY / "tests/data/samples"))
LARGE = SAMPLES / "bmx-as11op1a-mpeg2lg576i-seg4000.mxf"
PYTHON = "/usr/bin/python3"


def wall_clock(command, environment, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, env=environment, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return min(times), statistics.median(times)


def whole_process(build, runs, scratch):
    environment = dict(os.environ, PYTHONPATH=str(build / "python"))
    output = scratch / "out.xml"
    python = [PYTHON, "-c",
              "import sys, mxfxml; mxfxml.read_mxf(sys.argv[1]).write_xml(sys.argv[2])",
              str(LARGE), str(output)]
    tool = [str(build / "tools/mxfxml"), "to-xml", str(LARGE), "-o", str(output)]
    rows = []
    for name, command in (("mxfxml to-xml (tool)", tool), ("python3 + mxfxml module", python)):
        rows.append((name, *wall_clock(command, environment, runs)))
    print(f"Whole process, {LARGE.name} (8,069 sets) to an XML file, {runs} runs:\n")
    print("| process | fastest (s) | median (s) |\n|---|---|---|")
    for name, fastest, median in rows:
        print(f"| {name} | {fastest:.3f} | {median:.3f} |")
    print(f"\nratio python/tool: fastest {rows[1][1] / rows[0][1]:.2f}x, "
          f"median {rows[1][2] / rows[0][2]:.2f}x\n")


def dask_throughput(build, copies, scratch):
    sys.path.insert(0, str(build / "python"))
    sys.path.insert(0, str(REPOSITORY / "examples/dask"))
    os.environ["PYTHONPATH"] = str(build / "python")
    import convert_folder
    import dask.distributed

    folder = scratch / "in"
    for copy in range(copies):
        (folder / str(copy)).mkdir(parents=True)
        for sample in SAMPLES.glob("*.mxf"):
            (folder / str(copy) / sample.name).symlink_to(sample)
    files = len(list(folder.rglob("*.mxf")))
    print(f"Dask recipe, {files} files ({copies} links to each sample), batches of 8:\n")
    print("| workers | seconds | files per second |\n|---|---|---|")
    for workers in (1, 2, 4):
        with dask.distributed.LocalCluster(n_workers=workers, threads_per_worker=1,
                                           processes=True, dashboard_address=None) as cluster, \
                dask.distributed.Client(cluster) as client:
            start = time.perf_counter()
            table = convert_folder.summary(folder, scratch / f"out{workers}", client,
                                           str(build / "tools/mxfxml"))
            seconds = time.perf_counter() - start
        assert len(table) == files and table["error"].isna().all()
        print(f"| {workers} | {seconds:.2f} | {files / seconds:.1f} |")


def main(arguments):
    build = pathlib.Path(arguments[0] if arguments else REPOSITORY / "build/rel").resolve()
    runs = int(arguments[1]) if len(arguments) > 1 else 10
    with tempfile.TemporaryDirectory() as scratch:
        whole_process(build, runs, pathlib.Path(scratch))
        dask_throughput(build, int(os.environ.get("COPIES", "8")), pathlib.Path(scratch))


if __name__ == "__main__":
    main(sys.argv[1:])
