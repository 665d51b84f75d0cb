#!/usr/bin/env bash
# Every benchmark of the tree in the Release build, the module's load, the
# three side-by-side comparisons, and for the module's three paths the spread
# of its own times (minimum, median, maximum, with the machine's load before
# and after) and the instructions (and cycles, where the machine has the
# counters) of its own part per transaction, written to docs/PERFORMANCE.md:
#   scripts/bench.sh [BUILD_DIR] [REPS]
# BUILD_DIR (default build-bench) is configured as a Release tree with the
# benchmarks; REPS (default 5) is the number of runs whose median is quoted.
# OLVAR_BENCH_ONLY=REGEX runs only the benchmark programs whose name matches;
# the rows of the others stay in the table as they were last measured.
# Everything from the page's "## Notes" heading on is written by hand and kept.
# OLVAR_BENCH_CPUS=2-7 pins every run to those processors (taskset).
# Times are not tests: CI does not run this script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-bench}
reps=${2:-5}
case $dir in /*) ;; *) dir=$root/$dir ;; esac
pin=()
[ -n "${OLVAR_BENCH_CPUS:-}" ] && pin=(taskset -c "$OLVAR_BENCH_CPUS")
jobs=${OLVAR_BENCH_JOBS:-$(nproc)}
out=$root/docs/PERFORMANCE.md
shared=$root/../shared/bench
[ -d "$shared" ] || { echo "no $shared: the side-by-side references are missing"; exit 2; }

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOLVAR_BENCH=ON >/dev/null
benches=$(cd "$root/bench" && ls bench_*.cpp | sed 's/\.cpp$//')
if [ -n "${OLVAR_BENCH_ONLY:-}" ]; then benches=$(printf '%s\n' $benches | grep -E "$OLVAR_BENCH_ONLY" || true); fi
# shellcheck disable=SC2086
"${pin[@]}" ninja -C "$dir" -j "$jobs" Olvar hbd-host $benches

w=$(mktemp -d)
trap 'rm -rf "$w"' EXIT
machine="$(uname -m), $(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)"
day=$(date -u +%Y-%m-%d)
busy=$(awk '{print $1}' /proc/loadavg)

# The benchmark programs: one JSON file each, the median of REPS repetitions.
for b in $benches; do
  echo "== $b"
  "${pin[@]}" "$dir/$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_out="$w/$b.json" --benchmark_out_format=json >/dev/null 2>"$w/$b.err" || echo "$b failed: see its output"
done

# The module's load (dlopen and the first call) and the receive's memory.
cc -O2 -o "$w/hbd_time" "$shared/hbd_time.c" -ldl
mod=$dir/Olvar.hbd host=$dir/hbd-host
python3 "$shared/gen_mt940.py" 100000 "$w/big.sta" >/dev/null
python3 "$shared/gen_camt.py" 100000 "$w/camt.xml" >/dev/null
"$host" --module "$mod" --settings "$w/csob.blob" set Bank=9 >/dev/null
"$host" --module "$mod" --settings "$w/camt.blob" set Bank=9 SEPAStatementMode=1 ImportEncoding=1 SEPAImportPath="$w" >/dev/null
for r in $(seq 1 "$reps"); do "${pin[@]}" "$w/hbd_time" "$mod"; done >"$w/load.txt"
"${pin[@]}" "$w/hbd_time" "$mod" "$w/csob.blob" "$w/big.sta" >"$w/mem_mt940.txt"
"${pin[@]}" "$w/hbd_time" "$mod" "$w/camt.blob" "$w/camt.xml" >"$w/mem_camt.txt"

# The spread of the module's own times (compare.sh quotes medians only) and the
# machine's load around them: every run on the one core of the one-core column.
one_cpu=${OLVAR_BENCH_ONE_CPU:-2}
python3 "$shared/gen_order.py" 10000 "$w/order.xml" sepa >/dev/null
mkdir -p "$w/out"
"$host" --module "$mod" --settings "$w/sepa.blob" set ExportPath="$w/out/" SEPAExportFileExt=XML SEPAOrderMode=2 Bank=15 >/dev/null
recv_ms() { taskset -c "$one_cpu" "$w/hbd_time" "$mod" "$1" "$2" | sed -n 's/^receive \([0-9.]*\) ms  GetReceivedData \([0-9.]*\) ms.*/\1 \2/p' | awk '{print $1 + $2}'; }
send_ms() { rm -f "$w/out/"*; taskset -c "$one_cpu" "$w/hbd_time" "$mod" "$w/sepa.blob" send "$w/order.xml" | sed -n 's/^send \([0-9.]*\) ms  result 1.*/\1/p'; }
load_ms() { taskset -c "$one_cpu" "$w/hbd_time" "$mod" | sed -n 's/.* total \([0-9.]*\) ms.*/\1/p'; }
echo "load before the spread: $(cut -d' ' -f1-3 /proc/loadavg)" >"$w/spread.txt"
for r in $(seq 1 "$reps"); do
  echo "MT940 $(recv_ms "$w/csob.blob" "$w/big.sta")"
  echo "camt.053 $(recv_ms "$w/camt.blob" "$w/camt.xml")"
  echo "pain.001 $(send_ms)"
  echo "load $(load_ms)"
