#!/usr/bin/env python3
"""Writes the shipped report files (reports/*.rpt) that do not exist yet. Run from the repository
root; the files are kept in git, and a file laid out by hand for its screen is never overwritten."""
import os

W = r"C:\KORVAN\WorkQZ.mdb"  # where the designer's copy of the work database was

GENERICO_TESTA = [("", "TCampo1"), ("", "TCampo2"), ("", "TCampo3")]
GENERICO_CORPO = [("Codice", "CCampo1", 12, "S", None), ("Descrizione", "CCampo2", 30, "S", None),
                  ("Dettaglio", "CCampo3", 20, "S", None), ("Data", "CCampo4", 10, "C", None),
                  ("Importo", "CNumero1", 14, "D", 2), ("Quote", "CNumero2", 12, "D", 3)]
GENERICO_PIEDE = [("Totale", "PNumero1", 2)]

SPECIALI = {
    "CmxProd": dict(testa=[("Prodotto", "TCampo1"), ("", "TCampo2"), ("Valore quota", "TCampo3"),
                           ("Costo medio", "TCampo4"), ("Scostamento", "TCampo6")],
                    corpo=[("N.", "CCampo1", 5, "D", None), ("Mandato", "CCampo2", 12, "S", None),
                           ("Intestatario", "CCampo3", 28, "S", None), ("Costo medio", "CCampo4", 12, "D", None),
                           ("Differenza", "CNumero1", 12, "D", 2), ("%", "CCampo5", 7, "D", None),
                           ("Saldo", "CCampo6", 12, "D", None), ("Imp. lordo", "CNumero2", 12, "D", 2),
                           ("Imp. netto", "CNumero3", 12, "D", 2)],
                    piede=[], orizzontale=True),
}

TITOLI = {}
with open("src/app/Stampe.cpp", encoding="utf-8") as f:
    for riga in f:
        riga = riga.strip()
        if riga.startswith('QStringLiteral("') and riga.endswith('"),') and riga[16:26].strip() and len(riga) > 30:
            testo = riga[len('QStringLiteral("'):-3]
            if len(testo) > 10 and testo[10:11] != "" and testo[:10].strip() and testo[9] == " " or testo[:10].strip() == "ScadPoliz":
                TITOLI[testo[:10].strip()] = testo[10:].strip()
for k, t in [("Piramide", "Piramide del portafoglio"), ("UltVisiN", "Visite: clienti non visitati"),
             ("InterMedi", "Interessi medi del periodo"), ("CliEtic", "Anagrafiche: Etichette"),
             ("Pensioni", "Situazione fondi pensione")]:
    TITOLI.setdefault(k, t)


def scrivi(chiave, titolo):
    s = SPECIALI.get(chiave, {})
    testa = s.get("testa", GENERICO_TESTA)
    corpo = s.get("corpo", GENERICO_CORPO)
    piede = s.get("piede", GENERICO_PIEDE)
    tab_corpo = s.get("corpo_tabella", "PrtCorpo")
    tabelle = ["PrtTesta", tab_corpo] + (["PrtPiede"] if piede else [])
    righe = [f"# {chiave}: {titolo}", "[REPORT]", f"Titolo={titolo}", "Pagina=A4",
             "Orientamento=" + ("Orizzontale" if s.get("orizzontale") else "Verticale"),
             "Copie=1", "NumeriPagina=Si", "Data=Si", "Connessione=KORVAN", "", "[TABELLE]"]
    righe += [f"{t}={W}" for t in tabelle]
    righe += ["", "[TESTA]"] + [f"Campo={e}|PrtTesta.{c}" for e, c in testa]
    righe += ["", "[CORPO]", f"Tabella={tab_corpo}"]
    for e, c, w, a, d in corpo:
        righe.append(f"Colonna={e}|{c}|{w}|{a}" + (f"|{d}" if d is not None else ""))
    if piede:
        righe += ["", "[PIEDE]"] + [f"Campo={e}|PrtPiede.{c}|{d}" for e, c, d in piede]
    if os.path.exists(f"reports/{chiave}.rpt"):
        return
    with open(f"reports/{chiave}.rpt", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(righe) + "\n")


for k, t in TITOLI.items():
    scrivi(k, t)
print(len(TITOLI), "report")
