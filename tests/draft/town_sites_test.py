#!/usr/bin/python3
"""Every kind of generated town, at its smallest, is an input the draft
reads and runs without a warning (through the engine's own reader and
preparation, so the exact run reads it alike), and the draft's map has the
grid's shape. The exact run is left to the bench: here it would only double
the time, most of all under the sanitizers.

    town_sites_test.py VELORA4_DRAFT MAKE_TOWN

The bench measures the draft's error on these sites; a site that warns or
fails would measure nothing, and only a small one is quick enough here.
"""

import os
import subprocess
import sys
import tempfile

GRID = "8"

# What each kind must contain even at the smallest grid: the elements that
# make it that kind of site.
REQUIRED_COMMANDS = {
    "blocks": ["ZEPT", "ZVOF", "ZPOF", "ZFRT"],
    "motorway": ["ZVOF", "ZFAL", "ZEPT"],
    "industrial": ["ZEPT", "ZFFF", "ZVFF", "ZPOF", "ZFAL"],
    "terrain": ["ZMBF", "ZVOF", "ZEPT", "ZPOF"],
    "mixed": ["ZEPT", "ZFAL", "ZVOF", "ZPOF", "ZFRT"],
    "village": ["ZEPT", "ZFAL", "ZVOF", "ZPOF"],
    "slope": ["ZMBF", "ZFAL", "ZEPT", "ZVOF", "ZPOF"],
}

FORBIDDEN = ("FIGYELEM", "Hibás")


def run(arguments, folder):
    result = subprocess.run(arguments, cwd=folder, capture_output=True, timeout=600)
    text = (result.stdout + result.stderr).decode("cp1250")
    return result.returncode, text


def data_lines(path):
    with open(path, encoding="cp1250") as data:
        return data.read().splitlines()


def check_kind(kind, draft, make_town, folder):
    problems = []
    site = os.path.join(folder, "site.inp")
    again = os.path.join(folder, "again.inp")
    for output in (site, again):
        subprocess.run(["/usr/bin/python3", make_town, output, kind, "--grid", GRID], check=True)
    with open(site, "rb") as first, open(again, "rb") as second:
        site_bytes = first.read()
        if site_bytes != second.read():
            problems.append("two runs of the generator wrote different bytes")
    if b"\r\n" not in site_bytes or b"\n" in site_bytes.replace(b"\r\n", b""):
        problems.append("the site's lines do not all end in CR LF")
    commands = {line.split()[0] for line in site_bytes.decode("cp1250").splitlines() if line.strip()}
    missing = [name for name in REQUIRED_COMMANDS[kind] if name not in commands]
    if missing:
        problems.append(f"no {', '.join(missing)} line at --grid {GRID}")

    for arguments in ([draft, "site.inp", "--cpu=1"],):
        code, text = run(arguments, folder)
        name = os.path.basename(arguments[0])
        if code != 0:
            problems.append(f"{name} exited with {code}:\n{text}")
        flagged = [line.strip() for line in text.splitlines()
                   if any(word in line for word in FORBIDDEN)]
        problems += [f"{name} printed: {line}" for line in flagged[:5]]
        if len(flagged) > 5:
            problems.append(f"{name} printed {len(flagged) - 5} more such lines")

    draft_path = os.path.join(folder, "site-vazlat.dat")
    if os.path.exists(draft_path):
        receptors = [line for line in data_lines(draft_path) if line.strip()]
        if len(receptors) != int(GRID) ** 2:
            problems.append(f"{len(receptors)} receptors in site-vazlat.dat, not {int(GRID) ** 2}")
        if not any(float(line.split("\t")[-1]) > 0.0 for line in receptors):
            problems.append("no receptor of the draft map has a level")
    else:
        problems.append("the draft map is missing")
    return problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    # The runs work inside a folder of their own.
    draft, make_town = (os.path.abspath(path) for path in sys.argv[1:])
    failed = False
    for kind in REQUIRED_COMMANDS:
        with tempfile.TemporaryDirectory(prefix=f"town-{kind}-") as folder:
            problems = check_kind(kind, draft, make_town, folder)
        print(f"{kind}: {'ok' if not problems else 'FAILED'}")
        for problem in problems:
            print(f"  {problem}")
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
