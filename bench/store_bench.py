#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The remembered contents, timed: the walk alone (--search zero), a search
without the store, the first search (an empty store), a second search of
the unchanged tree, and a search after 1% of the files were rewritten in
place (half of them with their dates put back), warm and cold; and
rmlint --xattr's cached second run and its run after the same change.

The trees of bench.py are copied onto an ext4 image of their own (the
store remembers only file systems with a UUID, and rmlint's xattrs must
never touch the kept trees), mounted under --work. Needs root. Run from
bench.py: bench/bench.py store --shapes T1,T2.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

DROP = ["sh", "-c", "sync; echo 3 > /proc/sys/vm/drop_caches"]


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def mount_copy(tree, work, name, files):
    image = work / f"{name}.img"
    mount = work / name
    if mount.is_mount():
        run(["umount", str(mount)])
    size = int(subprocess.run(["du", "-sb", str(tree)], stdout=subprocess.PIPE,
                              check=True).stdout.split()[0])
    blocks = int(subprocess.run(["du", "-sB4096", str(tree)], stdout=subprocess.PIPE,
                                check=True).stdout.split()[0])
    image.unlink(missing_ok=True)
    run(["truncate", "-s", str(max(size, blocks * 4096) * 13 // 10 + (256 << 20)), str(image)])
    run(["mkfs.ext4", "-q", "-F", "-N", str(files * 12 // 10 + 10000), str(image)])
    mount.mkdir(parents=True, exist_ok=True)
    run(["mount", "-o", "loop", str(image), str(mount)])
    print(f"Copying {tree} onto {image} ...", file=sys.stderr)
    run(["cp", "-a", str(tree) + "/.", str(mount)])
    run(["sync"])
    time.sleep(3)  # the copies' change times lie before the first comparison
    return mount


def timed(command, cold, prepare=None):
    if prepare:
        prepare()
    if cold:
        run(DROP)
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.monotonic() - start


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def change_one_percent(root, seed):
    """Rewrites 1% of the files in place with other bytes of their size;
    every second one gets its dates back."""
    files = sorted(str(p) for p in Path(root).rglob("*") if p.is_file() and not p.is_symlink())
    rng = random.Random(seed)
    chosen = rng.sample(files, max(1, len(files) // 100))
    for n, path in enumerate(chosen):
        st = os.stat(path)
        if st.st_size == 0:
            continue
        with open(path, "r+b") as out:
            out.write(rng.randbytes(min(st.st_size, 4096)))
        if n % 2 == 0:
            os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))
    return len(chosen)


def output(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          check=True).stdout


def measure(scanner, kind, tree, files, args):
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    root = mount_copy(tree, work, kind, files)
    store = work / f"{kind}.sqlite"
    snapshot = work / f"{kind}-populated.sqlite"
    base = [str(scanner), "--hidden"]
    walk = base + ["--search", "zero", "--no-cache", str(root)]
    plain = base + ["--search", "dup", "--no-cache", str(root)]
    cached = base + ["--search", "dup", "--cache", str(store), str(root)]
    rmlint = ["rmlint", "-T", "df", "--hidden", "--xattr", "-o", "summary:/dev/null",
              str(root)]

    def empty_store():
        for suffix in ("", "-wal", "-shm"):
            Path(str(store) + suffix).unlink(missing_ok=True)

    def populated_store():
        empty_store()
        shutil.copy(snapshot, store)

    rows = {}
    checks = {}
    for cold in (False, True):
        temperature = "cold" if cold else "warm"
        times = {name: [] for name in ("walk", "no store", "first", "second")}
        for _ in range(args.runs):
            times["walk"].append(timed(walk, cold))
            times["no store"].append(timed(plain, cold))
            times["first"].append(timed(cached, cold, empty_store))
        empty_store()
        run(cached, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run(["sqlite3", str(store), "PRAGMA wal_checkpoint(TRUNCATE);"],
            stdout=subprocess.DEVNULL)
        shutil.copy(store, snapshot)
        for _ in range(args.runs):
            times["second"].append(timed(cached, cold, populated_store))
        for name, values in times.items():
            rows[(name, temperature)] = median(values)
    populated_store()
    checks["second"] = output(cached) == output(plain)
    entries = int(output(["sqlite3", str(snapshot), "SELECT count(*) FROM entries"]))
    bytes_per_entry = os.path.getsize(snapshot) / max(1, entries)

    changed = change_one_percent(root, args.seed)
    time.sleep(3)
    for cold in (False, True):
        temperature = "cold" if cold else "warm"
        rows[("after 1% changed", temperature)] = median(
            [timed(cached, cold, populated_store) for _ in range(args.runs)])
        rows[("no store, after change", temperature)] = median(
            [timed(plain, cold) for _ in range(args.runs)])
    populated_store()
    checks["after change"] = output(cached) == output(plain)
    populated_store()
    summary = subprocess.run(cached, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             check=True).stderr.decode().strip().splitlines()[-1]

    # rmlint's xattrs move every change time, so it comes last: a first run
    # writes them, the second reads them, then another 1% changes.
    run(rmlint, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for cold in (False, True):
        rows[("rmlint --xattr second", "cold" if cold else "warm")] = median(
            [timed(rmlint, cold) for _ in range(args.runs)])
    for cold in (False, True):
        change_one_percent(root, args.seed + 1 + cold)
        rows[("rmlint --xattr after change", "cold" if cold else "warm")] = timed(rmlint, cold)

    run(["umount", str(root)])
    Path(work / f"{kind}.img").unlink()
    print()
    print(f"{kind}: {files} files; {changed} changed; {entries} entries, "
          f"{bytes_per_entry:.0f} bytes each on disk; {args.runs} runs, median; "
          f"{os.cpu_count()} CPUs")
    print(f"after the change: {summary}")
    print(f"results byte-identical to --no-cache: second search {checks['second']}, "
          f"after the change {checks['after change']}")
    print()
    print("| run | warm (s) | cold (s) | cold × walk |")
    print("|---|---|---|---|")
    walk_cold = rows[("walk", "cold")]
    for name in ("walk", "no store", "first", "second", "after 1% changed",
                 "no store, after change", "rmlint --xattr second",
                 "rmlint --xattr after change"):
        warm, cold = rows[(name, "warm")], rows[(name, "cold")]
        print(f"| {name} | {warm:.2f} | {cold:.2f} | {cold / walk_cold:.2f} |")
    sys.stdout.flush()


def run_store(args, scanner, ensure_tree, tree_stats, shape_files):
    if os.geteuid() != 0:
        sys.exit("the store mode mounts file system images: run it as root")
    for kind in args.shapes:
        args.files = shape_files[kind]
        tree = ensure_tree(args, kind)
        files, _ = tree_stats(tree)
        measure(scanner, kind, tree, files, args)
