"""Process facts read from /proc: a process's descendants and their memory."""

from pathlib import Path


def children_map():
    """{parent pid: [child pids]} for every process visible now."""
    tree = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            text = stat.read_text()
        except OSError:
            continue
        # The command name may hold spaces and parentheses: split after it.
        fields = text[text.rindex(")") + 2:].split()
        tree.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    return tree


def descendants(pid):
    """Every living process below pid, children first."""
    tree, found, todo = children_map(), [], [pid]
    while todo:
        kids = tree.get(todo.pop(0), [])
        found += kids
        todo += kids
    return found


def rss_bytes(pid):
    """Resident set size of one process, 0 when it is gone."""
    try:
        for line in Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


def tree_rss_bytes(pid):
    """Resident set size of pid and all its descendants, added up."""
    return sum(rss_bytes(p) for p in [pid, *descendants(pid)])


def command_name(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return ""


def zombie_children(pid):
    """The children of pid that have ended but were not collected by it."""
    zombies = []
    for child in children_map().get(pid, []):
        try:
            text = Path(f"/proc/{child}/stat").read_text()
        except OSError:
            continue
        if text[text.rindex(")") + 2:].split()[0] == "Z":
            zombies.append(child)
    return zombies
