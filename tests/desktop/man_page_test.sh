#!/usr/bin/env bash
# The manual page as a player's man shows it: rendered without a single
# warning, with every section a page of a game has, and agreeing with the
# executable beside it on the version and the options. Given the README, it
# must agree with that on the options and the keys too.
# Usage: man_page_test.sh PAGE GAME [README]
set -uo pipefail

page=$1
game=$2
readme=${3:-}

fail() {
  echo "FAIL: $*"
  exit 1
}

[ -s "$page" ] || fail "no manual page at $page"

# man-db and groff as on a player's machine, and nothing of the caller's
# environment: no MANOPT, MANPATH, MANROFFOPT, pager or width of its own.
run_man() { env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man -E UTF-8 "$@"; }

warnings=$(run_man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about $page: $warnings"
text=$(run_man -l "$page" 2>/dev/null)

for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx "$section" <<<"$text" || fail "no $section section in $page"
done

# The version in the page's header line is the executable's.
game_version=$(env -i PATH=/usr/bin:/bin "$game" --version) || fail "$game --version failed"
header=$(sed -n 's/^\.TH .*"\(gizzwick [^"]*\)".*/\1/p' "$page")
[ "$header" = "$game_version" ] || fail "the page is of '$header', the executable says '$game_version'"

# The tags of the list in one section of the page (the line after each .TP),
# as they read: one a line, the fonts and the macros taken away. The
# alternating macros (.BR and the like) join their words.
tags() {
  local line
  awk -v name="$1" '/^\.SH/ { on = ($0 == ".SH " name); next } on && tag { print; tag = 0 }
    on && /^\.TP/ { tag = 1 }' "$page" | sed -E 's/\\f[BIRP]//g; s/\\-/-/g' |
    while IFS= read -r line; do
      case $line in
        .[BIR][BIR]\ *) xargs printf '%s' <<<"${line#* }" && echo ;;
        .[BIR]\ *)
          line=${line#* }
          echo "${line//\"/}"
          ;;
        *) echo "$line" ;;
      esac
    done
}

# The option names in the lines given, one a line, sorted.
option_names() { grep -oE -- '(^|[ ,`])--?[a-z]+' | tr -d ' ,`' | sort -u; }

# The options the page describes (the tags of its OPTIONS list) are the ones
# the executable's --help lists.
usage=$(env -i PATH=/usr/bin:/bin "$game" --help) || fail "$game --help failed"
in_usage=$(grep -E '^  -' <<<"$usage" | sed 's/   .*//' | option_names)
in_page=$(tags OPTIONS | option_names)
[ -n "$in_usage" ] && [ "$in_page" = "$in_usage" ] ||
  fail "the page's options (${in_page//$'\n'/ }) are not the usage's (${in_usage//$'\n'/ })"

# The keys the page names are the README's.
keys_in_page=$(tags KEYS | grep -v '^The mouse$' | sed 's/, /\n/g' | sort -u)
for key in P Escape Alt+Enter F11; do
  grep -qx "$key" <<<"$keys_in_page" || fail "the page's KEYS do not name $key: $keys_in_page"
done

if [ -n "$readme" ]; then
  in_readme=$(grep -E '^\| `--?[a-z]' "$readme" | cut -d'|' -f2 | option_names)
  [ "$in_readme" = "$in_usage" ] ||
    fail "the README's options (${in_readme//$'\n'/ }) are not the usage's (${in_usage//$'\n'/ })"
  keys_in_readme=$(grep -E '^\| `[A-Z]' "$readme" | cut -d'|' -f2 | grep -oE '`[^`]+`' | tr -d '`' |
    sort -u)
  [ "$keys_in_readme" = "$keys_in_page" ] ||
    fail "the README's keys (${keys_in_readme//$'\n'/ }) are not the page's (${keys_in_page//$'\n'/ })"
fi
echo "PASS"