done >>"$w/spread.txt"
echo "load after the spread: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$w/spread.txt"

# Counts that do not move with the machine's load: instructions (and cycles,
# where the machine lends its hardware counters) of the module's own part,
# the run of a path less the run that only loads the module, per transaction.
# Without hardware counters (a guest whose hypervisor keeps them) callgrind
# counts the instructions; it has no cycles. One core, so every path takes
# its one-thread road and the count is the same from run to run.
counter=none
if perf stat -x, -e instructions:u,cycles:u -- true 2>&1 | grep -q '^[0-9]'; then counter=perf
elif command -v valgrind >/dev/null 2>&1; then counter=callgrind; fi
count() {  # prints "instructions cycles" of one run of hbd_time with the given arguments
  case $counter in
    perf) taskset -c "$one_cpu" perf stat -x, -e instructions:u,cycles:u -o "$w/perf.csv" -- "$w/hbd_time" "$@" >/dev/null
          awk -F, '/instructions/ {i=$1} /cycles/ {c=$1} END {print i, c}' "$w/perf.csv" ;;
    callgrind) taskset -c "$one_cpu" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$w/hbd_time" "$@" 2>&1 >/dev/null |
          sed -n 's/.*Collected : \([0-9]*\).*/\1 -/p' ;;
  esac
}
if [ "$counter" != none ]; then
  rm -f "$w/out/"*
  {
    echo "counter $counter"
    echo "base $(count "$mod")"
    echo "MT940 $(count "$mod" "$w/csob.blob" "$w/big.sta")"
    echo "camt.053 $(count "$mod" "$w/camt.blob" "$w/camt.xml")"
    rm -f "$w/out/"*
    echo "pain.001 $(count "$mod" "$w/sepa.blob" send "$w/order.xml")"
  } >"$w/counts.txt"
fi

# The side-by-side comparisons on one core and on all.
taskset -c "${OLVAR_BENCH_ONE_CPU:-2}" bash "$shared/compare.sh" "$dir" "$reps" >"$w/compare1.txt"
bash "$shared/compare.sh" "$dir" "$reps" >"$w/compareN.txt"

python3 - "$w" "$out" "$machine" "$day" "$busy" "$reps" $benches <<'EOF'
import json, os, re, statistics, sys
w, out, machine, day, busy, reps = sys.argv[1:7]
benches = sys.argv[7:]
def lines(name):
    p = os.path.join(w, name)
    return open(p).read().splitlines() if os.path.exists(p) else []
def ratios(name):
    r = {}
    for l in lines(name):
        m = re.match(r'(\S+)\s+module\s+([\d.]+) ms\s+reference\s+([\d.]+) ms\s+([\d.]+)x', l)
        if m: r[m.group(1)] = (float(m.group(2)), float(m.group(3)), float(m.group(4)))
    return r
one, alln = ratios('compare1.txt'), ratios('compareN.txt')
goals = {'MT940': (25, 60, 'MT940 receive, 100,000 ČSOB transactions, vs mt940-js'),
         'camt.053': (4, 12, 'camt.053 receive, 100,000 entries, vs `xmllint --noout`'),
         'pain.001': (8, 16, 'pain.001 send, 10,000 SEPA rows, vs `xmllint --schema`')}
