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
    # The yearly return: the client's code and name ride on every row of the body.
    "SitAnnua": dict(testa=[("Cliente", "PrtCorpo.CCampo9"), ("", "PrtCorpo.CCampo10")],
                     tabelle=["PrtCorpo"],
                     corpo=[("ANNO", "CCampo1", 6, "C", None), ("SALDO INIZ.", "CCampo2", 12, "D", None),
                            ("VERSAM.", "CCampo3", 12, "D", None), ("TRASFER. +", "CCampo13", 12, "D", None),
                            ("TRASFER. -", "CCampo14", 12, "D", None), ("PRELIEVI", "CCampo4", 12, "D", None),
                            ("INV. EFFETT.", "CCampo5", 12, "D", None), ("SALDO FIN.", "CCampo6", 12, "D", None),
                            ("% ASS.", "CCampo7", 8, "D", None), ("%ASS>", "CCampo12", 8, "D", None),
                            ("% TIR", "CCampo8", 8, "D", None), ("%TIR >", "CCampo11", 8, "D", None)],
                     piede=[], orizzontale=True),
}

# The asset-class reports print the rows of BuoniCattivi: the pyramid, and the class report in
# every variant its name can take (P: a group left out; 3 or 2: both or one amount typed; D: two
# totals; S: an amount added).
BC_TESTA = [("Clienti", "BuoniCattivi.ClaCodici"), ("Data", "BuoniCattivi.ClaData|data")]
SPECIALI["Piramide"] = dict(
    testa=BC_TESTA + [("Totale", "BuoniCattivi.ClaSaldoTotale|2"), ("Totale piramide", "BuoniCattivi.ClaSaldoPiramide|2")],
    tabelle=["BuoniCattivi"], corpo_tabella="BuoniCattivi",
    corpo=[("Base", "ClaFlg3", 5, "C", None), ("Peso base", "ClaPeso3", 9, "D", 2),
           ("Medio", "ClaFlg2", 5, "C", None), ("Peso medio", "ClaPeso2", 9, "D", 2),
           ("Vertice", "ClaFlg1", 6, "C", None), ("Peso vertice", "ClaPeso1", 9, "D", 2),
           ("Gr. 4", "ClaFlgP4", 5, "C", 0), ("Peso 4", "ClaPesoP4", 8, "D", 2),
           ("Gr. 3", "ClaFlgP3", 5, "C", 0), ("Peso 3", "ClaPesoP3", 8, "D", 2),
           ("Gr. 2", "ClaFlgP2", 5, "C", 0), ("Peso 2", "ClaPesoP2", 8, "D", 2),
           ("Gr. 1", "ClaFlgP1", 5, "C", 0), ("Peso 1", "ClaPesoP1", 8, "D", 2)],
    piede=[], orizzontale=True, titolo="Piramide del portafoglio")
for p in ("", "P"):
    for n in ("", "2", "3"):
        for d in ("", "D"):
            for s_ in ("", "S"):
                nome = "BuonCatt" + p + n + d + s_
                corpo = [(f"Classe {k}", f"ClaClasse{k}", 11, "D", 2) for k in range(1, 8)]
                if n:
                    corpo.append(("Importo 1", "ClaClasse8", 11, "D", 2))
                if n == "3":
                    corpo.append(("Importo 2", "ClaClasse9", 11, "D", 2))
                corpo += [("Obblig.", "ClaSaldoFisso", 11, "D", 2), ("Azion.", "ClaSaldoVaria", 11, "D", 2)]
                if p:
                    corpo.append(("Gruppi scelti", "ClaSaldoTotale", 12, "D", 2))
                if d:
                    corpo.append(("Totale piramide", "ClaSaldoPiramide", 12, "D", 2))
                if s_:
                    corpo.append(("Da aggiungere", "ClaImporto", 11, "D", 2))
                testa = BC_TESTA + [("", "BuoniCattivi.ClaNote1"), ("", "BuoniCattivi.ClaNote5"), ("", "BuoniCattivi.ClaNote6")]
                if d:
                    testa += [("", "BuoniCattivi.ClaTitTot1"), ("", "BuoniCattivi.ClaTitTot2")]
                SPECIALI[nome] = dict(testa=testa, tabelle=["BuoniCattivi"], corpo_tabella="BuoniCattivi", corpo=corpo,
                                      piede=[], orizzontale=True,
                                      titolo="Elenchi: 4) Situazione Cliente - Buoni/Cattivi")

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
    tabelle = s.get("tabelle", ["PrtTesta", tab_corpo] + (["PrtPiede"] if piede else []))
    righe = [f"# {chiave}: {titolo}", "[REPORT]", f"Titolo={titolo}", "Pagina=A4",
             "Orientamento=" + ("Orizzontale" if s.get("orizzontale") else "Verticale"),
             "Copie=1", "NumeriPagina=Si", "Data=Si", "Connessione=KORVAN", "", "[TABELLE]"]
    righe += [f"{t}={W}" for t in tabelle]
    righe += ["", "[TESTA]"] + [f"Campo={e}|{c if '.' in c else 'PrtTesta.' + c}" for e, c in testa]
    if tab_corpo == "BuoniCattivi":
        righe += ["", "; the one row of the report, or the six of the template's filler"]
    righe += ["", "[CORPO]", f"Tabella={tab_corpo}"]
    for e, c, w, a, d in corpo:
        righe.append(f"Colonna={e}|{c}|{w}|{a}" + (f"|{d}" if d is not None else ""))
    if piede:
        righe += ["", "[PIEDE]"] + [f"Campo={e}|PrtPiede.{c}|{d}" for e, c, d in piede]
    if os.path.exists(f"reports/{chiave}.rpt"):
        return
    with open(f"reports/{chiave}.rpt", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(righe) + "\n")


for k, v in SPECIALI.items():
    if "titolo" in v:
        TITOLI[k] = v["titolo"]
for k, t in TITOLI.items():
    scrivi(k, t)
print(len(TITOLI), "report")
