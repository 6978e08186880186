# bash completion for kelvor(1): its options, the word INIT, and file names.
# Any file name is offered, not only *.CFG: the program works on whatever
# file it is given; a name that starts with - only after --, where every
# word is a name.
_kelvor() {
  local cur prev words cword
  _init_completion || return

  local word
  for word in "${words[@]:1:cword-1}"; do
    case $word in
      --) _filedir; return ;;
      -h | --help | --version) return ;;  # the program answers and ends
    esac
  done

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--help --version --check --' -- "$cur")
    return
  fi
  [[ $prev == --check ]] || mapfile -t COMPREPLY < <(compgen -W 'INIT' -- "$cur")
  _filedir
  # Before --, a word that starts with - is an option: no such names.
  local i
  for i in "${!COMPREPLY[@]}"; do
    if [[ ${COMPREPLY[i]} == -* ]]; then unset 'COMPREPLY[i]'; fi
  done
} && complete -F _kelvor kelvor
