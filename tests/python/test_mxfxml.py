"""The Python module on the samples, refereed by the mxfxml tool's own output."""

import concurrent.futures
import datetime
import fractions
import os
import pathlib
import subprocess
import tempfile
import unittest
import uuid
import xml.etree.ElementTree as ElementTree

import mxfxml

SAMPLES = pathlib.Path(os.environ["MXFXML_SAMPLES"])
TOOL = os.environ["MXFXML_TOOL"]
SMALL = SAMPLES / "ffmpeg-op1a-h264-high-720p.mxf"
LARGE = SAMPLES / "bmx-as11op1a-mpeg2lg576i-seg4000.mxf"  # 8,069 sets
RP210 = "{urn:SMPTE:RP210}"
INSTANCE_UID = RP210 + "InstanceUID"


def tool(*arguments):
    return subprocess.run([TOOL, *arguments], check=True, capture_output=True).stdout


def dotted(uid):
    return ".".join(f"{byte:02x}" for byte in uid.bytes)


def local(tag):
    return tag.rsplit("}", 1)[-1]


class ValuesAgreeWithTheDocument(unittest.TestCase):
    """Every property value of every set, compared with the tool's XML text."""

    def compare(self, value, element):
        children = list(element)
        text = element.text or ""
        if isinstance(value, bool):
            self.assertEqual(text, "1" if value else "0")
        elif isinstance(value, int):
            self.assertEqual(text, str(value))
        elif isinstance(value, str):
            # The document drops U+0000; identifiers are their dotted text.
            self.assertEqual(text, value.replace("\x00", ""))
        elif isinstance(value, bytes) and not children:
            # Structured values that come as their bytes are sub-elements there.
            self.assertEqual(text.upper(), value.hex().upper())
        elif isinstance(value, uuid.UUID):
            self.assertEqual(text, dotted(value))
        elif isinstance(value, fractions.Fraction):
            parts = [int(child.text) for child in children]
            self.assertEqual(fractions.Fraction(*parts), value)
        elif isinstance(value, datetime.datetime):
            parts = [int(child.text) for child in children]
            self.assertEqual(parts[:6], [value.year, value.month, value.day, value.hour,
                                         value.minute, value.second])
        elif isinstance(value, mxfxml.Set):
            self.assertEqual(children[0].get(INSTANCE_UID), dotted(value.instance_uid))
        elif isinstance(value, list) and value and isinstance(value[0], mxfxml.Set):
            self.assertEqual([child.get(INSTANCE_UID) for child in children],
                             [dotted(item.instance_uid) for item in value])
        else:
            return 0
        return 1

    def test_every_sample(self):
        for path in sorted(SAMPLES.glob("*.mxf")):
            with self.subTest(sample=path.name):
                partition = mxfxml.read_mxf(path)
                document = ElementTree.fromstring(tool("to-xml", str(path)))
                compared = 0
                for element in document.iter():
                    uid = element.get(INSTANCE_UID)
                    set_ = partition.find(uid) if uid else None
                    if set_ is None or local(element.tag) != set_.kind:
                        continue
                    for child in element:
                        name = local(child.tag)
                        if child.tag.startswith(RP210) and name in set_.properties():
                            compared += self.compare(set_[name], child)
                self.assertGreater(compared, 50)

    def test_typed_values(self):
        partition = mxfxml.read_mxf(LARGE)
        preface = partition.preface
        self.assertEqual(preface["LastModifiedDate"],
                         datetime.datetime(2026, 12, 22, 15, 23, 46, 796000))
        self.assertEqual(preface["Version"], [1, 3])
        self.assertIsInstance(preface.instance_uid, uuid.UUID)
        track = partition.sets("Track")[0]
        self.assertEqual(track["EditRate"], fractions.Fraction(25))
        self.assertEqual(track["Sequence"].kind, "Sequence")
        self.assertIsInstance(partition.sets("Sequence")[0].get("Duration"), int)
        # A timestamp that is no date comes as its numbers.
        small = mxfxml.read_mxf(SMALL)
        self.assertEqual(small.preface["LastModifiedDate"], (0, 0, 0, 0, 0, 0, 0))
        self.assertEqual(len(partition.sets()), len(partition))
        # A set keeps its partition alive.
        storage = mxfxml.read_mxf(SMALL).preface["ContentStorage"]
        self.assertEqual(storage["Packages"][0].kind, "MaterialPackage")


