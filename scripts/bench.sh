#!/usr/bin/env bash
# Every benchmark of the tree in the Release build, the module's load and the
# three side-by-side comparisons, written to docs/PERFORMANCE.md:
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
goals = {'MT940': (10, 25, 'MT940 receive, 100,000 ČSOB transactions, vs mt940-js'),
         'camt.053': (2, 4, 'camt.053 receive, 100,000 entries, vs `xmllint --noout`'),
         'pain.001': (4, 8, 'pain.001 send, 10,000 SEPA rows, vs `xmllint --schema`')}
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
load = [l for l in lines('load.txt') if l.startswith('dlopen')]
def num(l, key):
    m = re.search(key, l)
    return float(m.group(1)) if m else None
o += ['', '## Load of the module', '', '| Figure | median |', '|---|---|']
if load:
    o.append('| `dlopen` + first `GetDriverName` | %.1f ms |' % statistics.median(num(l, r'total ([\d.]+) ms') for l in load))
    o.append('| resident memory added by the load | %.1f MB |' % (statistics.median(num(l, r'rss \+(\d+) KiB') for l in load) / 1024))
o += ['', '## Memory of a receive', '', '| Statement | answer | peak resident after the receive | after `GetReceivedData` |', '|---|---|---|---|']
for name, title in (('mem_mt940.txt', 'MT940, 100,000 transactions'), ('mem_camt.txt', 'camt.053, 100,000 entries')):
    for l in lines(name):
        if l.startswith('receive'):
            ans = num(l, r'answer (\d+) bytes')
            o.append('| %s | %.1f MB | %.1f MB | %.1f MB |' % (title, ans / 1e6, num(l, r'after receive (\d+) KiB') / 1024,
                                                            num(l, r'after copy (\d+) KiB') / 1024))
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
