#!/usr/bin/env bash
# Checks that each folder includes only the folders below it (HACKING.md).
# Prints every include that breaks the rule and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders of ours it may include, besides itself
declare -A allowed=(
  [app]="day screens scores stage gfx audio platform data"
  [day]="stage gfx audio platform data"
  [screens]="scores stage gfx audio platform data"
  [scores]=""
  [stage]="gfx audio platform data"
  [gfx]="platform data"
  [audio]="platform data"
  [platform]=""
  [data]=""
  [tools]="data"
)
ours="app day screens scores stage gfx audio platform data tools tests"

broken=0
for folder in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    [ "$target" = "$folder" ] && continue
    grep -qw "$target" <<<"$ours" || continue
    if ! grep -qw "$target" <<<"${allowed[$folder]}"; then
      echo "$file includes $target/, which $folder/ may not include"
      broken=1
    fi
  done < <(grep -rHE '#include "[a-z_]+/' "$folder" --include='*.cpp' --include='*.h' || true)
done
exit $broken