class Writing(unittest.TestCase):
    def test_xml_as_the_tool_writes_it(self):
        partition = mxfxml.read_mxf(SMALL)
        self.assertEqual(partition.to_xml().encode(), tool("to-xml", str(SMALL)))
        self.assertEqual(partition.to_xml(flat=True, indent=True).encode(),
                         tool("to-xml", "--flat", "--indent", str(SMALL)))
        track = partition.sets("Track")[0]
        self.assertEqual(partition.to_xml(start=track.instance_uid).encode(),
                         tool("to-xml", "--start", dotted(track.instance_uid), str(SMALL)))
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "out.xml"
            partition.write_xml(path, encoding="utf-16")
            self.assertEqual(path.read_bytes(),
                             tool("to-xml", "--encoding", "utf-16", str(SMALL)))

    def test_round_trip_through_xml_and_mxf(self):
        partition = mxfxml.read_mxf(LARGE)
        xml = partition.to_xml()
        self.assertEqual(mxfxml.read_xml(xml.encode()).to_xml(), xml)
        copy = mxfxml.read_xml(xml.encode(), keep_instance_uids=False)
        self.assertEqual(len(copy), len(partition))
        self.assertNotEqual(copy.preface.instance_uid, partition.preface.instance_uid)
        written = mxfxml.read_mxf(copy.header_only())
        self.assertEqual(written.to_xml(), copy.to_xml())
        with tempfile.TemporaryDirectory() as folder:
            klv = pathlib.Path(folder) / "out.klv"
            copy.write_klv(klv)
            self.assertEqual(klv.read_bytes(), copy.klv())
            xml_path = pathlib.Path(folder) / "in.xml"
            xml_path.write_text(partition.to_xml())
            self.assertEqual(len(mxfxml.read_xml(xml_path)), len(partition))
            with open(xml_path, "rb") as document, open(LARGE, "rb") as mxf:
                self.assertEqual(len(mxfxml.read_xml(document)), len(partition))
                self.assertEqual(len(mxfxml.read_mxf(mxf)), len(partition))

    def test_changes_reach_the_written_file(self):
        partition = mxfxml.read_mxf(SMALL)
        package = partition.sets("MaterialPackage")[0]
        package["Name"] = "Édité en Python"
        partition.preface["LastModifiedDate"] = datetime.datetime(2027, 1, 4, 21, 30, 0, 500000)
        track = partition.sets("Track")[0]
        track["EditRate"] = fractions.Fraction(30000, 1001)
        track["Sequence"] = partition.sets("Sequence")[1]
        track["TrackName"] = "V1"
        package.set("Tracks", package["Tracks"][:1])
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "out.mxf"
            partition.write_header_only(path)
            written = mxfxml.read_mxf(str(path))
            # ffprobe, which we did not write, opens the file.
            subprocess.run(["ffprobe", "-v", "error", str(path)], check=True,
                           capture_output=True)
        self.assertEqual(written.sets("MaterialPackage")[0]["Name"], "Édité en Python")
        self.assertEqual(written.preface["LastModifiedDate"],
                         datetime.datetime(2027, 1, 4, 21, 30, 0, 500000))
        written_track = written.find(track.instance_uid)
        self.assertEqual(written_track["EditRate"], fractions.Fraction(30000, 1001))
        self.assertEqual(written_track["Sequence"].instance_uid,
                         partition.sets("Sequence")[1].instance_uid)
        self.assertEqual(len(written.sets("MaterialPackage")[0]["Tracks"]), 1)
        track.clear("TrackName")
        self.assertIsNone(track["TrackName"])
        # A tuple keeps the numbers as given, a Fraction is in lowest terms.
        track["EditRate"] = (50, 2)
        self.assertEqual(track["EditRate"], fractions.Fraction(25))
        self.assertIn("<types:Numerator>50</types:Numerator>", partition.to_xml())


    def test_update_keeps_the_essence(self):
        def frames(path):
            return subprocess.run(["ffmpeg", "-v", "error", "-i", str(path), "-map", "0",
                                   "-f", "framemd5", "-"], check=True,
                                  capture_output=True).stdout

        partition = mxfxml.read_mxf(SMALL)
        partition.sets("MaterialPackage")[0]["Name"] = "Updated from Python"
        with tempfile.TemporaryDirectory() as folder:
            updated = pathlib.Path(folder) / "updated.mxf"
            partition.update(SMALL, updated)
            self.assertEqual(mxfxml.read_mxf(updated).sets("MaterialPackage")[0]["Name"],
                             "Updated from Python")
            self.assertEqual(frames(updated), frames(SMALL))
            partition.sets("MaterialPackage")[0]["Name"] = "In place"
            partition.update_in_place(updated)
            self.assertEqual(mxfxml.read_mxf(updated).sets("MaterialPackage")[0]["Name"],
                             "In place")
            partition.sets("MaterialPackage")[0]["Name"] = "x" * 5000
            with self.assertRaises(mxfxml.Error) as refused:
                partition.update_in_place(updated)
            self.assertIn("cannot update in place", refused.exception.reason)


