#!/usr/bin/env bash
# The interactive host in a real terminal: tmux runs it on the demo machine, the keys go in as
# a person types them, and the screen (capture-pane) is checked after each step.
#   interactive_test.sh native|wine HOST-COMMAND...   (the ravelin-host command line before
#   "interactive"; wine: it runs under scripts/wine-run, and the console hands Ctrl+D on as a
#   character, so the end of the input needs Enter there)
#   RAVELIN_TERMINAL_SECONDS: the whole run's limit (ctest sets it below its own TIMEOUT, so the
#   script fails by itself, with the screen, before ctest kills it); 100 when unset.
set -uo pipefail
mode=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
# tmux and Wine both want a UTF-8 locale for the frames and the name "Données".
export LC_ALL=C.UTF-8
deadline=$((SECONDS + ${RAVELIN_TERMINAL_SECONDS:-100}))
# A server of our own, on a socket of our own: nothing of another run is touched.
socket="ravelin-interactive-$$"
tmx() { tmux -u -L "$socket" "$@"; }
# Made by a cleanup that ran: the watcher below then leaves the prefix alone, since the next
# test may already be running in it.
ended="${TMPDIR:-/tmp}/$socket.ended"
rm -f "$ended"
cleanup() {
  touch "$ended"
  tmx kill-server >/dev/null 2>&1
  [[ -n "${RAVELIN_WINEPREFIX:-}" ]] && bash "$here/../../scripts/wine-stop" >/dev/null 2>&1
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

command=""
for name in RAVELIN_WINEPREFIX RAVELIN_NETAPI RAVELIN_MPR LC_ALL; do
  [[ -n "${!name:-}" ]] && command+="$name=$(printf '%q' "${!name}") "
done
for arg in "$@"; do command+="$(printf '%q' "$arg") "; done
# The tmux server is a daemon that outlives a script killed outright (SIGKILL, which no trap
# sees): a watcher in the session ends the server once this script is gone without its cleanup.
# Under Wine the program runs apart from the pane's processes: the prefix's wineserver goes first.
stop_wine=""
if [[ -n "${RAVELIN_WINEPREFIX:-}" ]]; then
  stop_wine="RAVELIN_WINEPREFIX=$(printf '%q' "$RAVELIN_WINEPREFIX")"
  stop_wine+=" bash $(printf '%q' "$here/../../scripts/wine-stop");"
fi
watcher="(trap '' HUP; while kill -0 $$ 2>/dev/null; do sleep 1; done;"
watcher+=" if [ -e $(printf '%q' "$ended") ]; then rm -f $(printf '%q' "$ended"); else"
watcher+=" $stop_wine tmux -L $socket kill-server; fi) &"
command="$watcher env $command interactive --demo-machine; echo \"[ravelin-host ended: \$?]\"; sleep 600"

screen() { tmx capture-pane -p -J -S - -E -; }
# The number of the last line that holds anything: later checks look from there on.
mark() { screen | awk 'NF { last = NR } END { print last + 0 }'; }
from=1
fail() {
  echo "FAIL: $1"
  echo "---- the terminal:"
  screen | awk 'NF { last = NR } { line[NR] = $0 }
                END { for (i = 1; i <= last; ++i) print line[i] }'
  exit 1
}
# Waits until a line from the last mark on holds the text.
wait_for() {
  local text=$1 seconds=${2:-60} i
  for ((i = 0; i < seconds * 10; ++i)); do
    # grep reads the whole capture: -q would stop early, and pipefail would count the writer's
    # broken pipe as no match.
    if screen | tail -n +"$from" | grep -F -- "$text" >/dev/null; then return 0; fi
    ((SECONDS < deadline)) || fail "out of time waiting for \"$text\""
    sleep 0.1
  done
  fail "no \"$text\" on the screen after ${seconds}s"
}
# Types a line as a person would (the text, then Enter) and waits for the answer's text.
type_line() {
  # Only what follows is read from now on: the history before the screen goes, so each look at
  # the screen costs the same however long the run has been.
  tmx clear-history
  from=$(mark)
  [[ -n "$1" ]] && tmx send-keys -t demo -l -- "$1"
  tmx send-keys -t demo Enter
  shift
  local text
  for text in "$@"; do wait_for "$text"; done
}

# The checks count lines of the whole history: none may scroll out of it (help pages are long).
tmx start-server \; set-option -g history-limit 100000 \; \
  new-session -d -s demo -x 160 -y 60 "$command" || fail "tmux would not start"
wait_for 'C:\Data\Reports>' 120
wait_for '║   1    June.txt'

# Two files, the built-in clipboard profile.
type_line '1 2' '2 selected'
type_line 'go' '║ 1  Network path to the clipboard' '║ 6  Project server' \
  'Choose 1-6 (Enter: 1), c cancels:'
type_line '1' 'the clipboard now holds:' '\DATA\Reports\June.txt' '\DATA\Reports\May.txt'

# An unshared folder: a listed file and a typed one; the question after the first, then the box.
type_line 'cd C:\Private' 'C:\Private>'
type_line '1' '1 selected'
type_line 'notes.txt' 'added to the panel as a file' '2 selected'
type_line 'go' 'Choose 1-6'
type_line '' 'This item could not be converted. Go on with the next one?' \
  '1 [ Go on ]  2 [ Stop ]' 'Press 1-2'
# help in a box: the page the box names, then the box again.
type_line 'help' 'Help RavelinEng.hlf, topic ItemFailed:' 'Ravelin: an item could not be converted' \
  'Open a link 1-8, Enter goes back:'
type_line '' '1 [ Go on ]  2 [ Stop ]' 'Press 1-2'
type_line '1' 'None of the items could be converted.' 'Press Enter for the button'
type_line 'help' 'topic NotConverted:' 'Ravelin: items that could not be converted'
type_line '' 'None of the items could be converted.' 'Press Enter for the button'
type_line '' 'the clipboard is unchanged:'

# A folder with spaces reached step by step, the quoted command-line profile.
type_line 'cd ..' 'C:\>'
type_line 'cd Data' 'C:\Data>'
type_line 'cd Annual Reports' 'C:\Data\Annual Reports>'
type_line 'Summary 2023.txt' '1 selected'
type_line 'go' 'Choose 1-6'
type_line '5' 'command line:' 'C:\Data\Annual Reports>"\\' '\DATA\Annual Reports\Summary 2023.txt"'

# The non-ASCII folder by its number, the forward-slash profile.
type_line 'cd C:\' 'C:\>'
type_line 'cd 2' 'C:\Données>' '║   1    Café.txt'
type_line '1' '1 selected'
type_line 'go' 'Choose 1-6'
type_line '4' 'the clipboard now holds:' '/Données/Café.txt'

# The menu cancelled: nothing delivered. Before that its help page, and a link followed.
type_line 'go' 'Choose 1-6'
type_line 'help' 'topic ProfileMenu:' 'Ravelin: the profile menu' '1  config.xml' \
  'Open a link 1-5, Enter goes back:'
type_line '2' 'topic Contents:' 'Ravelin: network paths' 'Open a link 1-8'
type_line '' 'Choose 1-6 (Enter: 1), c cancels:'
type_line 'c' 'OpenPlugin -> INVALID_HANDLE_VALUE' 'the clipboard is unchanged:'

# The dialog: a box toggled, the disabled-free OK; then cancelled after a toggle.
type_line 'config' '║ [ ] Include hidden shares (name$)' \
  'Toggle a box by its number; Enter or 0: OK, c cancels:'
type_line '1 3' '║ [x] Include hidden shares (name$)' '║ [x] Take the first matching share'
type_line '' 'Configure -> 1: the options were stored' \
  'isHidden=1, isSystem=0, isFirstMatch=1, enumXML=1, enumNet=1, enumReg=1'
type_line 'config' '║ [x] Include hidden shares (name$)'
type_line '2' '║ [x] Include special (administrative) shares'
type_line 'help' 'topic Config:' 'Ravelin: the options dialog' 'Enter goes back:'
type_line '' '║ [x] Include special (administrative) shares' 'Toggle a box by its number'
type_line 'c' 'Configure -> 0: nothing stored'

# The F1 key where the terminal hands it on (Wine's console keeps it): the plug-in's contents.
if [[ $mode == native ]]; then
  from=$(mark)
  tmx send-keys -t demo F1 Enter
  wait_for 'topic Contents:'
  type_line '' 'C:\Données>'
fi

# Every topic of the help file, by its name, shows its title.
help_file="$here/../../lang/RavelinEng.hlf"
topics=$(awk '{ sub(/\r$/, "") }
              /^@[^-+@]/ && !/=/ { name = substr($0, 2); next }
              /^\$/ && name != "" { t = substr($0, 2); gsub(/#/, "", t); sub(/^ +/, "", t);
                                    print name "|" t; name = "" }' "$help_file")
[[ $(wc -l <<<"$topics") -ge 10 ]] || fail "the help file's topics could not be read"
while IFS='|' read -r name title; do
  type_line "help $name" "topic $name:" "$title" 'Enter goes back:'
  type_line '' 'C:\Données>'
done <<<"$topics"

# The end of the input ends the host cleanly.
from=$(mark)
if [[ $mode == wine ]]; then
  tmx send-keys -t demo C-d Enter
else
  tmx send-keys -t demo C-d
fi
wait_for '(end of input)'
wait_for 'ExitFAR; the plug-in is unloaded. Bye.'
wait_for '[ravelin-host ended: 0]'

# The host of another language opens the help file of its own.
left() { echo $((deadline > SECONDS ? deadline - SECONDS : 1)); }
piped=$(printf 'help ProfileMenu\n\nq\n' |
        timeout "$(left)" env "$@" --language Russian interactive --demo-machine 2>&1)
if ! grep -qF -- 'Help RavelinRus.hlf, topic ProfileMenu:' <<<"$piped"; then
  echo "FAIL: the Russian host: no Russian help page"
  echo "$piped"
  exit 1
fi

# Piped input that ends in the middle of a question: taken as Esc, then the host ends.
piped=$(printf '1\ngo\n' | timeout "$(left)" env "$@" interactive --demo-machine 2>&1)
for text in '(end of input: Esc)' 'ExitFAR; the plug-in is unloaded. Bye.'; do
  if ! grep -qF -- "$text" <<<"$piped"; then
    echo "FAIL: piped input: no \"$text\""
    echo "$piped"
    exit 1
  fi
done
echo "interactive ($mode): every step answered on the terminal"
