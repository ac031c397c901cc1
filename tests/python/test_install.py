"""cmake --install puts the module where Debian's interpreter finds it for the prefix."""

import os
import pathlib
import subprocess
import tempfile
import unittest

SMALL = pathlib.Path(os.environ["MXFXML_SAMPLES"]) / "ffmpeg-op1a-h264-high-720p.mxf"


class Installed(unittest.TestCase):
    def test_cmake_install_puts_the_module_where_the_interpreter_finds_it(self):
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", os.environ["MXFXML_BUILD_DIR"], "--prefix",
                            prefix], check=True, capture_output=True)
            site = pathlib.Path(prefix) / os.environ["MXFXML_PYTHON_DIR"]
            check = "import mxfxml, sys; print(len(mxfxml.read_mxf(sys.argv[1])))"
            result = subprocess.run(["/usr/bin/python3", "-c", check, str(SMALL)], check=True,
                                    capture_output=True, text=True,
                                    env=dict(os.environ, PYTHONPATH=str(site)))
            self.assertEqual(result.stdout.strip(), "20")


if __name__ == "__main__":
    unittest.main()