old = open(out).read().splitlines() if os.path.exists(out) else []
notes = []
for k, l in enumerate(old):
    if l == '## Notes':
        notes = old[k:]
        break
# Rows of the programs not run this time, as they were last measured.
kept = []
for l in old:
    c = [x.strip() for x in l.strip().strip('|').split('|')]
    if len(c) == 6 and c[0].startswith('bench_') and c[0] not in benches:
        kept.append(l)
o = ['# Performance', '',
     'Written by `scripts/bench.sh` from a Release build (`-O2`); every figure is the median of %s runs.' % reps,
     'Machine: %s; %s (UTC); load average at the start %s.' % (machine, day, busy), '',
     '## Side by side', '',
     'Ratio: the reference\'s time over the module\'s (higher is better), from `../shared/bench/compare.sh`.', '',
     '| Path | one core | all cores | goal (one / all) |', '|---|---|---|---|']
def cell(r, k, goal):
    if k not in r: return 'not measured'
    m, p, x = r[k]
    return '%.2f× (%.0f ms vs %.0f ms)%s' % (x, m, p, '' if x >= goal else ' — short of the goal')
for k, (g1, gn, title) in goals.items():
    o.append('| %s | %s | %s | ≥ %d× / ≥ %d× |' % (title, cell(one, k, g1), cell(alln, k, gn), g1, gn))
# The spread of the module's own times, and its counts per transaction.
spread = {}
for l in lines('spread.txt'):
    c = l.split()
    if len(c) == 2 and c[0] in ('MT940', 'camt.053', 'pain.001', 'load') and re.match(r'^[\d.]+$', c[1]):
        spread.setdefault(c[0], []).append(float(c[1]))
loads = [l for l in lines('spread.txt') if l.startswith('load ') and ':' in l]
counts = {}
counter = 'none'
for l in lines('counts.txt'):
    c = l.split()
    if c and c[0] == 'counter': counter = c[1]
    elif len(c) == 3 and re.match(r'^\d+$', c[1]):
        counts[c[0]] = (int(c[1]), int(c[2]) if c[2].isdigit() else None)
per = {'MT940': 100000, 'camt.053': 100000, 'pain.001': 10000}
unit = {'MT940': 'transaction', 'camt.053': 'entry', 'pain.001': 'row'}
o += ['', '## Spread and counts of the module\'s own part', '',
      'The module\'s own times on one core (`hbd_time`, %s runs, the same inputs as above): minimum, median, maximum. ' % reps +
      'Counts: the run of a path less the run that only loads the module, on one core, divided by its transactions; ' +
      ('`perf stat -e instructions:u,cycles:u`.' if counter == 'perf' else
       'instructions by callgrind (this machine lends no hardware counters, so there are no cycles).' if counter == 'callgrind' else
       'not measured (neither hardware counters nor valgrind).'),
      ''] + ['%s.' % l.capitalize() for l in loads] + ['',
      '| Path | minimum | median | maximum | instructions per unit | cycles per unit |', '|---|---|---|---|---|---|']
base = counts.get('base')
for k in ('MT940', 'camt.053', 'pain.001', 'load'):
    v = spread.get(k)
    if not v: continue
    ins = cyc = 'n/a'
    if k in counts and base:
        ins = '{:,} per {}'.format(round((counts[k][0] - base[0]) / per[k]), unit[k])
        if counts[k][1] is not None and base[1] is not None:
            cyc = '{:,} per {}'.format(round((counts[k][1] - base[1]) / per[k]), unit[k])
    elif k == 'load' and base:
        ins = '{:,} in all'.format(base[0])
        if base[1] is not None: cyc = '{:,} in all'.format(base[1])
    o.append('| %s | %.1f ms | %.1f ms | %.1f ms | %s | %s |' % (k, min(v), statistics.median(v), max(v), ins, cyc))
    print('spread %-9s min %8.1f ms  median %8.1f ms  max %8.1f ms  instructions %s  cycles %s' % (k, min(v), statistics.median(v), max(v), ins, cyc))
for l in loads: print(l)
load = [l for l in lines('load.txt') if l.startswith('dlopen')]
def num(l, key):
    m = re.search(key, l)
    return float(m.group(1)) if m else None
