#!/bin/bash
# The bash completion of kelvor, called as bash calls it, in a directory of
# a few files: the options, INIT, any file name, and after -- every word a
# name. Usage: kelvor_completion_test.sh COMPLETION_SCRIPT. Exits 77 (a
# skip) without bash-completion.
set -uo pipefail
library=/usr/share/bash-completion/bash_completion
if [[ ! -r $library ]]; then
  echo "bash-completion is not installed ($library)"
  exit 77
fi
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch CATLOG.CFG notes.txt ./-odd.cfg 'two words.cfg'
mkdir boards

# The candidates for the last word of a command line, sorted, one a line.
candidates() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _kelvor kelvor "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  [[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

failed=0
expect() {
  local wanted="$1"
  shift
  local got
  got="$(candidates "$@" | paste -sd '|')"
  if [[ $got != "$wanted" ]]; then
    echo "kelvor ${*:2}<Tab>: got '$got', wanted '$wanted'"
    failed=1
  fi
}

expect '--|--check|--help|--version' kelvor --
expect '--version' kelvor --v
expect '--check' kelvor --c
expect 'CATLOG.CFG|INIT|boards|notes.txt|two words.cfg' kelvor ''
expect 'CATLOG.CFG' kelvor C
expect 'INIT' kelvor I
expect 'notes.txt' kelvor n
expect 'two words.cfg' kelvor tw
expect 'CATLOG.CFG|boards|notes.txt|two words.cfg' kelvor --check ''
expect '' kelvor -o
expect '-odd.cfg' kelvor -- -o
expect '' kelvor --version ''
expect '' kelvor -h n
exit $failed
