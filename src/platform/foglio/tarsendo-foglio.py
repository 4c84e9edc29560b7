#!/usr/bin/python3
"""Drives LibreOffice Calc for the program through UNO. One JSON request per line on standard
input, one JSON answer per line on standard output ({"ok": true, ...} or {"ok": false,
"errore": "..."}). Requests: apri {file}, fogli, scrivi {foglio, riga, colonna, valore},
leggi {foglio, riga, colonna}, ricalcola, mostra, chiudi {modo: salva|no|utente}, fine.
Rows and columns count from 1, sheets from 0. With --nascosto (or without a display) the
office runs headless and nothing is ever shown."""
import json
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(nome, valore):
    p = PropertyValue()
    p.Name = nome
    p.Value = valore
    return p


class Ponte:
    def __init__(self, nascosto):
        self.nascosto = nascosto
        self.doc = None
        self.processo = None
        self.profilo = tempfile.mkdtemp(prefix="tarsendo-foglio-")
        self.tubo = "tarsendo_foglio_%d" % os.getpid()
        self.desktop = None

    def avvia(self):
        programma = "/usr/bin/soffice" if os.path.exists("/usr/bin/soffice") else "soffice"
        comando = [programma, "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                   "--accept=pipe,name=%s;urp;" % self.tubo,
                   "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profilo)]
        comando.insert(1, "--headless" if self.nascosto else "--invisible")
        self.processo = subprocess.Popen(comando, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        locale = uno.getComponentContext()
        risolutore = locale.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", locale)
        fine = time.time() + 60
        while True:
            try:
                contesto = risolutore.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.tubo)
                break
            except Exception:
                if time.time() > fine or self.processo.poll() is not None:
                    raise RuntimeError("IL PROGRAMMA DI CALCOLO NON PARTE")
                time.sleep(0.3)
        self.desktop = contesto.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", contesto)

    def apri(self, r):
        if self.desktop is None:
            self.avvia()
        url = uno.systemPathToFileUrl(os.path.abspath(r["file"]))
        self.doc = self.desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))
        if self.doc is None or not hasattr(self.doc, "Sheets"):
            self.doc = None
            raise RuntimeError("LA CARTELLA DI LAVORO NON SI APRE (FILE IN USO O NON VALIDO)")
        return {}

    def cella(self, r):
        fogli = self.doc.Sheets
        if not 0 <= r["foglio"] < fogli.Count:
            raise RuntimeError("FOGLIO INESISTENTE")
        return fogli.getByIndex(r["foglio"]).getCellByPosition(r["colonna"] - 1, r["riga"] - 1)

    def fogli(self, r):
        return {"fogli": list(self.doc.Sheets.ElementNames)}

    def scrivi(self, r):
        c = self.cella(r)
        v = r["valore"]
        if isinstance(v, (int, float)) and not isinstance(v, bool):
            c.setValue(float(v))
        elif isinstance(v, str) and v.startswith("="):
            c.setFormula(v)
        else:
            c.setString("" if v is None else str(v))
        return {}

    def leggi(self, r):
        c = self.cella(r)
        tipo = c.Type.value
        if tipo == "VALUE" or (tipo == "FORMULA" and c.FormulaResultType2 == 1):
            return {"valore": c.getValue()}
        return {"valore": c.getString()}

    def ricalcola(self, r):
        self.doc.calculateAll()
        return {}

    def mostra(self, r):
        if not self.nascosto:
            self.doc.CurrentController.Frame.ContainerWindow.setVisible(True)
        return {}

    def chiudi(self, r):
        modo = r.get("modo", "no")
        if modo == "salva":
            self.doc.store()
        if modo == "utente" and not self.nascosto:
            # The shown workbook stays open: saving it is the user's choice.
            self.doc = None
            return {}
        self.doc.close(True)
        self.doc = None
        return {}

    def termina(self):
        try:
            # An open workbook is closed unsaved, leaving no lock file behind; a shown one
            # stays with the user.
            if self.doc is not None:
                self.doc.close(True)
                self.doc = None
        except Exception:
            pass
        try:
            if self.desktop is not None and self.nascosto:
                self.desktop.terminate()
        except Exception:
            pass
        if self.processo is not None and self.nascosto:
            try:
                self.processo.wait(timeout=20)
            except Exception:
                self.processo.kill()


def main():
    nascosto = "--nascosto" in sys.argv or not os.environ.get("DISPLAY")
    ponte = Ponte(nascosto)
    for riga in sys.stdin:
        try:
            r = json.loads(riga)
            op = r.get("op")
            if op == "fine":
                break
            if op != "apri" and ponte.doc is None:
                raise RuntimeError("NESSUNA CARTELLA APERTA")
            risposta = getattr(ponte, op)(r) if op in ("apri", "fogli", "scrivi", "leggi", "ricalcola", "mostra",
                                                       "chiudi") else None
            if risposta is None:
                raise RuntimeError("RICHIESTA SCONOSCIUTA")
            risposta["ok"] = True
        except Exception as e:
            risposta = {"ok": False, "errore": str(e) or e.__class__.__name__}
        sys.stdout.write(json.dumps(risposta) + "\n")
        sys.stdout.flush()
    ponte.termina()


if __name__ == "__main__":
    main()