o += ['', '## Load of the module', '', '| Figure | median | goal |', '|---|---|---|']
if load:
    o.append('| `dlopen` + first `GetDriverName` | %.1f ms | ≤ 5 ms |' % statistics.median(num(l, r'total ([\d.]+) ms') for l in load))
    o.append('| resident memory added by the load | %.1f MB | ≤ 8 MB |' % (statistics.median(num(l, r'rss \+(\d+) KiB') for l in load) / 1024))
o += ['', '## Memory of a receive', '',
      'Peak resident sizes of the timing host (the host\'s own copy of the answer included); the goal: at most 1.25 times the answer after `GetReceivedData`.', '',
      '| Statement | answer | peak resident after the receive | after `GetReceivedData` | times the answer |', '|---|---|---|---|---|']
for name, title in (('mem_mt940.txt', 'MT940, 100,000 transactions'), ('mem_camt.txt', 'camt.053, 100,000 entries')):
    for l in lines(name):
        if l.startswith('receive'):
            ans = num(l, r'answer (\d+) bytes')
            copy = num(l, r'after copy (\d+) KiB')
            o.append('| %s | %.1f MB | %.1f MB | %.1f MB | %.2f× |' % (title, ans / 1e6, num(l, r'after receive (\d+) KiB') / 1024,
                                                                     copy / 1024, copy * 1024 / ans))
# The benchmarks run at today's rows and at ten times as many ("rows:N"
# among their arguments): the ratio of the two times says how each grows
# (10 for a linear growth, a little more for n log n, 1 for none).
scale = {}
for b in benches:
    p = os.path.join(w, b + '.json')
    try:
        d = json.load(open(p))
    except (OSError, ValueError):
        continue
    for e in d.get('benchmarks', []):
        if e.get('aggregate_name', 'median') != 'median': continue
        name = e['name'].removesuffix('_median')
        m = re.search(r'/rows:(\d+)', name)
        if not m: continue
        scale.setdefault((b, name.replace(m.group(0), '')), {})[int(m.group(1))] = (e['real_time'], e.get('time_unit', 'ns'))
# Rows of the programs not run this time, as they were last measured.
kept_scale, inside = [], False
for l in old:
    if l.startswith('## '): inside = l == '## Ten times the rows'
    c = [x.strip() for x in l.strip().strip('|').split('|')]
    if inside and len(c) == 7 and c[0].startswith('bench_') and c[0] not in benches: kept_scale.append(l)
if scale or kept_scale:
    o += ['', '## Ten times the rows', '',
          'Benchmarks of the grids, the panel grid, the object data sets and the report at today\'s rows and at ten times as many: the ratio of the two times (10: linear; 1: the rows do not count).', '',
          '| Program | Benchmark | rows | time | rows ×10 | time | ratio |', '|---|---|---|---|---|---|---|']
    for (b, name), by in sorted(scale.items()):
        for n in sorted(by):
            if 10 * n in by:
                (t1, u1), (t10, u10) = by[n], by[10 * n]
                o.append('| %s | %s | {:,} | %.4g %s | {:,} | %.4g %s | %.2f |'.format(n, 10 * n) % (b, name, t1, u1, t10, u10, t10 / t1 if t1 else 0))
                print('rows x10 %-22s %-40s %.2f' % (b, name, t10 / t1 if t1 else 0))
    o += kept_scale
o += ['', '## Benchmarks', '', '| Program | Benchmark | median (real) | median (CPU) | machine | date |', '|---|---|---|---|---|---|']
rows = list(kept)
for b in benches:
    p = os.path.join(w, b + '.json')
    if not os.path.exists(p):
        rows.append('| %s | failed | | | | |' % b); continue
    try:
        d = json.load(open(p))
    except ValueError:
        rows.append('| %s | failed | | | | |' % b); continue
    for e in d.get('benchmarks', []):
        if e.get('aggregate_name', 'median') != 'median': continue
        name = e['name'].removesuffix('_median')
        u = e.get('time_unit', 'ns')
        rows.append('| %s | %s | %.4g %s | %.4g %s | %s | %s |' % (b, name, e['real_time'], u, e['cpu_time'], u, machine.split(',')[0], day))
o += sorted(rows, key=lambda l: l.split('|')[1].strip())
if notes:
    o += [''] + notes
open(out, 'w').write('\n'.join(o).rstrip('\n') + '\n')
print('written', out)
EOF
