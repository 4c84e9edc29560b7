#!/usr/bin/env bash
# The client record screen under a real X server, as an advisor uses it: typed boxes survive
# an error box and the click that follows, and typing after the client search goes where the
# user clicked; the client card prints from the launcher. Run by ctest through xvfb-run, with a
# window manager (openbox) or without one:
#   AnagraficaSottoX.sh <build folder> [wm|nowm]
set -euo pipefail
build=$1
modo=${2:-wm}
lavoro=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$lavoro"' EXIT

if [ "$modo" = wm ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  # Up once the root window names the active window (no window manager: no such property).
  for _ in $(seq 50); do xdotool getactivewindow >/dev/null 2>&1 && break; sleep 0.1; done
fi

"$build/tools/creacartella/tarsendo-creacartella" --demo "$lavoro/demo" >/dev/null
db="$lavoro/demo/dati/DEMO/DatiQZ.mdb"
"$build/tools/lanciatore/tarsendo-lanciatore" "$lavoro/demo/tarsendo.ini" GesCliC >"$lavoro/log" 2>&1 &

fallito=0
atteso() { # text expected, value found
  if [ "$1" != "$2" ]; then echo "FALLITO: $3: atteso '$1', trovato '$2'"; fallito=1; else echo "ok: $3"; fi
}
# Waits until the screen's caption reads the text (the screen acts on its own event-loop turns).
titolo() {
  for _ in $(seq 50); do [ "$(xdotool getwindowname "$w")" = "$1" ] && break; sleep 0.1; done
  xdotool getwindowname "$w"
}
clic() { # x y inside the screen
  xdotool mousemove --window "$w" "$1" "$2" click 1
  sleep 0.5
}
sql() { sqlite3 "$db" "$1"; }
# The window whose name holds the text; the run stops when it does not come.
trova() {
  local id
  id=$(timeout 10 xdotool search --sync --name "$1" 2>/dev/null | head -1 || true)
  if [ -z "$id" ]; then echo "FALLITO: nessuna finestra '$1'" >&2; exit 1; fi
  echo "$id"
}
# Brings a window of the program in front (without a window manager: the X focus).
davanti() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
  sleep 0.3
}

w=$(trova "GESTIONE ANAGRAFICHE")
davanti "$w"
# Points inside the screen (pixels from its top left corner): a label that takes no focus and
# the address box (Txt(5)).
etichetta=(36 105)
indirizzo=(266 105)
salva=(122 510)

# A new client: the code box left at 0 gives the next code.
# The next code is counted below the generic client 9999999.
nuovo=$(( $(sql "SELECT MAX(CliCodice) FROM Clienti WHERE CliCodice < 9999999") + 1 ))
xdotool key Tab
atteso "INSERIMENTO ANAGRAFICHE" "$(titolo "INSERIMENTO ANAGRAFICHE")" "codice 0: nuovo cliente"
xdotool key Down Down
xdotool type --delay 30 "PROVA NUOVO"
for _ in $(seq 11); do xdotool key Down; sleep 0.05; done
# Birth date 31/02/2024: the year's check fails with its message.
xdotool type --delay 60 "31022024"
avviso=$(trova "ERRORE N. 16")
davanti "$avviso"
xdotool key Return
sleep 0.5
# A click on the screen, then in the address box: neither is an activation of the screen.
clic "${etichetta[@]}"
atteso "INSERIMENTO ANAGRAFICHE" "$(titolo "INSERIMENTO ANAGRAFICHE")" "clic dopo l'errore: ancora inserimento"
# The day box has the focus back: a valid day, then the address.
xdotool key ctrl+a
xdotool type --delay 60 "28"
clic "${indirizzo[@]}"
xdotool type --delay 30 "VIA NUOVA 1"
atteso "INSERIMENTO ANAGRAFICHE" "$(titolo "INSERIMENTO ANAGRAFICHE")" "clic in un box: ancora inserimento"
clic "${salva[@]}"
atteso "GESTIONE ANAGRAFICHE" "$(titolo "GESTIONE ANAGRAFICHE")" "dopo il salvataggio: schermata vuota"
atteso "PROVA NUOVO|VIA NUOVA 1|45350" "$(sql "SELECT CliRagsoc || '|' || CliIndirizzo || '|' || CliNatoIl FROM Clienti WHERE CliCodice = $nuovo")" \
  "il cliente salvato con quanto scritto"

# The client search from the code box.
cf=$(sql "SELECT CliCodiceFiscale FROM Clienti WHERE CliCodice = 2")
xdotool key F4
r=$(trova "RICERCA ANAGRAFICHE")
sleep 0.5
xdotool key Down Down
xdotool type --delay 30 "BIANCHI LUCA"
xdotool key Return
sleep 0.5
xdotool mousemove --window "$r" 300 190 click --repeat 2 1
atteso "VARIAZIONE ANAGRAFICHE" "$(titolo "VARIAZIONE ANAGRAFICHE")" "cliente scelto nella ricerca"
sleep 0.5
# Back from the search the keyboard is the screen's at once, without a click: the card prints
# from its shortcut (in the launcher too) and its preview opens.
xdotool key alt+s
anteprima=$(timeout 10 xdotool search --sync --name "Dati di un Cliente" 2>/dev/null | head -1 || true)
atteso "si" "$([ -n "$anteprima" ] && echo si || echo no)" "anteprima della scheda cliente"
if [ -n "$anteprima" ]; then
  davanti "$anteprima"
  xdotool key Escape
fi
# The search again after the print, left without a choice: the client stays on the screen.
r=$(trova "RICERCA ANAGRAFICHE")
davanti "$r"
xdotool key alt+u
sleep 0.5
# A click in the address box and typing there, then the save (and the search again, left).
clic "${indirizzo[@]}"
xdotool key ctrl+a
xdotool type --delay 30 "VIA NUOVA 2"
clic "${salva[@]}"
r=$(trova "RICERCA ANAGRAFICHE")
davanti "$r"
xdotool key alt+u
sleep 0.5
atteso "$cf|VIA NUOVA 2" "$(sql "SELECT CliCodiceFiscale || '|' || CliIndirizzo FROM Clienti WHERE CliCodice = 2")" \
  "dopo la ricerca si scrive dove si e' cliccato; il codice fiscale resta"
exit $fallito
