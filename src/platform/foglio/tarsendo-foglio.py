#!/usr/bin/python3
"""Drives LibreOffice Calc for the program through UNO. One JSON request per line on standard
input, one JSON answer per line on standard output ({"ok": true, ...} or {"ok": false,
"errore": "..."}). Requests: apri {file}, fogli, scrivi {foglio, riga, colonna, valore},
leggi {foglio, riga, colonna}, ricalcola, mostra, chiudi {modo: salva|no|utente}, fine.
Rows and columns count from 1, sheets from 0. The answer to apri names the office's processes
and its pipe.

Each bridge starts its own office with a temporary profile. With --nascosto the work is hidden:
the office runs headless, the workbook is opened read-only (it is never saved) and the office
ends with the work. Otherwise a workbook shown and left to the user stays open; a watcher
(this program with --sorveglia) then ends that office when the user closes the workbook, and
removes the profile. With --headless (or without a display) the office shows nothing, and the
watcher also ends it when the program that asked for it has ended.

An office that dies makes the request fail, and the lock file it left beside the workbook is
removed; so is one found beside a workbook to open that names a profile of ours already gone."""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

ATTESA_FINE = 20


def prop(nome, valore):
    p = PropertyValue()
    p.Name = nome
    p.Value = valore
    return p


def vivo(pid):
    """The task runs (an ended task not yet reaped counts as ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            stato = f.read()
    except OSError:
        return False
    return stato[stato.rfind(")") + 2:][:1] not in ("Z", "X", "")


def figli(pid):
    r = []
    for f in glob.glob("/proc/%d/task/*/children" % pid):
        try:
            with open(f) as c:
                r += [int(x) for x in c.read().split()]
        except OSError:
            pass
    return r


def attendi_fine(processi, secondi):
    fine = time.time() + secondi
    while any(vivo(p) for p in processi):
        if time.time() > fine:
            return False
        time.sleep(0.1)
    return True


def file_blocco(percorso):
    cartella, nome = os.path.split(os.path.abspath(percorso))
    return os.path.join(cartella, ".~lock." + nome + "#")


def togli_blocco(blocco, profilo):
    """Removes the lock file when our own office wrote it (it names our profile)."""
    if not blocco:
        return
    try:
        with open(blocco, encoding="utf-8", errors="replace") as f:
            nostro = uno.systemPathToFileUrl(profilo) in f.read()
        if nostro:
            os.remove(blocco)
    except OSError:
        pass


def togli_blocco_orfano(blocco):
    """Removes a lock file written by an office of ours that is gone: it names a temporary
    profile of ours that no longer exists."""
    try:
        with open(blocco, encoding="utf-8", errors="replace") as f:
            indirizzo = f.read().strip().rstrip(";").split(",")[-1]
        profilo = uno.fileUrlToSystemPath(indirizzo)
        if os.path.basename(profilo).startswith("tarsendo-foglio-") and not os.path.isdir(profilo):
            os.remove(blocco)
    except Exception:
        pass


def connetti(tubo):
    locale = uno.getComponentContext()
    risolutore = locale.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", locale)
    contesto = risolutore.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % tubo)
    return contesto.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", contesto)


def chiudi_ufficio(desktop, processi, profilo, blocco, lanciato=None):
    """Ends the office, waits for its processes (killing them when they hang), removes its lock
    file and its profile."""
    try:
        if desktop is not None:
            desktop.terminate()
    except Exception:
        pass
    if lanciato is not None:
        try:
            lanciato.wait(timeout=ATTESA_FINE)
        except Exception:
            pass
    if not attendi_fine(processi, ATTESA_FINE):
        for p in processi:
            try:
                os.kill(p, 9)
            except OSError:
                pass
        if lanciato is not None:
            lanciato.wait()
        attendi_fine(processi, 5)
    togli_blocco(blocco, profilo)
    shutil.rmtree(profilo, ignore_errors=True)


class UfficioMorto(RuntimeError):
    pass


class Ponte:
    def __init__(self, nascosto, senza_schermo):
        self.nascosto = nascosto
        self.senza_schermo = senza_schermo or nascosto
        self.doc = None
        self.lasciato = None  # the workbook left open for the user
        self.mostrato = False
        self.blocco = None
        self.processo = None
        self.processi = []
        self.profilo = tempfile.mkdtemp(prefix="tarsendo-foglio-")
        self.tubo = "tarsendo_foglio_%d" % os.getpid()
        self.desktop = None
        self.morto = False

    def avvia(self):
        programma = "/usr/bin/soffice" if os.path.exists("/usr/bin/soffice") else "soffice"
        comando = [programma, "--headless" if self.senza_schermo else "--invisible", "--norestore", "--nologo",
                   "--nodefault", "--nolockcheck", "--accept=pipe,name=%s;urp;" % self.tubo,
                   "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profilo)]
        self.processo = subprocess.Popen(comando, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        fine = time.time() + 60
        while True:
            try:
                self.desktop = connetti(self.tubo)
                break
            except Exception:
                if time.time() > fine or self.processo.poll() is not None:
                    raise RuntimeError("IL PROGRAMMA DI CALCOLO NON PARTE")
                time.sleep(0.2)
        # The launcher and the office it started.
        self.processi = [self.processo.pid] + figli(self.processo.pid)

    def vivo(self):
        return not self.morto and self.processo is not None and self.processo.poll() is None and all(
            vivo(p) for p in self.processi)

    def verifica(self):
        """Fails when the office has ended: its lock file goes, nothing it held is kept."""
        if self.processo is None:
            return
        if self.vivo():
            try:
                # A round trip: the office answers only while it lives.
                self.desktop.getCurrentFrame()
                if self.vivo():
                    return
            except Exception:
                pass
        self.morto = True
        self.doc = None
        self.lasciato = None
        togli_blocco(self.blocco, self.profilo)
        raise UfficioMorto("IL PROGRAMMA DI CALCOLO SI È CHIUSO")

    def apri(self, r):
        if self.desktop is None:
            self.avvia()
        percorso = os.path.abspath(r["file"])
        url = uno.systemPathToFileUrl(percorso)
        argomenti = [prop("Hidden", True)]
        if self.nascosto:
            argomenti.append(prop("ReadOnly", True))
        else:
            self.blocco = file_blocco(percorso)
            togli_blocco_orfano(self.blocco)
        self.doc = self.desktop.loadComponentFromURL(url, "_blank", 0, tuple(argomenti))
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
        self.mostrato = True
        if self.senza_schermo:
            return {}
        self.doc.CurrentController.Frame.ContainerWindow.setVisible(True)
        # An office that cannot show a window ends right after being asked to.
        fine = time.time() + 1
        while time.time() < fine and self.vivo():
            time.sleep(0.1)
        return {}

    def chiudi(self, r):
        modo = r.get("modo", "no")
        if modo == "salva":
            self.doc.store()
        if modo == "utente" and self.mostrato and not self.nascosto:
            # The shown workbook stays open: saving it is the user's choice.
            self.lasciato = self.doc
            self.doc = None
            return {}
        self.doc.close(True)
        self.doc = None
        return {}

    def termina(self):
        if self.processo is None:
            shutil.rmtree(self.profilo, ignore_errors=True)
            return
        try:
            self.verifica()
        except UfficioMorto:
            pass
        if self.lasciato is not None and self.vivo():
            try:
                self.sorveglia()
                return
            except Exception:
                # Without a watcher nobody would end the office: it ends now, the workbook unsaved.
                self.doc, self.lasciato = self.lasciato, None
        try:
            # An open workbook is closed unsaved, leaving no lock file behind.
            if self.doc is not None:
                self.doc.close(True)
                self.doc = None
        except Exception:
            pass
        chiudi_ufficio(None if self.morto else self.desktop, self.processi, self.profilo, self.blocco,
                       self.processo)

    def sorveglia(self):
        """Hands the office of the shown workbook to a watcher that outlives this bridge."""
        stato = {"tubo": self.tubo, "processi": self.processi, "profilo": self.profilo, "blocco": self.blocco,
                 "file": self.lasciato.getURL(), "programma": os.getppid(), "senza_schermo": self.senza_schermo}
        subprocess.Popen([sys.executable, os.path.abspath(__file__), "--sorveglia", json.dumps(stato)],
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)


def aperta(desktop, url):
    """The workbook of that address is still open in the office."""
    componenti = desktop.Components.createEnumeration()
    while componenti.hasMoreElements():
        c = componenti.nextElement()
        if hasattr(c, "getURL") and c.getURL() == url:
            return c
    return None


def sorvegliante(stato):
    """Ends the office when the user has closed the workbook (or the office itself), or, for an
    office that shows nothing, when the program that asked for it has ended."""
    processi = stato["processi"]
    desktop = None
    try:
        desktop = connetti(stato["tubo"])
        doc = aperta(desktop, stato["file"])
        while doc is not None and all(vivo(p) for p in processi):
            if stato["senza_schermo"] and not vivo(stato["programma"]):
                doc.close(True)
                break
            time.sleep(0.5)
            # The user may save it under another name: the workbook is followed by identity.
            componenti = desktop.Components.createEnumeration()
            trovato = False
            while componenti.hasMoreElements():
                if componenti.nextElement() == doc:
                    trovato = True
                    break
            if not trovato:
                break
    except Exception:
        pass
    chiudi_ufficio(desktop if all(vivo(p) for p in processi) else None, processi, stato["profilo"],
                   stato["blocco"])


def main():
    if "--sorveglia" in sys.argv:
        sorvegliante(json.loads(sys.argv[sys.argv.index("--sorveglia") + 1]))
        return
    senza_schermo = "--headless" in sys.argv or not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
    ponte = Ponte("--nascosto" in sys.argv, senza_schermo)
    for riga in sys.stdin:
        op = None
        try:
            r = json.loads(riga)
            op = r.get("op")
            if op == "fine":
                break
            if ponte.morto:
                raise UfficioMorto("IL PROGRAMMA DI CALCOLO SI È CHIUSO")
            if op != "apri" and ponte.doc is None:
                raise RuntimeError("NESSUNA CARTELLA APERTA")
            risposta = getattr(ponte, op)(r) if op in ("apri", "fogli", "scrivi", "leggi", "ricalcola", "mostra",
                                                       "chiudi") else None
            if risposta is None:
                raise RuntimeError("RICHIESTA SCONOSCIUTA")
            ponte.verifica()
            risposta["ok"] = True
        except Exception as e:
            try:
                ponte.verifica()
            except UfficioMorto as m:
                e = m
            except Exception:
                pass
            risposta = {"ok": False, "errore": str(e) or e.__class__.__name__}
        if op == "apri" and ponte.processi:
            risposta.update({"processi": ponte.processi, "tubo": ponte.tubo})
        sys.stdout.write(json.dumps(risposta) + "\n")
        sys.stdout.flush()
    ponte.termina()


if __name__ == "__main__":
    main()
