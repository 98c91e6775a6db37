#!/usr/bin/python3
# A GTK program of someone else's for the menu command tests: a window with a menu bar, or with
# none when its third argument is "--no-menu", writing the items that run, a line each, into
# the log file its first argument names. Its second argument is its title.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

log_path, title = sys.argv[1], sys.argv[2]
with_menu = len(sys.argv) < 4 or sys.argv[3] != "--no-menu"


def write_log(line):
    with open(log_path, "a") as log:
        log.write(line + "\n")


def item(menu, caption, line=None):
    entry = Gtk.MenuItem.new_with_mnemonic(caption)
    if line:
        entry.connect("activate", lambda _: write_log(line))
    menu.append(entry)
    return entry


def submenu(parent, caption):
    entry = Gtk.MenuItem.new_with_mnemonic(caption)
    inner = Gtk.Menu()
    entry.set_submenu(inner)
    parent.append(entry)
    return inner


window = Gtk.Window(title=title)
window.set_default_size(240, 160)
window.connect("destroy", Gtk.main_quit)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
if with_menu:
    bar = Gtk.MenuBar()
    files = submenu(bar, "_File")
    item(files, "_Open\u2026", "menu Open")
    item(files, "Save _As\u2026", "menu Save As")
    files.append(Gtk.SeparatorMenuItem())
    recent = submenu(files, "_Recent")
    item(recent, "first.txt", "menu Recent first")
    item(recent, "second.txt", "menu Recent second")
    edit = submenu(bar, "_Edit")
    item(edit, "_Copy", "menu Copy")
    box.pack_start(bar, False, False, 0)
box.pack_start(Gtk.Label(label=title), True, True, 0)
window.add(box)
window.show_all()
write_log("shown")
Gtk.main()
