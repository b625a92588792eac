#!/usr/bin/env python3
"""Mutation check: put small faults into the game's rules one at a time and see whether the fast
part of the suite (the gtest binaries, with a filter) notices.

  scripts/mutate.py                       every mutation in scripts/mutations.txt, 2 workers
  scripts/mutate.py -w 4 -j 3             4 workers, 3 build jobs each
  scripts/mutate.py --only game/agent     only mutations of files under game/agent
  scripts/mutate.py --pick 3,7-9          only these entries (1-based, as --list numbers them)
  scripts/mutate.py --list                check the list and print it; builds nothing
  scripts/mutate.py --tree /work/main     mutate another checkout with this list (a before/after)

Each worker copies the tree (as it stands, uncommitted changes included) to its own directory under
--work (default /tmp/ryvane-mutate-$USER), configures a build there once and then, per mutation:
replaces the text in the file, rebuilds incrementally, runs the test binaries with the entry's filter,
and puts the file back. Builds go through ccache (CCACHE_DIR, default /work/ccache), so copies share
objects. A mutation is
  killed        a test failed, crashed or ran past --timeout
  survived      every test passed
  not applicable  its text is no longer in the file exactly once (the code moved on: update the entry)
  no build      the mutated tree does not compile (counts neither way)
The score is killed / (killed + survived) over the entries not marked equivalent. Equivalent
entries are run too; one that gets killed is reported, since its mark is then wrong.
Exit status: 0 when the score reaches --min-score (default 0), 1 otherwise, 2 on a bad list.

List format (scripts/mutations.txt): entries separated by blank lines, one "key: value" per line.
  file: game/agent/BlackBoard.cpp          path from the repository root
  from: if (value > max)                   text as it stands in the file (must occur exactly once)
  to: if (value >= max)                    its replacement
  rule: a value above Max lands on Max     what the fault breaks, as a player would see it
  tests: game_tests:BlackBoardTest.*       optional; binary:gtest-filter, several separated by spaces;
                                           default: game_tests:* for game/, and engine_tests:* plus
                                           game_tests:* for engine/
  equivalent: reason                       optional; the mutation cannot change behaviour
In from/to, \\n stands for a line break (for a fault that spans lines) and \\\\ for a backslash.
Lines starting with # are comments.
"""

import argparse
import concurrent.futures
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KNOWN_BINARIES = ("engine_tests", "game_tests")
KEYS = ("file", "from", "to", "rule", "tests", "equivalent")


class Entry:
    def __init__(self, number, line, fields):
        self.number = number
        self.line = line
        self.file = fields.get("file", "")
        self.src = unescape(fields.get("from", ""))
        self.dst = unescape(fields.get("to", ""))
        self.rule = fields.get("rule", "")
        self.equivalent = fields.get("equivalent")
        self.tests = parse_tests(fields.get("tests"), self.file)

    def label(self):
        return "#%d %s" % (self.number, self.file)


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in "n\\":
            out.append("\n" if text[i + 1] == "n" else "\\")
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def parse_tests(value, path):
    if not value:
        if path.startswith("engine/"):
            return [("engine_tests", "*"), ("game_tests", "*")]
        return [("game_tests", "*")]
    result = []
    for item in value.split():
        binary, _, gfilter = item.partition(":")
        result.append((binary, gfilter or "*"))
    return result


def read_list(path):
    """Returns (entries, errors)."""
    entries, errors = [], []
    fields, start = {}, 0
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    lines.append("")
    for n, raw in enumerate(lines, 1):
        line = raw.rstrip()
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                entries.append(Entry(len(entries) + 1, start, fields))
                fields = {}
            continue
        key, sep, value = line.partition(":")
        key = key.strip()
        if not sep or key not in KEYS:
            errors.append("%s:%d: expected one of %s followed by ':'" % (path, n, ", ".join(KEYS)))
            continue
        if key in fields:
            errors.append("%s:%d: '%s' given twice in one entry" % (path, n, key))
        if not fields:
            start = n
        # One space after the colon belongs to the format; the rest is the text itself.
        fields[key] = value[1:] if value.startswith(" ") else value
    for e in entries:
        where = "%s:%d" % (path, e.line)
        for key, value in (("file", e.file), ("from", e.src), ("rule", e.rule)):
            if not value:
                errors.append("%s: entry #%d has no '%s'" % (where, e.number, key))
        if e.src == e.dst:
            errors.append("%s: entry #%d changes nothing" % (where, e.number))
        for binary, _ in e.tests:
            if binary not in KNOWN_BINARIES:
                errors.append("%s: entry #%d names unknown test binary '%s'" % (where, e.number, binary))
    return entries, errors


def applicability(root, entry):
    """None when the entry applies to the tree at root, else the reason it does not."""
    path = os.path.join(root, entry.file)
    if not os.path.isfile(path):
        return "file is gone"
    with open(path, encoding="utf-8") as f:
        count = f.read().count(entry.src)
    if count != 1:
        return "text found %d times" % count
    return None