class Errors(unittest.TestCase):
    def test_errors_name_the_place(self):
        with self.assertRaises(mxfxml.Error) as missing:
            mxfxml.read_mxf("/nonexistent/in.mxf")
        self.assertEqual(missing.exception.file, "/nonexistent/in.mxf")
        with self.assertRaises(mxfxml.Error) as malformed:
            mxfxml.read_xml(b"<?xml version='1.0'?>\n<a>\n<b></a>")
        self.assertEqual((malformed.exception.line, malformed.exception.file), (3, "<bytes>"))
        self.assertIsNotNone(malformed.exception.column)
        odd = mxfxml.read_mxf(SMALL).to_xml().replace(
            "<rp210:Duration>10<", "<rp210:Duration>ten<", 1).encode()
        with self.assertRaises(mxfxml.Error) as refused:
            mxfxml.read_xml(odd, strict=False)
        self.assertIn("'ten' in rp210:Duration", refused.exception.reason)
        partition = mxfxml.read_mxf(SMALL)
        track = partition.sets("Track")[0]
        cases = [("TrackID", -1, "outside the range"), ("TrackID", "one", "not an integer"),
                 ("EditRate", fractions.Fraction(1, 2**40), "the type holds, 2147483647"),
                 ("Colour", 1, "no property")]
        for name, value, reason in cases:
            with self.subTest(property=name, value=value):
                with self.assertRaises(mxfxml.Error) as failure:
                    track[name] = value
                self.assertIn(reason, failure.exception.reason)
                self.assertEqual(failure.exception.property, name)
                self.assertIn(dotted(track.instance_uid), failure.exception.set)
        self.assertEqual(track["TrackID"], 1)
        with self.assertRaises(TypeError):
            track["TrackID"] = 1.5
        with self.assertRaises(mxfxml.Error):
            partition.sets("Shot")
        with self.assertRaises(mxfxml.Error):
            mxfxml.read_mxf(SMALL, partition="middle")
        if os.path.exists("/dev/full"):
            with self.assertRaises(mxfxml.Error) as full:
                mxfxml.read_mxf(LARGE).write_xml("/dev/full")
            self.assertEqual(full.exception.file, "/dev/full")
            self.assertIn("cannot write", full.exception.reason)
        other = mxfxml.read_mxf(SMALL)
        with self.assertRaises(mxfxml.Error):
            track["Sequence"] = other.sets("Sequence")[0]


class Threads(unittest.TestCase):
    def test_two_threads_at_once(self):
        def convert(path):
            return mxfxml.read_mxf(path).to_xml()

        paths = [LARGE, SMALL, LARGE, SMALL]
        expected = [convert(path) for path in paths]
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            self.assertEqual(list(pool.map(convert, paths)), expected)


if __name__ == "__main__":
    unittest.main()
