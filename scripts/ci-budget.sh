#!/usr/bin/env bash
# Runs .ci/run on a fresh clone confined to some cores and prints the wall time of each phase
# (packages, configure, build, tests) of each of its runs, with the CPU minutes each run used,
# so the CI budget can be checked again at any time.
#
#   scripts/ci-budget.sh [--cores N | --cpus LIST] [--keep] [REVISION]
#
# --cores: run on the first N cores (default 2); --cpus: on the cores of a taskset list
# instead (e.g. 2,3 on a machine whose first cores are busy). REVISION: what to clone
# (default HEAD). --keep leaves the clone and its log in place for a closer look. A run that
# fails does not stop the next ones from being measured; the exit status is that of the
# first failed run.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cpus=0-1 keep=0 revision=HEAD
while [[ $# -gt 0 ]]; do
  case $1 in
    --cores) cpus=0-$(($2 - 1)); shift ;;
    --cpus) cpus=$2; shift ;;
    --keep) keep=1 ;;
    *) revision=$1 ;;
  esac
  shift
done
commit=$(git -C "$repo" rev-parse --verify "$revision^{commit}")

work=$(mktemp -d /tmp/joyvale-ci-budget.XXXXXX)
cleanup() { [[ $keep -eq 1 ]] || rm -rf "$work"; }
trap cleanup EXIT
git clone -q --no-hardlinks "$repo" "$work/clone"
git -C "$work/clone" checkout -q "$commit"

# make, cmake and ctest as .ci/run reaches them through PATH: each call appends
# "<tool> <first argument> <status> <start> <end> <user ticks> <sys ticks>" to the record,
# except the calls of make by make and of cmake or ctest by cmake or ctest, counted already.
# make always succeeds, so that .ci/run goes on to its next run.
mkdir "$work/bin"
for tool in make cmake ctest; do
  inside=CI_BUDGET_IN_$tool
  [[ $tool == make ]] || inside=CI_BUDGET_IN_CMAKE
  cat >"$work/bin/$tool" <<EOF
#!/usr/bin/env bash
real=\$(PATH=\${PATH#$work/bin:} command -v $tool)
if [[ -n \${$inside:-} ]]; then exec "\$real" "\$@"; fi
export $inside=1
start=\$EPOCHREALTIME
status=0
"\$real" "\$@" || status=\$?
end=\$EPOCHREALTIME
read -r -a stat </proc/\$\$/stat  # the CPU time of the children waited for, in ticks
echo "$tool \${1:-} \$status \$start \$end \${stat[15]} \${stat[16]}" >>"$work/record"
[[ $tool == make ]] || exit \$status
EOF
  chmod +x "$work/bin/$tool"
done

load_before=$(uptime)
(
  cd "$work/clone"
  unset MAKEFLAGS MAKELEVEL CMAKE_FLAGS JOBS BUILD_DIR CMAKE_CXX_COMPILER_LAUNCHER \
    CMAKE_C_COMPILER_LAUNCHER CI_BUDGET_IN_make CI_BUDGET_IN_CMAKE
  PATH=$work/bin:$PATH exec taskset -c "$cpus" .ci/run
) >"$work/ci.log" 2>&1 || true
load_after=$(uptime)

echo "Commit $commit on cores $cpus ($(taskset -c "$cpus" nproc) of them)"
echo "load before: ${load_before#*load average: }   after: ${load_after#*load average: }"
awk -v ticks="$(getconf CLK_TCK)" '
  BEGIN { printf "%-14s %9s %9s %9s %9s %9s %9s %s\n", "run", "packages", "configure", "build",
                 "tests", "total", "CPU-min", "exit" }
  function row(name, p, c, b, t, all, cpu, status) {
    printf "%-14s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %s\n", name, p / 60, c / 60, b / 60,
           t / 60, all / 60, cpu / 60, status
  }
  { wall = $5 - $4 }
  $1 == "cmake" && $2 == "--build" { build += wall; next }
  $1 == "cmake" { configure += wall; next }
  $1 == "ctest" { tests += wall; next }
  $1 == "make" {
    cpu = ($6 + $7) / ticks
    row($2, wall - configure - build - tests, configure, build, tests, wall, cpu, $3)
    sum[1] += wall - configure - build - tests; sum[2] += configure; sum[3] += build
    sum[4] += tests; sum[5] += wall; sum[6] += cpu
    configure = build = tests = 0
  }
  END { row("all", sum[1], sum[2], sum[3], sum[4], sum[5], sum[6], "") }' "$work/record"
echo "(minutes; packages: the rest of a run, i.e. the package check and the test runner's start)"
grep -A200 'The following tests FAILED' "$work/ci.log" | grep -E '^\s+[0-9]+ - ' || true
[[ $keep -eq 1 ]] && echo "clone and log kept in $work"
awk '$1 == "make" && $3 != 0 { exit $3 }' "$work/record"
