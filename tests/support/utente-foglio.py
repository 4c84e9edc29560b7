#!/usr/bin/python3
"""Plays the user at the workbook the program left open in its office, reached by the office's
pipe: prints "modificata" or "intatta" (the workbook is shown unsaved, or as it was), then saves
it ("salva") or not ("scarta") and closes it, as the user's answer to the save question."""
import sys

import uno

tubo, azione = sys.argv[1], sys.argv[2]
locale = uno.getComponentContext()
risolutore = locale.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", locale)
contesto = risolutore.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % tubo)
desktop = contesto.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", contesto)
componenti = desktop.Components.createEnumeration()
doc = None
while componenti.hasMoreElements():
    c = componenti.nextElement()
    if hasattr(c, "Sheets"):
        doc = c
        break
if doc is None:
    print("nessuna")
    sys.exit(1)
print("modificata" if doc.isModified() else "intatta")
if azione == "salva":
    doc.store()
doc.close(True)
