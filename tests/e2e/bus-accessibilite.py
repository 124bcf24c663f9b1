#!/usr/bin/python3
"""What a screen reader hears from the window's live regions, read on the accessibility bus.

Waits for the window's page in the tree (reading it has the web view build its tree), prints
"PRET", then one JSON line per node added to a live region: {"region": the region's id, "texte":
the node's text}. Stops on its standard input's end.
"""
import json
import sys
import threading

import pyatspi
from gi.repository import GLib


def attributs(acc):
    try:
        return dict(a.split(':', 1) for a in acc.getAttributes())
    except Exception:
        return {}


def texte(acc):
    try:
        return acc.queryText().getText(0, -1)
    except Exception:
        return acc.name or ''


def region_de(acc):
    """The id of the live region acc is (its role, without one), or None."""
    a = attributs(acc)
    if a.get('container-live') in ('polite', 'assertive') or acc.getRole() == pyatspi.ROLE_STATUS_BAR:
        return a.get('id') or acc.getRoleName()
    return None


def ajout(ev):
    try:
        if not isinstance(ev.any_data, pyatspi.Accessible):
            return
        region = region_de(ev.source)
        if region is not None:
            print(json.dumps({'region': region, 'texte': texte(ev.any_data)}, ensure_ascii=False), flush=True)
    except Exception as e:  # a node gone before it was read
        print(json.dumps({'erreur': str(e)}), flush=True)


def lire(acc, profondeur=0):
    """Reads the tree down to the page's document; True once the page is there."""
    try:
        if acc.getRoleName() == 'document web' and acc.childCount > 0:
            for i in range(acc.childCount):
                acc.getChildAtIndex(i)
            return True
        return profondeur < 12 and any(lire(acc.getChildAtIndex(i), profondeur + 1)
                                       for i in range(acc.childCount) if acc.getChildAtIndex(i))
    except Exception:
        return False


def attendre_la_page():
    bureau = pyatspi.Registry.getDesktop(0)
    if any(lire(bureau.getChildAtIndex(i)) for i in range(bureau.childCount) if bureau.getChildAtIndex(i)):
        print('PRET', flush=True)
        return False
    return True


def fin():
    sys.stdin.read()
    GLib.idle_add(pyatspi.Registry.stop)


pyatspi.Registry.registerEventListener(ajout, 'object:children-changed:add')
GLib.timeout_add(200, attendre_la_page)
threading.Thread(target=fin, daemon=True).start()
pyatspi.Registry.start()
