#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Time of replacing copies by links: tessary-scan --link against jdupes -L / -B.

  link_bench.py [--pairs N] [--size BYTES] [--fs btrfs|ext4] [--kinds hard,reflink]
                [--ages old,fresh] [--runs R] [--scanner [LABEL=]PATH]...

Builds N pairs of equal files (ORIG/dNN/fNNNNN.bin and COPY/dNN/fNNNNN.bin, each
pair its own bytes) on a loop-mounted image under /tmp (root only: it mounts the
image and removes it at the end), then for every age, kind and run times, in turn
for each scanner and for jdupes:

  the search alone  tessary-scan --search dup ROOT
                    /   jdupes -q -r ROOT (for -L)   /   jdupes -q -r -Q ROOT (for -B)
  the search + link tessary-scan --search dup --link hard|reflink ROOT
                    /   jdupes -q -r -L ROOT   /   jdupes -q -r -Q -B ROOT

(jdupes -B compares no bytes itself, as -Q, and leaves that to the kernel; so
its search alone is that of -Q.)

on a tree rebuilt from a master copy outside ROOT before each pair of commands
(the search alone changes nothing), and reports
the median of (search + link) - (search alone): the time from the end of the search.

Ages: "old" copies were written more than two seconds before the search, so their
stamps prove their bytes; "fresh" copies have a change time of just before the
search (set by utime after they were written), so the scanner compares the bytes
of each pair again before it links them.

"read once" is the time to read both files of every pair once, warm, as a floor
of what a comparison of them costs. Run by hand; never part of ./test.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
FILES_PER_FOLDER = 200


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


class LoopImage:
    """An image file system mounted on a folder under /tmp for one scope."""

    def __init__(self, fs, size_bytes):
        self.base = Path(tempfile.mkdtemp(prefix="tessary-link-bench-", dir="/tmp"))
        self.image = self.base / "fs.img"
        self.mount = self.base / "mnt"
        self.mount.mkdir()
        with open(self.image, "wb") as image:
            image.truncate(size_bytes)
        mkfs = {"btrfs": ["mkfs.btrfs", "-q", "-f"], "ext4": ["mkfs.ext4", "-q", "-F"]}[fs]
        run(mkfs + [str(self.image)], stdout=subprocess.DEVNULL)
        run(["mount", "-o", "loop", str(self.image), str(self.mount)])

    def close(self):
        subprocess.run(["umount", str(self.mount)])
        shutil.rmtree(self.base, ignore_errors=True)


def pair_path(root, half, index):
    return root / half / f"d{index // FILES_PER_FOLDER:03d}" / f"f{index:06d}.bin"


def make_master(master, pairs, size, seed):
    rng = random.Random(seed)
    for i in range(pairs):
        data = rng.randbytes(size)
        for half in ("a", "b"):
            path = pair_path(master, half, i)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)


def rebuild(master, root, age):
    """root as a fresh copy of master (no shared blocks), written out."""
    if root.exists():
        shutil.rmtree(root)
    run(["cp", "-r", "--reflink=never", str(master), str(root)])
    run(["sync", "-f", str(root)])
    if age == "old":
        time.sleep(3)
    else:
        refresh(root)


def refresh(root):
    """Moves every file's change time to now, its modification time kept, and
    writes the inodes out, so that no tool meets the file system still busy
    with them."""
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            st = os.stat(path)
            os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))
    run(["sync", "-f", str(root)])


def timed(command):
    start = time.perf_counter()
    run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def read_once(root, pairs):
    """Seconds to read both files of every pair once (warm)."""
    buffer = bytearray(1 << 20)
    start = time.perf_counter()
    for i in range(pairs):
        for half in ("a", "b"):
            fd = os.open(pair_path(root, half, i), os.O_RDONLY)
            while os.readv(fd, [buffer]):
                pass
            os.close(fd)
    return time.perf_counter() - start


def tools(scanners, kind):
    """(label, search, link options): the link run is search + options."""
    entries = [(label, [path, "--search", "dup"], ["--link", kind]) for label, path in scanners]
    if kind == "hard":
        entries.append(("jdupes -L", ["jdupes", "-q", "-r"], ["-L"]))
    else:
        # -B leaves the comparison of the bytes to the kernel: its search is
        # that of -Q, which skips it.
        entries.append(("jdupes -B", ["jdupes", "-q", "-r", "-Q"], ["-B"]))
    return entries


def check_linked(root, pairs, kind):
    """Every pair still holds its bytes; hard links share an inode."""
    for i in range(0, pairs, max(1, pairs // 50)):
        a, b = pair_path(root, "a", i), pair_path(root, "b", i)
        if a.read_bytes() != b.read_bytes():
            sys.exit(f"pair {i} lost its bytes")
        if kind == "hard" and os.stat(a).st_ino != os.stat(b).st_ino:
            sys.exit(f"pair {i} was not hard linked")


def parse_scanner(text):
    label, sep, path = text.partition("=")
    return (label, path) if sep else (text, text)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pairs", type=int, default=2000)
    parser.add_argument("--size", type=int, default=128 * 1024)
    parser.add_argument("--fs", choices=["btrfs", "ext4"], default="btrfs")
    parser.add_argument("--kinds", default="hard,reflink")
    parser.add_argument("--ages", default="old,fresh")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scanner", action="append", type=parse_scanner,
                        help="[LABEL=]PATH of a tessary-scan (repeatable; default build/)")
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit("mounting the image needs root")
    scanners = args.scanner or [("tessary-scan", str(REPO / "build" / "scan" / "tessary-scan"))]
    kinds = args.kinds.split(",")
    if args.fs == "ext4" and "reflink" in kinds:
        sys.exit("ext4 shares no blocks: use --kinds hard")
    data = args.pairs * args.size * 2
    image = LoopImage(args.fs, max(1 << 30, data * 3 + (512 << 20)))
    try:
        master = image.mount / "master"
        root = image.mount / "tree"
        make_master(master, args.pairs, args.size, args.seed)
        rebuild(master, root, "old")
        floor = statistics.median(read_once(root, args.pairs) for _ in range(args.runs))
        print(f"{args.pairs} pairs of {args.size} bytes on {args.fs}; "
              f"read once: {floor:.3f} s (median of {args.runs})\n")
        print("| age | kind | tool | search (s) | search + link (s) | link (s) |"
              " × read once | × jdupes |")
        print("|---|---|---|---|---|---|---|---|")
        for age in args.ages.split(","):
            for kind in kinds:
                entries = tools(scanners, kind)
                times = {label: ([], []) for label, _, _ in entries}
                for _ in range(args.runs):
                    for label, search, link in entries:
                        rebuild(master, root, age)
                        times[label][0].append(timed(search + [str(root)]))
                        if age == "fresh":
                            refresh(root)
                        times[label][1].append(timed(search + link + [str(root)]))
                        check_linked(root, args.pairs, kind)
                links = {label: statistics.median(l - s for s, l in zip(*times[label]))
                         for label in times}
                peer = links[entries[-1][0]]
                for label, _, _ in entries:
                    searched, linked = (statistics.median(t) for t in times[label])
                    print(f"| {age} | {kind} | {label} | {searched:.3f} | {linked:.3f} |"
                          f" {links[label]:.3f} | {links[label] / floor:.2f} |"
                          f" {links[label] / peer:.2f} |", flush=True)
    finally:
        image.close()


if __name__ == "__main__":
    main()
