#!/bin/sh
# Fails on a C++ file that the repository's .clang-format would change; each
# offending line is named by clang-format itself.
# Usage: tools/check_format.sh [SOURCE_ROOT]
set -eu
root=${1:-"$(dirname "$0")/.."}
cd "$root"
find src tests bench tools -path tests/fixtures -prune -o \( -name '*.cpp' -o -name '*.h' \) -print |
    sort | xargs clang-format --dry-run --Werror
