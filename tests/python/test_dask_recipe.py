"""The Dask recipe on the samples with two workers, refereed by `mxfxml info --json`."""

import json
import numbers
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import pandas

SAMPLES = pathlib.Path(os.environ["MXFXML_SAMPLES"])
TOOL = os.environ["MXFXML_TOOL"]
RECIPE = pathlib.Path(os.environ["MXFXML_DASK_RECIPE"])


def tool(*arguments):
    return subprocess.run([TOOL, *arguments], check=True, capture_output=True).stdout


def same(actual, expected):
    if isinstance(expected, list):
        return actual == str(expected)
    if isinstance(expected, numbers.Number):
        return float(actual) == float(expected)
    return str(actual) == str(expected)


class DaskRecipe(unittest.TestCase):
    def test_a_folder_on_two_workers(self):
        with tempfile.TemporaryDirectory() as scratch:
            folder = pathlib.Path(scratch).resolve() / "in"
            (folder / "nested").mkdir(parents=True)
            samples = sorted(SAMPLES.glob("*.mxf"))
            for sample in samples[:-1]:
                (folder / sample.name).symlink_to(sample)
            (folder / "nested" / samples[-1].name).symlink_to(samples[-1])
            (folder / "broken.mxf").write_bytes(b"not an MXF file")
            output = pathlib.Path(scratch) / "out"
            run = subprocess.run([sys.executable, str(RECIPE), str(folder), str(output),
                                  "--workers", "2", "--batch", "3", "--tool", TOOL],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stderr)  # the broken file
            table = pandas.read_csv(output / "summary.csv")
            self.assertEqual(len(table), len(samples) + 1)
            rows = {row["file"]: row for _, row in table.iterrows()}
            self.assertIn("header partition pack", rows[str(folder / "broken.mxf")]["error"])
            for sample in samples:
                name = sample.name if sample != samples[-1] else f"nested/{sample.name}"
                with self.subTest(sample=name):
                    row = rows[str(folder / name)]
                    self.assertTrue(pandas.isna(row["error"]))
                    expected = pandas.json_normalize(json.loads(tool("info", "--json",
                                                                     str(folder / name))))
                    for column, value in expected.iloc[0].items():
                        self.assertTrue(same(row[column], value), (column, row[column], value))
                    xml = (output / name).with_suffix(".xml").read_bytes()
                    self.assertEqual(xml, tool("to-xml", str(sample)))
                    self.assertEqual(row["xml_bytes"], len(xml))


if __name__ == "__main__":
    unittest.main()