def copy_tree(tree, dest):
    """Copies the working tree (tracked and new files, as they stand) without builds or git data."""
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=tree, check=True,
                            capture_output=True).stdout.decode().split("\0")
    wanted = set(p for p in listed if p)
    # Drop files of the copy that are no longer in the tree, then refresh the changed ones.
    if os.path.isdir(dest):
        for dirpath, _, files in os.walk(dest):
            for name in files:
                rel = os.path.relpath(os.path.join(dirpath, name), dest)
                if rel not in wanted:
                    os.remove(os.path.join(dirpath, name))
    for rel in wanted:
        src = os.path.join(tree, rel)
        dst = os.path.join(dest, rel)
        if not os.path.isfile(src) or os.path.islink(src):
            continue
        with open(src, "rb") as f:
            data = f.read()
        if os.path.isfile(dst):
            with open(dst, "rb") as f:
                if f.read() == data:
                    continue  # unchanged: keep its time so the build stays incremental
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "wb") as f:
            f.write(data)
        shutil.copymode(src, dst)


class Worker:
    def __init__(self, index, args, log):
        self.dir = os.path.join(args.work, "w%d" % index)
        self.src = os.path.join(self.dir, "src")
        self.build = os.path.join(self.dir, "build")
        self.args = args
        self.log = log
        self.env = dict(os.environ)
        self.env.setdefault("CCACHE_DIR", "/work/ccache")
        self.env["CCACHE_BASEDIR"] = args.work  # copies share objects: paths are relative below it
        self.env["CCACHE_NOHASHDIR"] = "1"
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.env.setdefault("SDL_VIDEODRIVER", "dummy")
        self.env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1"
        self.env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"

    def run(self, cmd, timeout=None, cwd=None):
        try:
            p = subprocess.run(cmd, cwd=cwd or self.build, env=self.env, timeout=timeout,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            return p.returncode, p.stdout.decode(errors="replace")
        except subprocess.TimeoutExpired as e:
            out = e.stdout.decode(errors="replace") if e.stdout else ""
            return None, out

    def prepare(self):
        os.makedirs(self.dir, exist_ok=True)
        copy_tree(self.args.tree, self.src)
        cmd = ["cmake", "-S", self.src, "-B", self.build, "-DCMAKE_BUILD_TYPE=Debug",
               "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g0", "-DRYVANE_TESTS=ON", "-DRYVANE_BENCH=OFF",
               "-DRYVANE_WERROR=OFF", "-DRYVANE_SANITIZE=%s" % ("ON" if self.args.sanitize else "OFF")]
        if shutil.which("ccache"):
            cmd += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
        code, out = self.run(cmd, cwd=self.src)
        if code != 0:
            raise RuntimeError("configure failed in %s:\n%s" % (self.build, out[-3000:]))
        code, out = self.build_targets(KNOWN_BINARIES)
        if code != 0:
            raise RuntimeError("the unmutated tree does not build in %s:\n%s" % (self.build, out[-3000:]))

    def build_targets(self, targets):
        cmd = ["cmake", "--build", self.build, "-j%d" % self.args.jobs]
        for t in sorted(set(targets)):
            cmd += ["--target", t]
        return self.run(cmd)

    def run_tests(self, tests):
        """Returns (passed, detail)."""
        for binary, gfilter in tests:
            exe = os.path.join(self.build, binary)
            code, out = self.run([exe, "--gtest_filter=" + gfilter, "--gtest_brief=1"], timeout=self.args.timeout)
            if code is None:
                return False, "%s timed out after %d s" % (binary, self.args.timeout)
            if code != 0:
                failed = [l.split("]", 1)[1].strip() for l in out.splitlines() if l.startswith("[  FAILED  ]")]
                failed = [f for f in failed if f and not f[0].isdigit()]
                if failed:
                    return False, "%s: %s" % (binary, ", ".join(sorted(set(failed))[:3]))
                return False, "%s exited with %d" % (binary, code)
            if "0 tests" in out and "[  PASSED  ] 0 tests" in out:
                return True, "%s: filter '%s' matches no test" % (binary, gfilter)
        return True, ""

    def mutate(self, entry):
        reason = applicability(self.src, entry)
        if reason:
            return "not applicable", reason
        path = os.path.join(self.src, entry.file)
        with open(path, encoding="utf-8") as f:
            original = f.read()
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(entry.src, entry.dst, 1))
            code, out = self.build_targets(b for b, _ in entry.tests)
            if code != 0:
                errors = [l for l in out.splitlines() if "error" in l]
                return "no build", (errors[0].strip() if errors else "build failed")[:200]
            passed, detail = self.run_tests(entry.tests)
            return ("survived" if passed else "killed"), detail
        finally:
            # Written back with a new time, so the next build replaces the mutated object (from
            # ccache, usually).
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)


