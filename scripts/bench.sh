#!/usr/bin/env bash
# The one benchmark report: runs every benchmark of the release tree (JSON
# into build/release/bench/), then prints the table of figures against their
# references, measured side by side in this run, and writes it to
# docs/performance.md (what is below its "by hand" marker is kept). Ratios
# are what the table judges: machines differ.
#   scripts/bench.sh                        build the release tree, run, report
#   BENCH_NOTE="quiet machine" scripts/bench.sh    a line on how the machine was
#   BENCH_SKIP_RUN=1 scripts/bench.sh       report from the last run's JSON
#   COWBELL_SOAK_DAY_SECONDS=86400 scripts/bench.sh   the soak's full game days
# The window figures need a display; without one the script runs itself under
# xvfb-run (software GL), which the report's machine line names.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${BENCH_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  exec env BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

bin=build/release/bin
out=build/release/bench
if [ -z "${BENCH_SKIP_RUN:-}" ]; then
  echo "building the release tree" >&2
  cmake --preset release >/dev/null
  cmake --build --preset release -j3 >/dev/null
  mkdir -p "$out"
  rm -f "$out"/*.json
  # The soak's game day, shortened: ten of them at full length take hours.
  export COWBELL_SOAK_DAY_SECONDS=${COWBELL_SOAK_DAY_SECONDS:-3600}
  loadavg_before=$(cut -d' ' -f1-3 /proc/loadavg)
  for program in "$bin"/bench_*; do
    name=$(basename "$program")
    echo "running $name" >&2
    "$program" --benchmark_format=console --benchmark_out_format=json \
      --benchmark_out="$out/$name.json" >"$out/$name.log" 2>&1 \
      || echo "$name: exited with $? (see $out/$name.log)" >&2
  done
  loadavg_after=$(cut -d' ' -f1-3 /proc/loadavg)
  printf '%s\n%s\n' "$loadavg_before" "$loadavg_after" >"$out/loadavg.txt"
  git rev-parse --short HEAD >"$out/commit.txt"
fi

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
cores="$(nproc) of $(nproc --all) cores"
gl=$("$bin/probe_window" --frames 1 --info 2>/dev/null || echo "no GL")
xvfb=${BENCH_UNDER_XVFB:+ under Xvfb}

python3 - "$out" "$cpu" "$cores" "$gl$xvfb" "${BENCH_NOTE:-}" "$(cat "$out/commit.txt" 2>/dev/null || git rev-parse --short HEAD)" <<'PY'
import json, os, sys, datetime

out, cpu, cores, gl, note, commit = sys.argv[1:7]
runs = {}  # "program/BM_Name/args" -> benchmark record
for f in sorted(os.listdir(out)):
    if not f.endswith(".json"):
        continue
    try:
        data = json.load(open(os.path.join(out, f)))
    except (ValueError, OSError):
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") == "iteration":
            runs[f[:-5] + "/" + b["name"]] = b

SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def find(key):
    b = runs.get(key)
    if b is None or b.get("error_occurred") or b.get("skipped"):
        return None
    return b

def time_of(key, field="real_time"):
    b = find(key)
    return None if b is None else b[field] * SCALE[b.get("time_unit", "ns")]

def counter(key, name):
    b = find(key)
    return None if b is None or name not in b else float(b[name])

def why_missing(*keys):
    for k in keys:
        b = runs.get(k)
        if b is None:
            return "not run (" + k + ")"
        if b.get("error_occurred") or b.get("skipped"):
            return b.get("error_message", "skipped")
    return ""

def fmt_time(s):
    if s is None:
        return "—"
    for unit, f in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if s >= f:
            return f"{s / f:.3g} {unit}"
    return f"{s / 1e-9:.3g} ns"

def fmt(v, unit=""):
    return "—" if v is None else f"{v:,.4g}{unit}".replace(",", " ")

rows = []  # figure, measured, reference, reference measured, ratio, aim, verdict
def row(figure, value, reference, ref_value, ratio, aim, met, missing=""):
    verdict = "—" if met is None else ("met" if met else "**not met**")
    if missing and met is None:
        verdict = "n/a: " + missing
    rows.append((figure, value, reference, ref_value, ratio, aim, verdict))

# The simulator: game seconds per wall second, greedy bot, 60 fps, as it runs by default.
sim = counter("bench_sim/BM_SimGreedy/60/real_time", "game_s_per_s")
row("`cowbell-sim --hours 8`, game s per wall s (greedy, 60 fps, frames between due moments as one)", fmt(sim), "—", "—", "—",
    "≥ 100 000", None if sim is None else sim >= 1e5, why_missing("bench_sim/BM_SimGreedy/60/real_time"))

acnum, tochars = time_of("bench_data/BM_ACNum", "cpu_time"), time_of("bench_data/BM_ToChars", "cpu_time")
r = None if None in (acnum, tochars) else acnum / tochars
row("`ACNum`", fmt_time(acnum), "`std::to_chars`, same doubles", fmt_time(tochars),
    fmt(r, "×"), "≤ 2×", None if r is None else r <= 2, why_missing("bench_data/BM_ACNum", "bench_data/BM_ToChars"))

frame = time_of("bench_world/BM_MainStateFrame/1", "cpu_time")
empty = time_of("bench_core/BM_EmptyHeadlessFrame", "cpu_time")
# Allocations from the frame-by-frame count, whose warm-up holds the first
# showings (the bonus's first flight, the tip buttons).
FA = "bench_upgrade/BM_FrameAllocations/iterations:20000"
allocs = counter(FA, "allocs/steady")
pay = counter(FA, "allocs/payment")
pay_max = counter(FA, "max/payment")
logic = None if None in (frame, empty) else frame - empty
rows_alloc = "—" if None in (allocs, pay, pay_max) else (
    f"{allocs:.3g} allocs between payments, {pay:.3g} per payment (at most {pay_max:.0f})")
row("main-state frame, world alive (every task owned), HUD open, headless", fmt_time(frame),
    "empty engine frame", fmt_time(empty),
    ("logic " + fmt_time(logic)) + "; " + rows_alloc, "logic ≤ 17 µs, 0 allocations",
    None if logic is None or allocs is None else (logic <= 17e-6 and allocs == 0),
    why_missing("bench_world/BM_MainStateFrame/1", "bench_core/BM_EmptyHeadlessFrame", FA))

boot, sqlite = time_of("bench_boot/BM_HeadlessBoot/manual_time"), time_of("bench_boot/BM_OpenSqliteProcess/manual_time")
logged = counter("bench_boot/BM_HeadlessBoot/manual_time", "logged_main_ms")
r = None if None in (boot, sqlite) else boot / sqlite
# Judged on spawn to exit (the game's includes its shutdown); its own log's
# time to the main state is shown beside it.
logged_ratio = "" if None in (logged, sqlite) else f" (its log's {logged:.1f} ms to main: {logged / 1e3 / sqlite:.3g}×)"
row("headless boot to main (process spawn to exit)",
    fmt_time(boot), "a process opening SQLite alone", fmt_time(sqlite), fmt(r, "×") + logged_ratio, "≤ 20×",
    None if r is None else r <= 20, why_missing("bench_boot/BM_HeadlessBoot/manual_time", "bench_boot/BM_OpenSqliteProcess/manual_time"))

first, hello = time_of("bench_boot/BM_WindowedFirstFrame/manual_time"), time_of("bench_boot/BM_HelloWindowFirstFrame/manual_time")
r = None if None in (first, hello) else first / hello
row("first shown frame, windowed (spawn to exit after it)", fmt_time(first),
    "SDL + GL clear-and-swap window, one frame", fmt_time(hello), fmt(r, "×"), "≤ 2×",
    None if r is None else r <= 2, why_missing("bench_boot/BM_WindowedFirstFrame/manual_time", "bench_boot/BM_HelloWindowFirstFrame/manual_time"))

screen = time_of("bench_world_render/BM_GameScreen/0/1/process_time/real_time", "cpu_time")
swap = time_of("bench_world_render/BM_ClearAndSwap/process_time/real_time", "cpu_time")
r = None if None in (screen, swap) else screen / swap
row("windowed frame CPU, full game screen (home, every task owned)", fmt_time(screen),
    "clear-and-swap loop", fmt_time(swap), fmt(r, "×"), "≤ 2×", None if r is None else r <= 2,
    why_missing("bench_world_render/BM_GameScreen/0/1/process_time/real_time", "bench_world_render/BM_ClearAndSwap/process_time/real_time"))

win = counter("bench_boot/BM_WindowedPeakMemory/iterations:1/manual_time", "peak_rss_MB")
hello_rss = counter("bench_boot/BM_HelloWindowPeakMemory/iterations:1/manual_time", "peak_rss_MB")
r = None if None in (win, hello_rss) else win / hello_rss
row("peak RSS windowed (3 s on screen)", fmt(win, " MB"), "SDL + GL hello window, 3 s", fmt(hello_rss, " MB"),
    fmt(r, "×"), "≤ 1.3×", None if r is None else r <= 1.3,
    why_missing("bench_boot/BM_WindowedPeakMemory/iterations:1/manual_time", "bench_boot/BM_HelloWindowPeakMemory/iterations:1/manual_time"))

head = counter("bench_boot/BM_HeadlessPeakMemory/iterations:1/manual_time", "peak_rss_MB")
row("peak RSS headless (a game minute)", fmt(head, " MB"), "—", "—", "—", "≤ 20 MB",
    None if head is None else head <= 20, why_missing("bench_boot/BM_HeadlessPeakMemory/iterations:1/manual_time"))

lines = ["| Figure | Measured | Reference | Measured | Ratio | Aim | |", "|---|---|---|---|---|---|---|"]
lines += ["| " + " | ".join(r) + " |" for r in rows]

# The rest of what the run measured, for whoever digs into a figure.
extra = ["", "Also measured in this run:", ""]
for key, label, field in (
    ("bench_sim/BM_SimGreedy/4/real_time", "simulator at 4 fps, game s per wall s", "game_s_per_s"),
    ("bench_sim/BM_SimGreedy/60/real_time", "simulator, engine frames per game s", "frames_per_game_s"),
    ("bench_sim/BM_SimGreedyEveryFrame/60/real_time",
     "simulator with every frame on its own (`--step off`, 1 h), game s per wall s", "game_s_per_s"),
    ("bench_world/BM_MainStateFrame/0", "main-state frame, new player", None),
    ("bench_world_render/BM_GameScreen/0/0/process_time/real_time", "windowed frame CPU, home, new player", None),
    ("bench_core/BM_LocalSaveSetIntAndCommit", "store write + commit", None),
    ("bench_core/BM_RawSqliteUpsert", "raw SQLite upsert", None),
):
    v = counter(key, field) if field else time_of(key, "cpu_time")
    extra.append(f"- {label}: " + (fmt(v) if field else fmt_time(v)))
soak = find("bench_soak/BM_SoakResidentMemory/iterations:1")
if soak:
    extra.append(f"- soak (ten game days of {soak.get('game_seconds_per_day', 0):.0f} game s): resident "
                 f"{soak['rss_day1_MB']:.1f} MB after day 1, {soak['rss_day10_MB']:.1f} MB after day 10")
for key, b in sorted(runs.items()):
    if "allocs/frame" in b and not b.get("error_occurred"):
        extra.append(f"- {key}: {float(b['allocs/frame']):.3g} allocations per frame")

loads = open(os.path.join(out, "loadavg.txt")).read().split("\n") if os.path.exists(os.path.join(out, "loadavg.txt")) else ["?", "?"]
machine = f"{cpu}, {cores} (the run's share), GL: {gl}"
doc = ["# Performance", "",
       "Written by `scripts/bench.sh` from one run of the release tree's benchmarks; the "
       "ratios compare figures measured side by side in that run, so they hold across "
       "machines where absolute times do not. The aims are issue 17's.", "",
       f"Measured {datetime.date.today().isoformat()} at {commit} on: {machine}.",
       f"Load average {loads[0]} at the start of the run, {loads[1]} at the end."]
if note:
    doc.append(note)
doc += ["", *lines, *extra, ""]
# What is written by hand below the marker (what limits each figure) stays.
MARK = "<!-- by hand below -->"
kept = ""
if os.path.exists("docs/performance.md"):
    old = open("docs/performance.md").read()
    if MARK in old:
        kept = old[old.index(MARK):]
text = "\n".join(doc) + ("\n" + kept if kept else "")
print("\n".join(lines + extra))
open("docs/performance.md", "w").write(text)
print("\nwritten to docs/performance.md", file=sys.stderr)
PY
