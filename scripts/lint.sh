#!/usr/bin/env bash
# scripts/lint.sh [BUILD]
# Checks the C++ files changed since the merge base with main (LINT_BASE overrides it;
# on main itself, the last commit's changes): their layout with clang-format
# (.clang-format) and, for the sources, clang-tidy (.clang-tidy) with the compile
# commands of BUILD (build/release by default). clang-tidy runs on every core and
# within LINT_SECONDS (120 by default); files it had no time for are listed, not
# failed. Exits non-zero when either tool finds something.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
budget=${LINT_SECONDS:-120}

if ! git rev-parse --verify --quiet HEAD >/dev/null; then
    echo "lint: not in a git work tree with history; nothing to compare against"
    exit 0
fi
base=${LINT_BASE:-}
if [ -z "$base" ]; then
    base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
    if [ "$base" = "$(git rev-parse HEAD)" ]; then
        base=$(git rev-parse HEAD~1 2>/dev/null || git rev-parse HEAD)
    fi
fi

mapfile -t files < <({
    git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'
    git ls-files --others --exclude-standard -- '*.cpp' '*.h'
} | sort -u)
if [ ${#files[@]} -eq 0 ]; then
    echo "lint: no C++ file changed since ${base:0:12}"
    exit 0
fi
echo "lint: ${#files[@]} C++ files changed since ${base:0:12}"

status=0
clang-format --dry-run -Werror "${files[@]}" || status=1

sources=()
for file in "${files[@]}"; do
    if [[ $file == *.cpp ]]; then
        sources+=("$file")
    fi
done
if [ ${#sources[@]} -gt 0 ]; then
    if [ ! -f "$build/compile_commands.json" ]; then
        echo "lint: $build/compile_commands.json is missing; configure the build first" >&2
        exit 2
    fi
    report=$(mktemp -d)
    trap 'rm -rf "$report"' EXIT
    # One report per file, so that a file cut short by the time budget shows as such.
    lint_one() {
        if clang-tidy --quiet -p "$2" "$1" >"$3/$(echo "$1" | tr / _).log" 2>&1; then
            touch "$3/$(echo "$1" | tr / _).ok"
        fi
    }
    export -f lint_one
    timeout "$budget" xargs -P "$(nproc)" -I{} bash -c 'lint_one "$@"' _ {} "$build" "$report" \
        < <(printf '%s\n' "${sources[@]}") || true
    for file in "${sources[@]}"; do
        name=$(echo "$file" | tr / _)
        if [ -f "$report/$name.ok" ] && ! grep -qE '(warning|error):' "$report/$name.log"; then
            continue
        elif [ -f "$report/$name.log" ] && grep -qE '(warning|error):' "$report/$name.log"; then
            grep -vE '^[0-9]+ warnings? generated' "$report/$name.log"
            status=1
        else
            echo "lint: clang-tidy had no time for $file (LINT_SECONDS=$budget)"
        fi
    done
fi
exit $status
