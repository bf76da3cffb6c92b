#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Benchmark of tessary-scan against fdupes, jdupes and rmlint.

  bench.py compare [--kind mixed|small|deep|tails|head|large] [--files N] [--threads 1,2,4,8,16] [--cold]
                                      times the duplicate search, warm or from a cold cache
  bench.py memory  [--files N] [--threads 1,16]   peak memory on many small files
  bench.py window  [--rows N]         memory of the window holding N result rows
  bench.py gen     [--kind mixed|small|deep|tails|head|large|T1..T7] [--files N] [--dir D]   only generates a tree
  bench.py shapes  [--shapes T1,T2,...] [--cache warm|cold|both] [--baseline SCANNER] [--skip TOOL]
                                      the named shapes T1..T7 against the peers (see README.md)

The deep kind is a chain of DEEP_LEVELS nested folders with the files spread
along it (300 unless --files says otherwise).

Trees are generated once per (kind, files, seed) under --dir (default
/tmp/tessary-bench) and reused. --cold drops the page cache before every
timed run (root only). Run by hand; never part of ./test.
"""

import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_DIR = Path("/tmp/tessary-bench")
PEERS = ["fdupes", "jdupes", "rmlint", "hyperfine"]
FILES_PER_FOLDER = 200


# ---------------------------------------------------------------- tree generation

def folder_for(root, index, hidden_every=0):
    """Two levels of folders with FILES_PER_FOLDER files each; some hidden."""
    number = index // FILES_PER_FOLDER
    top, sub = divmod(number, 50)
    hidden = hidden_every and number % hidden_every == hidden_every - 1
    name = (".h" if hidden else "s") + f"{sub:02d}"
    return root / f"t{top:03d}" / name


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def lognormal_size(rng, median, sigma, limit):
    return max(1, min(limit, int(rng.lognormvariate(math.log(median), sigma))))


def generate_mixed(root, files, seed):
    """Log-normal sizes; about 20 % exact copies; about 15 % files of an
    earlier file's size that differ from it only in the last bytes; a few
    empty and hidden files; a handful of large files of tens of MB."""
    rng = random.Random(seed)
    originals = []  # (path, size) of files with fresh content
    big = 6
    for i in range(files - big):
        path = folder_for(root, i, hidden_every=37) / f"f{i:07d}.dat"
        if rng.random() < 0.02:
            path = path.with_name("." + path.name)
        roll = rng.random()
        if roll < 0.005:
            write(path, b"")
        elif roll < 0.205 and originals:
            source, _ = rng.choice(originals)
            path.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source, path)
        elif roll < 0.355 and originals:
            source, size = rng.choice(originals)
            data = bytearray(source.read_bytes())
            data[-1] ^= 0x5A
            write(path, bytes(data))
        else:
            size = lognormal_size(rng, 4096, 1.6, 4 << 20)
            write(path, rng.randbytes(size))
            originals.append((path, size))
    big_root = root / "big"
    first = rng.randbytes(24 << 20)
    write(big_root / "big0.bin", first)
    write(big_root / "big1.bin", first)  # a copy
    late = bytearray(first)
    late[-1] ^= 1
    write(big_root / "big2.bin", bytes(late))  # differs only in its last byte
    for k in range(3, big):
        write(big_root / f"big{k}.bin", rng.randbytes((20 + 10 * k) << 20))


def generate_small(root, files, seed):
    """Many small files (1 to 2000 bytes), about 20 % copies."""
    rng = random.Random(seed)
    recent = []
    for i in range(files):
        path = folder_for(root, i) / f"f{i:07d}"
        if recent and rng.random() < 0.2:
            data = rng.choice(recent)
        else:
            data = rng.randbytes(rng.randint(1, 2000))
            recent.append(data)
            if len(recent) > 1000:
                recent.pop(rng.randrange(len(recent)))
        write(path, data)


DEEP_LEVELS = 2000


def generate_deep(root, files, seed):
    """A chain of DEEP_LEVELS nested folders, one-letter names, with the
    files spread evenly along it; about 20 % copies."""
    rng = random.Random(seed)
    originals = []
    folder = root
    level_of = [i * DEEP_LEVELS // files for i in range(files)]
    next_file = 0
    for level in range(DEEP_LEVELS):
        folder = folder / "d"
        folder.mkdir(parents=True, exist_ok=True)
        while next_file < files and level_of[next_file] == level:
            if originals and rng.random() < 0.2:
                data = rng.choice(originals)
            else:
                data = rng.randbytes(rng.randint(1, 4000))
                originals.append(data)
            write(folder / f"f{next_file:04d}", data)
            next_file += 1


def generate_tails(root, files, seed):
    """Runs of 400 files of one size (about 138 KiB, 15 sizes for 6,000
    files) that all share their first 68 KiB and pair up only in their
    tails: many representatives at once, so the buffer budget matters."""
    rng = random.Random(seed)
    common = rng.randbytes(68 << 10)
    per_size = 400
    for i in range(files):
        run, member = divmod(i, per_size)
        tail = random.Random(seed * 1_000_003 + run * per_size + member % (per_size // 2))
        data = common + tail.randbytes((70 << 10) + run)
        write(folder_for(root, i) / f"f{i:07d}", data)


def generate_head(root, files, seed):
    """Files of 4,096 bytes that share their first 4,088 bytes; the last 8
    bytes make pairs: one long run whose heads are all equal."""
    rng = random.Random(seed)
    common = rng.randbytes(4088)
    for i in range(files):
        tail = (i // 2).to_bytes(8, "little")
        write(folder_for(root, i) / f"f{i:07d}", common + tail)


def generate_large(root, files, seed):
    """Large files in threes of one size (16 MiB up, 8 MiB apart): an
    original, its copy, and a file that differs from it in its last byte
    (even sizes) or its middle byte (odd sizes). 57 files hold 5 GiB."""
    rng = random.Random(seed)
    for j in range(files // 3):
        size = (16 + 8 * j) << 20
        data = bytearray(rng.randbytes(size))
        folder = root / f"size{j:02d}"
        write(folder / "a.bin", data)
        write(folder / "b.bin", data)
        data[size - 1 if j % 2 == 0 else size // 2] ^= 0x5A
        write(folder / "c.bin", data)


# ---------------------------------------------------------------- the named shapes T1..T7

AWKWARD = [" lead space", "comma,name", 'quote"name', "-dash", "ünïcødé", "tab\tname",
           "semi;colon", "dollar$name", "brace{x}", "star*name"]


def generate_t1(root, files, seed):
    """T1: log-normal sizes around 4 KiB, a few large files of 1-64 MiB
    (one in a thousand, to stay within a few GB), 20 % copies, hard links,
    hidden and awkward names."""
    rng = random.Random(seed)
    originals = []
    large_every = 1000
    for i in range(files):
        folder = folder_for(root, i, hidden_every=37)
        name = f"f{i:07d}"
        if rng.random() < 0.02:
            name = "." + name
        if rng.random() < 0.01:
            name = rng.choice(AWKWARD) + name
        path = folder / name
        roll = rng.random()
        if roll < 0.01 and originals:
            source, _ = rng.choice(originals)
            path.parent.mkdir(parents=True, exist_ok=True)
            os.link(source, path)
        elif roll < 0.21 and originals:
            source, _ = rng.choice(originals)
            path.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source, path)
        else:
            if i % large_every == large_every - 1:
                size = int(2 ** rng.uniform(20, 26))
            else:
                size = lognormal_size(rng, 4096, 1.2, 1 << 20)
            write(path, rng.randbytes(size))
            originals.append((path, size))


def generate_t2(root, files, seed):
    """T2: files of 100-3,000 bytes, 20 % copies, 1,000 a folder."""
    rng = random.Random(seed)
    recent = []
    for i in range(files):
        top, sub = divmod(i // 1000, 100)
        folder = root / f"t{top:03d}" / f"s{sub:02d}"
        if i % 1000 == 0:
            folder.mkdir(parents=True, exist_ok=True)
        if recent and rng.random() < 0.2:
            data = rng.choice(recent)
        else:
            data = rng.randbytes(rng.randint(100, 3000))
            recent.append(data)
            if len(recent) > 1000:
                recent.pop(rng.randrange(len(recent)))
        with open(folder / f"f{i:07d}", "wb") as out:
            out.write(data)


def random_bytes(rng, size):
    """randbytes in pieces: one call takes at most 256 MiB."""
    piece = 64 << 20
    return b"".join(rng.randbytes(min(piece, size - at)) for at in range(0, size, piece))


def write_random(path, rng, size, change=None):
    """size random bytes, the byte at change (if any) flipped."""
    data = bytearray(random_bytes(rng, size))
    if change is not None:
        data[change] ^= 0x5A
    write(path, data)
    return data


def generate_t3(root, files, seed):
    """T3: 25 large files, 4.4 GB: eight of 100 MiB differing in their last
    byte plus one copy, four of 200 MiB differing mid-file, three pairs of
    150 MiB, three of 500 MiB of which two are equal, three unique of about
    100 MiB."""
    rng = random.Random(seed)
    mib = 1 << 20
    base = bytearray(random_bytes(rng, 100 * mib))
    for k in range(8):
        base[-1] = k
        write(root / "last" / f"l{k}.bin", base)
    write(root / "last" / "l0-copy.bin", base[:-1] + bytes([0]))
    base = bytearray(random_bytes(rng, 200 * mib))
    for k in range(4):
        base[100 * mib] = k
        write(root / "middle" / f"m{k}.bin", base)
    for k in range(3):
        data = random_bytes(rng, 150 * mib + k)
        write(root / "pairs" / f"p{k}a.bin", data)
        write(root / "pairs" / f"p{k}b.bin", data)
    data = random_bytes(rng, 500 * mib)
    write(root / "big" / "b0.bin", data)
    write(root / "big" / "b1.bin", data)
    write_random(root / "big" / "b2.bin", rng, 500 * mib)
    for k in range(3):
        write_random(root / "unique" / f"u{k}.bin", rng, 100 * mib + 1 + k)


def generate_common_prefix(root, files, seed, size):
    """Files of one size sharing all but their last 8 bytes; 5 % of them in
    pairs, the others unique."""
    rng = random.Random(seed)
    common = rng.randbytes(size - 8)
    paired = files // 20
    for i in range(files):
        tail = (i // 2 if i < paired else paired + i).to_bytes(8, "little")
        write(folder_for(root, i) / f"f{i:07d}", common + tail)


def generate_t4b(root, files, seed):
    """T4b: files of 4,096 bytes sharing 4,088, 5 % in pairs."""
    generate_common_prefix(root, files, seed, 4096)


def generate_t4c(root, files, seed):
    """T4c: files of 256 KiB sharing all but their last 8 bytes, 5 % in pairs."""
    generate_common_prefix(root, files, seed, 256 << 10)


def generate_t6(root, files, seed):
    """T6: 30 sparse files of 100 MiB that are all hole, 20 with one byte
    near the end (ten pairs), 8 allocated zero-filled files of 32 MiB and
    zero-filled files of 4 KiB (the rest of files)."""
    size = 100 << 20
    for k in range(30):
        path = root / "holes" / f"h{k:02d}"
        path.parent.mkdir(parents=True, exist_ok=True)
        with open(path, "wb") as out:
            out.truncate(size)
    for k in range(20):
        path = root / "tail" / f"t{k:02d}"
        path.parent.mkdir(parents=True, exist_ok=True)
        with open(path, "wb") as out:
            out.truncate(size)
            out.seek(size - 5000)
            out.write(bytes([1 + k // 2]))
    for k in range(8):
        write(root / "zeros" / f"z{k}", bytes(32 << 20))
    for i in range(max(0, files - 58)):
        write(folder_for(root / "small", i) / f"s{i:05d}", bytes(4096))


def generate_t7(root, files, seed):
    """T7: unique files of exactly 512 KiB."""
    rng = random.Random(seed)
    for i in range(files):
        write(folder_for(root, i) / f"f{i:05d}", rng.randbytes(512 << 10))


GENERATORS = {"mixed": generate_mixed, "small": generate_small, "deep": generate_deep,
              "tails": generate_tails, "head": generate_head, "large": generate_large,
              "T1": generate_t1, "T2": generate_t2, "T3": generate_t3, "T4b": generate_t4b,
              "T4c": generate_t4c, "T5": generate_deep, "T6": generate_t6, "T7": generate_t7}
SHAPE_FILES = {"T1": 100_000, "T2": 1_000_000, "T3": 25, "T4b": 20_000, "T4c": 2_000,
               "T5": 300, "T6": 5_058, "T7": 5_000}



def tree_path(args, kind):
    return args.dir / f"{kind}-{args.files}-seed{args.seed}"


def ensure_tree(args, kind):
    root = tree_path(args, kind)
    done = root.with_name(root.name + ".complete")
    if done.exists():
        return root
    if root.exists():
        shutil.rmtree(root)
    print(f"Generating {kind} tree of {args.files} files in {root} ...", file=sys.stderr)
    GENERATORS[kind](root, args.files, args.seed)
    done.touch()  # beside the tree, so that no search meets it
    return root


# ---------------------------------------------------------------- tools

def ensure_peers():
    missing = [tool for tool in PEERS if shutil.which(tool) is None]
    if not Path("/usr/bin/time").exists():
        missing.append("time")
    if not missing:
        return
    print("Installing " + " ".join(missing), file=sys.stderr)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "update", "-q"], check=True)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "--no-install-recommends"] + missing,
                   check=True, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def build_bench(target, with_qt=False):
    build = REPO / ("build-bench" if with_qt else "build-bench-scan")
    options = ["-DTESSARY_BENCH=ON"] if with_qt else ["-DTESSARY_WITH_QT=OFF"]
    subprocess.run(["cmake", "-S", REPO, "-B", build, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"] + options, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j8", "--target", target], check=True,
                   stdout=subprocess.DEVNULL)
    return build


def build_scanner(args):
    if args.scanner:
        return Path(args.scanner)
    return build_bench("tessary-scan") / "scan" / "tessary-scan"


def scanner_command(scanner, root, threads, args):
    command = [str(scanner), "--search", "dup", "--hidden", "--threads", str(threads)]
    if args.rotational_readers:
        command += ["--rotational-readers", str(args.rotational_readers)]
    return command + [str(root)]


def commands(scanner, root, rmlint_out, args):
    """The same question for every tool: groups of two or more non-empty
    regular files with equal content, hidden files included, no links.
    tessary-scan runs once for every thread count asked for."""
    tools = {f"tessary-scan --threads {t}": scanner_command(scanner, root, t, args)
             for t in args.threads}
    tools.update({
        "fdupes": ["fdupes", "-q", "-r", "-n", str(root)],
        "jdupes": ["jdupes", "-q", "-r", str(root)],  # zero-length files are left out by default
        "rmlint": ["rmlint", "-T", "df", "--hidden", "-o", f"fdupes:{rmlint_out}", str(root)],
    })
    return tools


DROP_CACHES = "sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'"



def peak_memory_kb(command):
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M"] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])


# ---------------------------------------------------------------- group checks

def fdupes_groups(text):
    groups, group = set(), set()
    for line in text.splitlines():
        if line:
            group.add(line)
        elif group:
            groups.add(frozenset(group))
            group = set()
    if group:
        groups.add(frozenset(group))
    return groups


def split_csv(line):
    fields, field, quoted, i = [], "", False, 0
    while i < len(line):
        c = line[i]
        if quoted and c == '"' and line[i + 1:i + 2] == '"':
            field += '"'
            i += 1
        elif c == '"':
            quoted = not quoted
        elif c == "," and not quoted:
            fields.append(field)
            field = ""
        else:
            field += c
        i += 1
    return fields + [field]


def scanner_groups(text):
    """The groups of the Duplicates section of tessary-scan's output."""
    by_number, inside, header = {}, False, False
    for line in text.split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            inside, header = line.startswith("[Duplicates("), True
            continue
        if not inside:
            continue
        if header:
            header = False
            continue
        if not line:
            inside = False
            continue
        name, folder, number = split_csv(line)[:3]
        by_number.setdefault(number, set()).add(folder + name)
    return {frozenset(paths) for paths in by_number.values()}


