#!/usr/bin/env bash
# The README's examples, run as a reader runs them: every ```sh block under "## The programs
# by example". The first of them puts the programs on PATH and goes into a fresh folder with a
# copy of the sample font; it is run, with its build folder made this build's, before each of
# the others, from the repository's root. In a block whose lines start with "$ ", those lines
# are the commands and the others their output, which must match what they print (standard
# output and error together); a line "..." stands for any lines, and "..." within a line for
# any characters. In a block without prompts every line is a command. Each must succeed, and
# the repository's working tree must be as it was after each block.
#
# fontedit serves until Quit or an interrupt: a command that starts it runs until it prints
# its address, and is then interrupted as Ctrl+C does, which ends it with status 0. The
# browser it would open is a stub that opens nothing.
#
# A block that names a file under /usr/share that this machine lacks (a system font), or a
# program that this build did not make, is skipped, saying which.
#
# Usage: run_examples.sh SOURCE_DIR BUILD_DIR
set -uo pipefail

source_dir=$1
build_dir=$2
readme=$source_dir/README.md
scratch=$(mktemp -d "${TMPDIR:-/tmp}/readme-examples.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The blocks, one file each: blocks/1 is the setup, then the examples in order.
mkdir "$scratch/blocks"
awk -v dir="$scratch/blocks" '
  /^## / { inside = ($0 == "## The programs by example") }
  inside && /^```sh$/ { n++; block = 1; next }
  block && /^```$/ { block = 0; next }
  block { print > (dir "/" n) }
' "$readme"
count=$(find "$scratch/blocks" -type f | wc -l)
if [ "$count" -lt 2 ]; then
  echo "FAIL: README.md has no setup and examples (\`\`\`sh blocks under '## The programs by example')" >&2
  exit 1
fi

setup=$(cat "$scratch/blocks/1")
if [[ $setup != *'$PWD/build/'* ]]; then
  echo "FAIL: the README's setup block names no program under \$PWD/build/:" >&2
  echo "$setup" >&2
  exit 1
fi
setup=${setup//'$PWD/build/'/"$build_dir/"}

# A browser that opens nothing, found before the system's.
mkdir "$scratch/stub"
printf '#!/bin/sh\nexit 0\n' > "$scratch/stub/xdg-open"
chmod +x "$scratch/stub/xdg-open"

tree_state() {
  git -C "$source_dir" status --porcelain --untracked-files=all --ignored=no 2>/dev/null
}
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source_dir" && pwd -P)" ]; then
  tree_before=$(tree_state)
  watch_tree=1
else
  echo "note: $source_dir is no git checkout; its working tree is not compared"
  watch_tree=0
fi

# Runs one command of a block, in the folder that the setup made, printing what it prints.
# A command that starts fontedit is interrupted once fontedit says where it serves.
cat > "$scratch/run_command.sh" <<'EOF'
command=$1
if [[ $command != *fontedit* ]]; then
  eval "$command"
  exit
fi
log=$(mktemp "${TMPDIR:-/tmp}/fontedit.XXXXXX")
setsid bash -c "$command" > "$log" 2>&1 &
pid=$!
# A bound that only a hang reaches.
for _ in $(seq 600); do
  grep -q ' at http' "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -INT -- "-$pid" 2>/dev/null
wait "$pid"
status=$?
cat "$log"
rm -f "$log"
exit $status
EOF

# Whether the actual output matches the expected lines (see the top of this file).
matches() {
  local expected=$1 actual=$2 pattern="" line first=1
  while IFS= read -r line; do
    local part
    if [ "$line" = "..." ]; then
      part='*'
    else
      part=$(printf '%s' "$line" | sed 's/[][*?\\]/\\&/g; s/\.\.\./*/g')
    fi
    if [ $first = 1 ]; then pattern=$part; first=0; else pattern+=$'\n'"$part"; fi
  done <<< "$expected"
  # shellcheck disable=SC2053 # the pattern is a glob on purpose
  [[ $actual == $pattern ]]
}

for ((n = 2; n <= count; n++)); do
  block=$(cat "$scratch/blocks/$n")
  name="example $((n - 1)) ($(head -n 1 <<< "$block" | sed 's/^\$ //'))"

  missing=""
  for file in $(grep -o '/usr/share/[^ ]*' <<< "$block"); do
    [ -e "$file" ] || missing+=" $file"
  done
  for program in fontpack fontunpack fontcheck fontconv fontedit; do
    if grep -qw "$program" <<< "$block" && [ ! -x "$build_dir/$program/$program" ]; then
      missing+=" $program (not built)"
    fi
  done
  if [ -n "$missing" ]; then
    echo "skipped: $name needs$missing"
    continue
  fi

  if grep -q '^\$ ' <<< "$block"; then
    commands=$(grep '^\$ ' <<< "$block" | sed 's/^\$ //')
    expected=$(grep -v '^\$ ' <<< "$block")
  else
    commands=$block
    expected=""
  fi

  run_dir=$scratch/run$n
  mkdir "$run_dir"
  script=$run_dir/script.sh
  {
    echo 'set -e -o pipefail'
    echo "$setup"
    while IFS= read -r command; do
      printf 'bash %q %q\n' "$scratch/run_command.sh" "$command"
    done <<< "$commands"
  } > "$script"
  actual=$(cd "$source_dir" && PATH="$scratch/stub:$PATH" TMPDIR="$run_dir" bash "$script" 2>&1)
  status=$?
  if [ $status -ne 0 ]; then
    fail "$name ended with status $status; it printed:"
    echo "$actual" >&2
  elif [ -n "$expected" ] && ! matches "$expected" "$actual"; then
    fail "$name printed what the README does not show; the README shows:"
    echo "$expected" >&2
    echo "and it printed:" >&2
    echo "$actual" >&2
  else
    echo "ok: $name"
  fi
  # A file written over with the same bytes leaves git's view as it was, but not its time.
  written=$(find "$source_dir" \( -path "$source_dir/build*" -o -path "$source_dir/.git" -o \
    -path '*/node_modules' \) -prune -o -type f -newer "$scratch/blocks/1" -print)
  if [ -n "$written" ]; then
    fail "$name wrote into the repository:"
    echo "$written" >&2
    touch "$scratch/blocks/1"
  fi
  if [ $watch_tree = 1 ]; then
    tree_after=$(tree_state)
    if [ "$tree_after" != "$tree_before" ]; then
      fail "$name changed the repository's working tree:"
      diff <(echo "$tree_before") <(echo "$tree_after") >&2
      tree_before=$tree_after
    fi
  fi
done

[ $failures -eq 0 ]
