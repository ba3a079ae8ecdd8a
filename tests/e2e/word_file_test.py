#!/usr/bin/env python3
"""The word-file tool mkwords and the demo's word file made with it.

Arguments: <build dir> <source dir>."""
import os
import subprocess
import sys
import tempfile


def records(data):
    assert len(data) % 21 == 0, "not a whole number of 21-byte records"
    for i in range(len(data) // 21):
        rec = data[i * 21:(i + 1) * 21]
        yield int.from_bytes(rec[0:4], "little", signed=True), rec[5:5 + rec[4]].decode("latin-1"), rec


def main():
    build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    tool = os.path.join(build, "mkwords")

    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "list.txt"), "w") as f:
            f.write("hangman\r\nGallows\nrope\nROPE\nit's\nabcdefghijklmnopq\n")
        out = subprocess.run([tool, "list.txt"], cwd=work, capture_output=True, text=True)
        assert out.returncode == 0, out.stderr
        data = open(os.path.join(work, "RpQuest.Wrd"), "rb").read()
        expected = (bytes([0, 0, 0, 0, 7]) + b"HANGMAN" + bytes(9) +
                    bytes([1, 0, 0, 0, 7]) + b"GALLOWS" + bytes(9) +
                    bytes([2, 0, 0, 0, 4]) + b"ROPE" + bytes(12))
        assert data == expected, data

        # Too many words for the door's 16-bit record numbers, or none at all.
        with open(os.path.join(work, "big.txt"), "w") as f:
            for i in range(32769):
                f.write("".join(chr(65 + (i // 26 ** k) % 26) for k in range(4)) + "\n")
        out = subprocess.run([tool, "big.txt", "big.wrd"], cwd=work, capture_output=True, text=True)
        assert out.returncode == 1 and "32768" in out.stderr, out
        assert not os.path.exists(os.path.join(work, "big.wrd"))
        open(os.path.join(work, "empty.txt"), "w").close()
        out = subprocess.run([tool, "empty.txt", "empty.wrd"], cwd=work, capture_output=True, text=True)
        assert out.returncode == 1, out

    demo = open(os.path.join(source, "demo", "RpQuest.Wrd"), "rb").read()
    words = set()
    for n, (number, word, rec) in enumerate(records(demo)):
        assert number == n, f"record {n} has Number {number}"
        assert 1 <= len(word) <= 16 and word.isascii() and word.isalpha() and word.isupper(), word
        assert word not in words, f"{word} twice"
        words.add(word)
    assert 31000 < len(words) <= 32768, len(words)
    print(f"demo word file: {len(words)} words")

    # The committed file is what the tool makes from Debian's list.
    dict_path = "/usr/share/dict/american-english"
    if os.path.exists(dict_path):
        with tempfile.TemporaryDirectory() as work:
            out = subprocess.run([tool, "--skip-capitalised", "--min-length", "5", "--max-length", "8",
                                  dict_path, "demo.wrd"], cwd=work, capture_output=True, text=True)
            assert out.returncode == 0, out.stderr
            assert open(os.path.join(work, "demo.wrd"), "rb").read() == demo, "demo/RpQuest.Wrd is out of date"


if __name__ == "__main__":
    main()