def output_of(command):
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
    return run.stdout.decode("utf-8", "surrogateescape")


def check_groups(tools, rmlint_out):
    """Every thread count gives the same bytes as one thread; the peers'
    groups are those of tessary-scan."""
    scans = [name for name in tools if name.startswith("tessary-scan")]
    first = subprocess.run(tools[scans[0]], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           check=True).stdout
    verdict = {}
    for name in scans:
        output = subprocess.run(tools[name], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                check=True).stdout
        verdict[name] = "the same bytes" if output == first else "OUTPUT DIFFERS"
    ours = scanner_groups(first.decode("utf-8", "surrogateescape"))
    verdict[scans[0]] = f"{len(ours)} groups"
    for peer in ("fdupes", "jdupes"):
        theirs = fdupes_groups(output_of(tools[peer]))
        verdict[peer] = "same groups" if theirs == ours else \
            f"DIFFERENT ({len(theirs)} groups, {len(theirs - ours)} not ours, {len(ours - theirs)} only ours)"
    subprocess.run(tools["rmlint"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    theirs = fdupes_groups(Path(rmlint_out).read_text("utf-8", "surrogateescape"))
    verdict["rmlint"] = "same groups" if theirs == ours else \
        f"DIFFERENT ({len(theirs)} groups)"
    return verdict


# ---------------------------------------------------------------- modes

def tree_stats(root):
    """Files and bytes of the tree; find, not os.walk, which recurses once
    per level and fails on the deep chain."""
    sizes = subprocess.run(["find", str(root), "-type", "f", "-printf", "%s\n"],
                           stdout=subprocess.PIPE, check=True).stdout.split()
    return len(sizes), sum(int(size) for size in sizes)


def run_compare(args):
    ensure_peers()
    scanner = build_scanner(args)
    root = ensure_tree(args, args.kind)
    files, total = tree_stats(root)
    print(f"Tree: {root}: {files} files, {total / 2**20:.0f} MiB", file=sys.stderr)
    with tempfile.TemporaryDirectory() as work:
        rmlint_out = os.path.join(work, "rmlint.fdupes")
        tools = commands(scanner, root, rmlint_out, args)
        verdict = check_groups(tools, rmlint_out)
        export = os.path.join(work, "hyperfine.json")
        cache = ["--prepare", DROP_CACHES] if args.cold else ["--warmup", "1"]
        subprocess.run(["hyperfine", "-N", "--style", "basic", "--runs", str(args.runs),
                        "--export-json", export] + cache
                       + [" ".join(command) for command in tools.values()], check=True)
        timings = json.load(open(export))["results"]
        memory = {name: peak_memory_kb(command) / 1024 for name, command in tools.items()}
    jdupes = next(t["mean"] for name, t in zip(tools, timings) if name == "jdupes")
    print()
    print(f"{files} files, {total / 2**20:.0f} MiB, {'cold' if args.cold else 'warm'} cache, "
          f"{args.runs} runs each, {os.cpu_count()} CPUs"
          + (f", --rotational-readers {args.rotational_readers}" if args.rotational_readers
             else ""))
    print()
    print("| tool | wall time (s) | × jdupes | peak memory (MiB) | check |")
    print("|---|---|---|---|---|")
    for name, timing in zip(tools, timings):
        print(f"| {name} | {timing['mean']:.2f} ± {timing['stddev']:.2f} | "
              f"{timing['mean'] / jdupes:.2f} | {memory[name]:.1f} | {verdict[name]} |")


def run_memory(args):
    ensure_peers()
    scanner = build_scanner(args)
    root = ensure_tree(args, "small")
    files, _ = tree_stats(root)
    path_bytes = 0
    for folder, _, names in os.walk(root):
        path_bytes += sum(len(os.fsencode(os.path.join(folder, n))) for n in names)
    print(f"{files} files, average path {path_bytes / files:.0f} bytes")
    print()
    print("| tool | peak memory (MiB) | bytes per file, less an empty search |")
    print("|---|---|---|")
    for threads in args.threads:
        with tempfile.TemporaryDirectory() as empty:
            baseline = peak_memory_kb(scanner_command(scanner, empty, threads, args)) * 1024
        peak = peak_memory_kb(scanner_command(scanner, root, threads, args)) * 1024
        print(f"| tessary-scan --threads {threads} | {peak / 2**20:.1f} | "
              f"{(peak - baseline) / files:.0f} |")
    for name, command in (("jdupes", ["jdupes", "-q", "-r", str(root)]),
                          ("fdupes", ["fdupes", "-q", "-r", "-n", str(root)])):
        if name in args.peers:
            print(f"| {name} | {peak_memory_kb(command) / 1024:.1f} | |")



# ---------------------------------------------------------------- the shapes mode

def shape_tools(args, root, rmlint_out):
    """The tools of the shapes mode: tessary-scan at its default thread
    count and with one thread (and the same of --baseline, a scanner to
    compare with), then the peers."""
    tools = {}
    for label, scanner in (("tessary", build_scanner(args)),
                           ("baseline", Path(args.baseline) if args.baseline else None)):
        if scanner is None:
            continue
        default = [str(scanner), "--search", "dup", "--hidden", str(root)]
        tools[f"{label} default"] = default
        tools[f"{label} --threads 1"] = default[:-1] + ["--threads", "1", str(root)]
    tools.update({
        "jdupes": ["jdupes", "-q", "-r", str(root)],
        "fdupes": ["fdupes", "-q", "-r", "-n", str(root)],
        "rmlint": ["rmlint", "-T", "df", "--hidden", "-o", f"fdupes:{rmlint_out}", str(root)],
    })
    return {name: command for name, command in tools.items()
            if not any(name.startswith(skip) for skip in args.skip)}


def check_shape(tools):
    """Every tessary-scan command gives the bytes of the first, in the
    default format and in --format csv; the peers' groups are its groups."""
    scans = [name for name in tools if " " in name]
    outputs = {}
    for name in scans:
        command = tools[name]
        plain = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               check=True).stdout
        csv = subprocess.run(command[:-1] + ["--format", "csv", command[-1]],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        outputs[name] = (plain, csv)
    first = outputs[scans[0]]
    verdict = {name: "same bytes" if outputs[name] == first else "OUTPUT DIFFERS"
               for name in scans}
    ours = scanner_groups(first[0].decode("utf-8", "surrogateescape"))
    verdict[scans[0]] = f"{len(ours)} groups"
    for peer in ("jdupes", "fdupes", "rmlint"):
        if peer not in tools:
            continue
        text = output_of(tools[peer])
        if peer == "rmlint":
            text = Path(tools[peer][-2].split(":", 1)[1]).read_text("utf-8", "surrogateescape")
        theirs = fdupes_groups(text)
        verdict[peer] = "same groups" if theirs == ours else \
            f"DIFFERENT ({len(theirs)} groups, {len(theirs - ours)} not ours, {len(ours - theirs)} only ours)"
    return verdict


def measured_run(command):
    """Wall, user and system seconds, peak resident MiB and major faults of
    one run of command. The wall time is taken here, to the millisecond
    (GNU time's is in hundredths, too coarse for the small shapes)."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%U %S %M %F"] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        wall = time.perf_counter() - start
        user, system, peak, faults = report.read().split()[-4:]
    return wall, float(user) + float(system), int(peak) / 1024, int(faults)


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def run_shape(args, kind, cold):
    args.files = SHAPE_FILES[kind]
    root = ensure_tree(args, kind)
    files, total = tree_stats(root)
    with tempfile.TemporaryDirectory() as work:
        tools = shape_tools(args, root, os.path.join(work, "rmlint.fdupes"))
        verdict = check_shape(tools) if not args.no_check else {}
        runs = {name: [] for name in tools}
        for _ in range(args.runs):  # interleaved, so that a noisy moment hits every tool
            for name, command in tools.items():
                if cold:
                    subprocess.run(["sh", "-c", "sync; echo 3 > /proc/sys/vm/drop_caches"],
                                   check=True)
                elif not runs[name]:
                    measured_run(command)  # warms the cache
                runs[name].append(measured_run(command))
    jdupes = median([r[0] for r in runs["jdupes"]]) if "jdupes" in runs else None
    print()
    print(f"{kind}: {files} files, {total / 2**20:.0f} MiB, {'cold' if cold else 'warm'}, "
          f"{args.runs} runs each, {os.cpu_count()} CPUs")
    print()
    print("| tool | median wall (s) | min wall (s) | × jdupes | CPU user+sys (s) "
          "| peak memory (MiB) | major faults | check |")
    print("|---|---|---|---|---|---|---|---|")
    for name, measured in runs.items():
        wall = median([r[0] for r in measured])
        ratio = f"{wall / jdupes:.2f}" if jdupes else "-"
        print(f"| {name} | {wall:.3f} | {min(r[0] for r in measured):.3f} | {ratio} | "
              f"{median([r[1] for r in measured]):.2f} | {max(r[2] for r in measured):.1f} | "
              f"{median([r[3] for r in measured]):.0f} | {verdict.get(name, '')} |")
    sys.stdout.flush()


def run_shapes(args):
    ensure_peers()
    for kind in args.shapes:
        for cold in ((False, True) if args.cache == "both" else (args.cache == "cold",)):
            run_shape(args, kind, cold)


def run_window(args):
    build = build_bench("window_rows_bench", with_qt=True)
    run = subprocess.run([str(build / "bench" / "window_rows_bench"), "rows", str(args.rows)],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    print(run.stdout.decode().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["compare", "memory", "window", "gen", "shapes", "store"])
    parser.add_argument("--files", type=int, default=None,
                        help="files in the tree (100000 for compare, 1000000 for memory, 300 deep, "
                             "6000 tails, 20000 head, 57 large)")
    parser.add_argument("--dir", type=Path, default=DEFAULT_DIR, help="where trees are kept")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--runs", type=int, default=None,
                        help="timed runs per tool (5, or 3 in the shapes mode)")
    parser.add_argument("--kind", choices=list(GENERATORS), default=None,
                        help="the tree of compare and gen (default mixed)")
    parser.add_argument("--scanner", help="a tessary-scan binary (default: build one)")
    parser.add_argument("--threads", default=None,
                        help="thread counts of tessary-scan, comma-separated "
                             "(default 1,2,4,8,16 for compare, 1,16 for memory)")
    parser.add_argument("--cold", action="store_true",
                        help="drop the page cache before every timed run (root)")
    parser.add_argument("--rotational-readers", type=int, default=0,
                        help="passed to tessary-scan (default: its own, 1)")
    parser.add_argument("--peers", default="jdupes",
                        help="peers whose peak memory the memory mode measures too")
    parser.add_argument("--shapes", default="T1,T2,T3,T4b,T4c,T5,T6,T7",
                        help="the shapes of the shapes mode, comma-separated")
    parser.add_argument("--cache", choices=["warm", "cold", "both"], default="both",
                        help="the caches of the shapes mode (cold drops it before every run)")
    parser.add_argument("--baseline", help="a second tessary-scan the shapes mode also times")
    parser.add_argument("--skip", default="",
                        help="tools the shapes mode leaves out, comma-separated name beginnings")
    parser.add_argument("--no-check", action="store_true",
                        help="the shapes mode times without checking the groups first")
    parser.add_argument("--rows", type=int, default=1_000_000, help="rows of the window mode")
    parser.add_argument("--work", default="/tmp/tessary-store-bench",
                        help="where the store mode mounts its copies of the trees")
    args = parser.parse_args()
    if args.threads is None:
        args.threads = "1,16" if args.mode == "memory" else "1,2,4,8,16"
    args.threads = [int(t) for t in args.threads.split(",")]
    args.peers = args.peers.split(",")
    args.shapes = args.shapes.split(",")
    args.runs_given = args.runs is not None
    if args.runs is None:
        args.runs = 5
    args.skip = [name for name in args.skip.split(",") if name]
    if args.kind is None:
        args.kind = "small" if args.mode == "memory" else "mixed"
    if args.files is None:
        args.files = {"small": 1_000_000, "deep": 300, "tails": 6_000, "head": 20_000,
                      "large": 57, **SHAPE_FILES}.get(args.kind, 100_000)
    if args.mode == "compare":
        run_compare(args)
    elif args.mode == "memory":
        run_memory(args)
    elif args.mode == "shapes":
        args.runs = args.runs if args.runs_given else 3
        run_shapes(args)
    elif args.mode == "window":
        run_window(args)
    elif args.mode == "store":
        import store_bench  # beside this script
        args.runs = args.runs if args.runs_given else 3
        store_bench.run_store(args, build_scanner(args), ensure_tree, tree_stats, SHAPE_FILES)
    else:
        print(ensure_tree(args, args.kind))


if __name__ == "__main__":
    main()