def parse_pick(text, count):
    chosen = set()
    for part in text.split(","):
        a, _, b = part.partition("-")
        lo = int(a)
        hi = int(b) if b else lo
        chosen.update(range(lo, min(hi, count) + 1))
    return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list-file", default=os.path.join(ROOT, "scripts", "mutations.txt"))
    parser.add_argument("-w", "--workers", type=int, default=2, help="private copies run at once (default 2)")
    parser.add_argument("-j", "--jobs", type=int, default=2, help="build jobs per worker (default 2)")
    parser.add_argument("--tree", default=ROOT, help="tree to mutate (default: this one; e.g. an older checkout)")
    parser.add_argument("--work", default="/tmp/ryvane-mutate-%s" % os.environ.get("USER", "user"))
    parser.add_argument("--timeout", type=int, default=300, help="seconds per test binary run")
    parser.add_argument("--only", action="append", default=[], help="path prefix of the files to mutate")
    parser.add_argument("--pick", help="entry numbers, e.g. 1,4-9")
    parser.add_argument("--sanitize", action="store_true", help="build with ASan/UBSan (slower, kills more)")
    parser.add_argument("--report", help="also write the report to this file")
    parser.add_argument("--min-score", type=float, default=0.0, help="percent; lower makes the exit status 1")
    parser.add_argument("--list", action="store_true", help="check the list against the tree and print it")
    args = parser.parse_args()

    entries, errors = read_list(args.list_file)
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 2
    total = len(entries)
    if args.pick:
        chosen = parse_pick(args.pick, total)
        entries = [e for e in entries if e.number in chosen]
    if args.only:
        entries = [e for e in entries if any(e.file.startswith(p) for p in args.only)]
    if args.list:
        for e in entries:
            reason = applicability(args.tree, e)
            mark = " [equivalent: %s]" % e.equivalent if e.equivalent else ""
            print("#%-3d %-40s %s%s%s" % (e.number, e.file, e.rule, mark, "  ** " + reason if reason else ""))
        print("%d of %d entries, %d marked equivalent" % (len(entries), total, sum(1 for e in entries if e.equivalent)))
        return 0
    if not entries:
        print("no entries selected", file=sys.stderr)
        return 2

    lock = threading.Lock()

    def log(text):
        with lock:
            print(text, flush=True)

    started = time.time()
    workers = [Worker(i, args, log) for i in range(max(1, min(args.workers, len(entries))))]
    log("preparing %d private build(s) under %s ..." % (len(workers), args.work))
    # The first copy builds alone; the others then find its objects in ccache.
    workers[0].prepare()
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        for f in [pool.submit(w.prepare) for w in workers[1:]]:
            f.result()

    # The unmutated tree must pass every filter the run uses, or a "kill" would mean nothing.
    log("baseline ...")
    baseline = {}
    for binary, gfilter in sorted(set(t for e in entries for t in e.tests)):
        passed, detail = workers[0].run_tests([(binary, gfilter)])
        baseline[(binary, gfilter)] = passed
        if not passed:
            log("  the unmutated tree fails %s:%s (%s): its entries are skipped" % (binary, gfilter, detail))

    todo = queue.Queue()
    for e in entries:
        todo.put(e)
    results = {}

    def drain(worker):
        while True:
            try:
                e = todo.get_nowait()
            except queue.Empty:
                return
            if not all(baseline[t] for t in e.tests):
                outcome = ("not applicable", "its tests fail without the mutation")
            else:
                outcome = worker.mutate(e)
            results[e.number] = outcome
            mark = " (equivalent)" if e.equivalent else ""
            log("%-14s %s%s: %s%s" % (outcome[0], e.label(), mark, e.rule, "  [" + outcome[1] + "]" if outcome[1] else ""))

    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        for f in [pool.submit(drain, w) for w in workers]:
            f.result()

    counted = [e for e in entries if not e.equivalent]
    killed = [e for e in counted if results[e.number][0] == "killed"]
    survived = [e for e in counted if results[e.number][0] == "survived"]
    gone = [e for e in entries if results[e.number][0] == "not applicable"]
    nobuild = [e for e in entries if results[e.number][0] == "no build"]
    wrong_equiv = [e for e in entries if e.equivalent and results[e.number][0] == "killed"]
    scored = len(killed) + len(survived)
    score = 100.0 * len(killed) / scored if scored else 0.0

    lines = ["Mutation report: %d entries run in %.0f s" % (len(entries), time.time() - started), ""]
    for e in entries:
        outcome, detail = results[e.number]
        mark = " (equivalent: %s)" % e.equivalent if e.equivalent else ""
        lines.append("- %s %s: %s%s%s" % (outcome, e.label(), e.rule, mark, " [" + detail + "]" if detail else ""))
    lines += ["", "killed %d, survived %d, not applicable %d, no build %d, equivalent %d"
              % (len(killed), len(survived), len(gone), len(nobuild), len(entries) - len(counted)),
              "score: %.1f %% (%d of %d non-equivalent mutations killed)" % (score, len(killed), scored)]
    if survived:
        lines.append("survivors: " + ", ".join("#%d" % e.number for e in survived))
    if wrong_equiv:
        lines.append("marked equivalent but killed (fix the mark): "
                     + ", ".join("#%d" % e.number for e in wrong_equiv))
    report = "\n".join(lines)
    print("\n" + report)
    if args.report:
        with open(args.report, "w", encoding="utf-8") as f:
            f.write(report + "\n")
    return 0 if score >= args.min_score else 1


if __name__ == "__main__":
    sys.exit(main())
