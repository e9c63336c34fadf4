#!/usr/bin/env bash
# Fails, naming the files, when clang-format would change a tracked C++ file of the tree.
#   tools/check-format.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
command -v "$CLANG_FORMAT" >/dev/null || { echo "format: $CLANG_FORMAT is not installed (tools/install-deps.sh)"; exit 1; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc')
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print)
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 25 "$CLANG_FORMAT" --style=file --dry-run 2>"$report" || true
if [ -s "$report" ]; then
  sed -nE 's/^(.+):[0-9]+:[0-9]+: (warning|error): .*/\1/p' "$report" | sort -u | sed 's/^/format: would change /'
  echo "format: run clang-format -i on the files above"
  exit 1
fi
echo "format: ${#files[@]} files keep the house style"
