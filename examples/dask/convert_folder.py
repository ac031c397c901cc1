#!/usr/bin/python3
"""Convert a folder of MXF files to XML on a Dask cluster, one summary row per file.

    convert_folder.py FOLDER OUTPUT [--scheduler ADDRESS] [--workers N] [--batch N]
                      [--tool MXFXML]

Every *.mxf file under FOLDER becomes OUTPUT/<relative path>.xml (the document
`mxfxml to-xml` writes), converted in a worker process through the mxfxml Python
module. Each file gives one row: the content of `mxfxml info --json` for it, flattened
into columns (file, partition.kind, sets_total, sets_by_name.Track, ...), with the
XML's size and, for a file that cannot be converted, the error. The table
goes to OUTPUT/summary.csv and, in short, to standard output.

Without --scheduler the work runs on a local cluster of N worker processes (default
4); with --scheduler tcp://HOST:8786 the same code runs on that cluster, whose
workers need the mxfxml module and tool installed and FOLDER and OUTPUT mounted at
the same paths.
"""

import argparse
import json
import pathlib
import subprocess
import sys

import dask.distributed
import pandas


def convert(path, folder, output, tool):
    """Runs on a worker: one file to XML, and its summary row."""
    import mxfxml  # imported in the worker process

    source = pathlib.Path(path)
    target = pathlib.Path(output) / source.relative_to(folder).with_suffix(".xml")
    row = {"file": str(source)}
    try:
        target.parent.mkdir(parents=True, exist_ok=True)
        mxfxml.read_mxf(source).write_xml(target)
        row["xml_bytes"] = target.stat().st_size
        info = subprocess.run([tool, "info", "--json", str(source)], check=True,
                              capture_output=True, text=True).stdout
        row = {**json.loads(info), **row}
    except (mxfxml.Error, subprocess.CalledProcessError, OSError) as error:
        row["error"] = str(error.stderr.strip() if hasattr(error, "stderr") else error)
    return row


def convert_batch(paths, folder, output, tool):
    """Runs on a worker: the rows of several files, so that a task is worth its cost."""
    return [convert(path, folder, output, tool) for path in paths]


def summary(folder, output, client, tool, batch=8):
    """The table of rows for every *.mxf file under `folder`, in file order, converted
    `batch` files per task."""
    folder = pathlib.Path(folder).resolve()
    output = pathlib.Path(output).resolve()
    paths = sorted(str(path) for path in folder.rglob("*.mxf"))
    batches = [paths[start:start + batch] for start in range(0, len(paths), batch)]
    futures = client.map(convert_batch, batches, folder=str(folder), output=str(output),
                         tool=tool, pure=False)
    rows = [row for rows in client.gather(futures) for row in rows]
    table = pandas.json_normalize(rows)
    if "error" not in table.columns:
        table["error"] = None
    return table


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="the folder of MXF files (searched recursively)")
    parser.add_argument("output", help="the folder for the XML files and summary.csv")
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=4,
                        help="worker processes of the local cluster (default 4)")
    parser.add_argument("--batch", type=int, default=8,
                        help="files per task (default 8; more for millions of small files)")
    parser.add_argument("--tool", default="mxfxml", help="the mxfxml tool (default: on PATH)")
    options = parser.parse_args(arguments)

    if options.scheduler:
        client = dask.distributed.Client(options.scheduler)
    else:
        cluster = dask.distributed.LocalCluster(n_workers=options.workers, threads_per_worker=1,
                                                processes=True, dashboard_address=None)
        client = dask.distributed.Client(cluster)
    with client:
        table = summary(options.folder, options.output, client, options.tool, options.batch)
    pathlib.Path(options.output).mkdir(parents=True, exist_ok=True)
    table.to_csv(pathlib.Path(options.output) / "summary.csv", index=False)
    columns = [column for column in ("file", "sets_total", "xml_bytes", "error")
               if column in table.columns]
    print(table[columns].to_string(index=False))
    return 1 if table["error"].notna().any() else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
