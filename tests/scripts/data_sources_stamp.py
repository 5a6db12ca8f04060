"""The data build's source stamp and the reduced-dictionary note, run on
folders laid out here: the stamp changes when a source file appears or
changes and only then (so that the data is rebuilt exactly then), and the
note names what a build without the full sources lacked."""
import os
import subprocess
import sys
import tempfile
import unittest

CMAKE, STAMP_SCRIPT, NOTE_SCRIPT = sys.argv[1:4]
FULL = ["xinhua/word.json.gz", "xinhua/ci.json.gz", "xinhua/idiom.json.gz", "xinhua/xiehouyu.json.gz",
        "lexicon/synonym-cilin.txt", "lexicon/antonym.txt"]


def run(script, **defs):
    args = [CMAKE] + ["-D%s=%s" % kv for kv in defs.items()] + ["-P", script]
    return subprocess.run(args, check=True, capture_output=True, text=True)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class SourceStamp(unittest.TestCase):
    def test_changes_exactly_when_the_sources_do(self):
        with tempfile.TemporaryDirectory() as d:
            src, npm, out = os.path.join(d, "src"), os.path.join(d, "npm"), os.path.join(d, "stamp.txt")
            os.makedirs(src)
            stamp = lambda: run(STAMP_SCRIPT, SOURCE_DATA=src, NPM_DIR=npm, OUT=out)
            stamp()
            first = open(out).read()
            os.utime(out, (1, 1))
            stamp()
            self.assertEqual(os.stat(out).st_mtime, 1, "an unchanged listing must not touch the stamp")
            write(os.path.join(src, "xinhua/idiom.json.gz"), "x")  # a source appears after the first build
            stamp()
            self.assertNotEqual(open(out).read(), first)
            self.assertIn(os.path.join(src, "xinhua/idiom.json.gz"), open(out).read())
            listed = open(out).read()
            write(os.path.join(src, "xinhua/idiom.json.gz"), "longer")  # and then changes
            stamp()
            self.assertNotEqual(open(out).read(), listed)


class ReducedNote(unittest.TestCase):
    def test_names_what_was_missing_and_goes_with_full_sources(self):
        with tempfile.TemporaryDirectory() as d:
            src, note = os.path.join(d, "src"), os.path.join(d, "data/reduced-dictionary.txt")
            os.makedirs(os.path.dirname(note))
            result = run(NOTE_SCRIPT, SOURCE_DATA=src, NOTE=note)
            self.assertIn("精简词库", result.stderr)
            text = open(note).read()
            self.assertTrue(text.startswith("精简词库"))
            for f in FULL:
                self.assertIn(os.path.join(src, f), text)
            for f in FULL:
                write(os.path.join(src, f), "x")
            result = run(NOTE_SCRIPT, SOURCE_DATA=src, NOTE=note)
            self.assertFalse(os.path.exists(note))
            self.assertNotIn("精简词库", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
