#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Benchmark of tessary-scan --search similar against the floor of decoding.

  picture_bench.py [--files N] [--dir D] [--threads N] [--scanner PATH] [--runs N]

Generates N photos of 2 to 4 megapixels once under --dir (default
/tmp/tessary-picture-bench; JPEG, with a share of PNG and WebP, every tenth a
copy of the one before), then times, warm and from a cold page cache (root
only: the cache is dropped before each cold run):

  - the floor: every JPEG of the set decoded at 1/8 scale by --threads
    parallel `djpeg -scale 1/8` (libjpeg-turbo-progs);
  - tessary-scan --search similar over the JPEG folder alone (the same files
    as the floor), and over the whole set.

It prints the wall time and the peak memory of each, and the scanner's time
over the floor's. Run by hand; never part of ./test.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_DIR = Path("/tmp/tessary-picture-bench")


def build_maker(work):
    maker = work / "picture_set_maker"
    sources = [REPO / "bench" / "picture_set_maker.cpp",
               REPO / "tests" / "pictures" / "synthetic_pictures.cpp"]
    if maker.exists() and all(maker.stat().st_mtime > s.stat().st_mtime for s in sources):
        return maker
    subprocess.run(["c++", "-std=c++20", "-O2", "-pthread", f"-I{REPO}", "-I/usr/include/libpng16",
                    *map(str, sources), "-o", str(maker),
                    "-lturbojpeg", "-lpng16", "-lwebp", "-lgif", "-ltiff", "-lheif"], check=True)
    return maker


def generate(root, files):
    marker = root / f".made-{files}"
    if marker.exists():
        return
    if root.exists():
        shutil.rmtree(root)
    for sub in ("jpeg", "png", "webp"):
        (root / "set" / sub).mkdir(parents=True)
    maker = build_maker(root)
    print(f"generating {files} photos in {root / 'set'} ...", file=sys.stderr)
    subprocess.run([str(maker), str(root / "set"), str(files)], check=True)
    marker.touch()


def drop_caches():
    subprocess.run(["sh", "-c", "sync; echo 3 > /proc/sys/vm/drop_caches"], check=True)


def timed(command, cold):
    """Wall seconds and peak memory (KB) of command, through /usr/bin/time."""
    if cold:
        drop_caches()
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%e %M"] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        wall, peak = report.read().split()[-2:]
    return float(wall), int(peak)


def floor_command(folder, threads):
    # One shell per 16 files, each running djpeg on its files in turn; the
    # peak memory reported is that of the largest single process.
    script = 'for f; do djpeg -scale 1/8 "$f" > /dev/null; done'
    return ["sh", "-c",
            f"find '{folder}' -name '*.jpg' -print0 | xargs -0 -P{threads} -n16 sh -c '{script}' _"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--dir", type=Path, default=DEFAULT_DIR)
    parser.add_argument("--threads", type=int, default=15)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--scanner", type=Path, default=REPO / "build" / "scan" / "tessary-scan")
    args = parser.parse_args()
    for tool in ("djpeg", "/usr/bin/time"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is not installed (libjpeg-turbo-progs, time)")
    generate(args.dir, args.files)
    data = args.dir / "set"
    size = sum(f.stat().st_size for f in data.rglob("*") if f.is_file())
    counts = {sub: len(list((data / sub).iterdir())) for sub in ("jpeg", "png", "webp")}
    print(f"set: {counts}, {size / 2**20:.0f} MiB")
    scan = [str(args.scanner), "--search", "similar", "-q", "--format", "paths",
            "--threads", str(args.threads)]
    cases = [("djpeg -scale 1/8 (JPEG)", floor_command(data / "jpeg", args.threads)),
             ("tessary-scan (JPEG)", scan + [str(data / "jpeg")]),
             ("tessary-scan (all)", scan + [str(data)])]
    caches = ["warm"] + (["cold"] if os.geteuid() == 0 else [])
    for cache in caches:
        results = {}
        for name, command in cases:
            if cache == "warm":
                timed(command, False)  # fills the cache
            runs = [timed(command, cache == "cold") for _ in range(args.runs)]
            wall = min(r[0] for r in runs)
            peak = max(r[1] for r in runs)
            results[name] = wall
            print(f"{cache:5} {name:26} {wall:7.2f} s  peak {peak / 1024:7.1f} MiB")
        floor = results["djpeg -scale 1/8 (JPEG)"]
        print(f"{cache:5} scanner / floor on the same JPEGs: "
              f"{results['tessary-scan (JPEG)'] / floor:.2f}x")


if __name__ == "__main__":
    main()
