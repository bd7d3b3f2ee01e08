"""Reads the program's window through AT-SPI, as assistive technology does: which control has
the focus, the texts of a grid's cells, the error box. Needs the session's bus in the
environment before it is first used."""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def enable_accessibility(session):
    """Tells applications on the session's bus that assistive technology listens, as a screen
    reader's start does; Qt turns its bridge on when it starts."""
    session.run_quiet(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                       "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set",
                       "org.a11y.Status", "IsEnabled", "<true>"])


def application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_name() == name:
                return app
        except gi.repository.GLib.Error:
            continue
    return None


def walk(node, depth=0, limit=12):
    """Every object under `node`, the node first; a grid's cells are not gone into."""
    yield node
    if depth >= limit:
        return
    try:
        role = node.get_role()
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    if role == Atspi.Role.TABLE:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        if child is not None:
            yield from walk(child, depth + 1, limit)


def find(root, role=None, name=None):
    for node in walk(root):
        try:
            if (role is None or node.get_role() == role) and (name is None or
                                                              node.get_name() == name):
                return node
        except gi.repository.GLib.Error:
            continue
    return None


def cell_texts(table):
    texts = []
    for column in range(table.get_n_columns()):
        cell = table.get_accessible_at(0, column)
        texts.append(cell.get_name() if cell is not None else None)
    return texts


def focused(root):
    """The name and role of the object that has the focus, or None."""
    for node in walk(root):
        try:
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                return node.get_name(), node.get_role_name()
        except gi.repository.GLib.Error:
            continue
    return None


def windows(app):
    result = []
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if window is not None:
            result.append(window)
    return result


def texts_under(node):
    """Names, descriptions and texts of everything under `node`."""
    found = []
    for child in walk(node):
        try:
            found += [child.get_name(), child.get_description()]
            text = child.get_text_iface()
            if text is not None:
                found.append(text.get_text(0, text.get_character_count()))
        except gi.repository.GLib.Error:
            continue
    return [t for t in found if t]
