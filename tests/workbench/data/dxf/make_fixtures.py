#!/usr/bin/python3
"""Writes the DXF drawings that the workbench's import tests read.

Run it with Debian's /usr/bin/python3, where python3-ezdxf is installed:

    /usr/bin/python3 tests/workbench/data/dxf/make_fixtures.py          # rewrite them
    /usr/bin/python3 tests/workbench/data/dxf/make_fixtures.py --check  # compare only

The drawings are committed, so the tests need no Python. --check writes them
into a temporary folder and compares them byte for byte with the committed
ones; ezdxf's dates and GUIDs are fixed for that.

ezdxf writes only well-formed drawings. The broken ones (entities without a
handle, no entities section, no layer table, cut files, garbage) are made by
editing its output line by line.
"""

import argparse
import filecmp
import hashlib
import io
import os
import re
import sys
import tempfile

import ezdxf

ezdxf.options.write_fixed_meta_data_for_testing = True

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "..", "..", "..", "examples", "gyor-ipartelep.inp")


# --- Writing -----------------------------------------------------------------

def drawing_lines(doc):
    """The drawing as ezdxf writes it, one list item per line."""
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue().split("\n")[:-1]


def save(folder, name, lines, encoding, line_break="\n"):
    text = line_break.join(lines) + line_break
    with open(os.path.join(folder, name), "wb") as out:
        out.write(text.encode(encoding))


def new_drawing(version, layers):
    doc = ezdxf.new(version)
    # Hungarian layer names, as the engineers' drawings have them.
    doc.encoding = "cp1250"
    doc.layers.remove("Defpoints")
    for name in layers:
        doc.layers.add(name)
    return doc


# --- Editing ezdxf's output ----------------------------------------------------
# A drawing is a list of lines: group code, value, group code, value, ...

def pair_index(lines, code, value, start=0):
    """The index of the code line of the first pair (code, value) from start."""
    for i in range(start - start % 2, len(lines) - 1, 2):
        if lines[i].strip() == code and lines[i + 1].strip() == value:
            return i
    raise LookupError(f"no pair {code}/{value}")


def entity_start(lines, handle):
    """The "0" line of the entity whose handle is `handle`."""
    i = pair_index(lines, "5", handle)
    while lines[i].strip() != "0":
        i -= 2
    return i


def without(lines, first, last):
    """Lines outside [first, last)."""
    return lines[:first] + lines[last:]


def section(lines, name):
    """[first, last) of a section, from its "0"/"SECTION" to after its "0"/"ENDSEC"."""
    first = pair_index(lines, "2", name) - 2
    return first, pair_index(lines, "0", "ENDSEC", first) + 2


def layer_table(lines):
    """[first, last) of the layer table, and of the entries inside it."""
    first = pair_index(lines, "2", "LAYER") - 2
    entries = pair_index(lines, "0", "LAYER", first)
    end = pair_index(lines, "0", "ENDTAB", first)
    return (first, end + 2), (entries, end)


# --- The drawings --------------------------------------------------------------

def r12_plan():
    """A plan as an older program writes it: R12, POINT, LINE and POLYLINE.

    Entities in order: points A (FORRASOK), B (UTAK), C (FORRASOK), a LINE on
    FORRASOK, a road polyline on UTAK, a closed building polyline on
    ÉPÜLETEK, and point D (FORRASOK).
    """
    doc = new_drawing("R12", ["FORRASOK", "UTAK", "ÉPÜLETEK"])
    msp = doc.modelspace()
    handles = {}
    handles["A"] = msp.add_point((650120.5, 240310.25), dxfattribs={"layer": "FORRASOK"}).dxf.handle
    handles["B"] = msp.add_point((650200, 240400), dxfattribs={"layer": "UTAK"}).dxf.handle
    handles["C"] = msp.add_point((650130, 240320.75), dxfattribs={"layer": "FORRASOK"}).dxf.handle
    msp.add_line((650000, 240000), (650010, 240010), dxfattribs={"layer": "FORRASOK"})
    msp.add_polyline2d([(0, 0), (100, 0), (100, 50), (200, 50)], dxfattribs={"layer": "UTAK"})
    msp.add_polyline2d([(10, 20), (30, 20), (30, 40)], close=True, dxfattribs={"layer": "ÉPÜLETEK"})
    handles["D"] = msp.add_point((650140, 240330), dxfattribs={"layer": "FORRASOK"}).dxf.handle
    return drawing_lines(doc), handles


def r2000_plan():
    """A newer plan: R2000, LWPOLYLINE, with brace groups around decoys.

    On UTAK a four-vertex LWPOLYLINE carries application data and extended
    data in brace groups; inside them stand a layer FALAK and a coordinate
    pair, which must never be read as the entity's own. On FALAK: an MTEXT
    whose text holds a brace pair, then a wall LWPOLYLINE, a POLYLINE right
    after it and another LWPOLYLINE right after that.
    """
    doc = new_drawing("R2000", ["UTAK", "FALAK"])
    doc.appids.new("VELORA")
    msp = doc.modelspace()
    msp.add_mtext("{\\fArial|b0;Zajfal}", dxfattribs={"layer": "FALAK"})
    road = msp.add_lwpolyline([(0, 0), (100.25, 0), (100.25, 50), (200, 50.5)], dxfattribs={"layer": "UTAK"})
    road.set_app_data("{VELORA", [(8, "FALAK"), (10, (1.5, 2.5))])
    road.set_xdata("VELORA", [(1002, "{"), (1000, "FALAK"), (1002, "}")])
    msp.add_lwpolyline([(0, 0), (10, 0), (10, 5)], dxfattribs={"layer": "FALAK"})
    msp.add_polyline2d([(10, 5), (20, 5)], dxfattribs={"layer": "FALAK"})
    msp.add_lwpolyline([(20, 5), (30, 5)], dxfattribs={"layer": "FALAK"})
    return drawing_lines(doc)


def example_commands():
    """The commands of the bundled example project, as lists of fields."""
    with open(EXAMPLE, encoding="cp1250") as source:
        for line in source:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                yield fields


def number(text):
    return float(text.replace(",", "."))


def corners(fields):
    """The corners of a "count x y x y ..." run of fields."""
    count = int(fields[0])
    return [(number(fields[1 + 2 * i]), number(fields[2 + 2 * i])) for i in range(count)]


def chains(segments):
    """Segments joined end to start into polylines, in the order given."""
    polylines = []
    for start, end in segments:
        if polylines and polylines[-1][-1] == start:
            polylines[-1].append(end)
        else:
            polylines.append([start, end])
    return polylines


def site_plan():
    """The example project's site plan, each kind of object on its own layer:
    the drawing an engineer would import the project from."""
    commands = list(example_commands())
    doc = new_drawing("R2000", ["PONTFORRASOK", "VIZSGALATI_PONTOK", "TERULETI_FORRASOK", "UTAK",
                                "FALAK", "EPULETEK", "VISSZAVERO_FELULETEK", "RECEPTORHALO"])
    msp = doc.modelspace()

    def of(word):
        return [fields for fields in commands if fields[0] == word]

    for fields in of("ZPOF"):
        msp.add_point((number(fields[2]), number(fields[3])), dxfattribs={"layer": "PONTFORRASOK"})
    for fields in of("ZVIP"):
        msp.add_point((number(fields[2]), number(fields[3])), dxfattribs={"layer": "VIZSGALATI_PONTOK"})
    for fields in of("ZVFF"):
        msp.add_lwpolyline(corners(fields[2:]), close=True, dxfattribs={"layer": "TERULETI_FORRASOK"})
    for layer, word in (("UTAK", "ZVOF"), ("FALAK", "ZFAL")):
        segments = [((number(f[2]), number(f[3])), (number(f[4]), number(f[5]))) for f in of(word)]
        for polyline in chains(segments):
            msp.add_lwpolyline(polyline, dxfattribs={"layer": layer})
    for fields in of("ZEPT"):
        msp.add_polyline2d(corners(fields[3:]), close=True, dxfattribs={"layer": "EPULETEK"})
    for fields in of("ZVIF"):
        msp.add_lwpolyline(corners(fields[4:]), close=True, dxfattribs={"layer": "VISSZAVERO_FELULETEK"})
    for fields in of("ZREC"):
        width, depth = number(fields[1]), number(fields[2])
        cx, cy = number(fields[6]), number(fields[7])
        box = [(cx - width / 2, cy - depth / 2), (cx + width / 2, cy - depth / 2),
               (cx + width / 2, cy + depth / 2), (cx - width / 2, cy + depth / 2)]
        msp.add_lwpolyline(box, close=True, dxfattribs={"layer": "RECEPTORHALO"})
    return drawing_lines(doc)


def garbage():
    """Bytes without any structure, the same every time."""
    data = b""
    block = b"VELORA-4 DXF garbage"
    while len(data) < 4096:
        block = hashlib.sha256(block).digest()
        data += block
    return data


def write_all(folder):
    plan, handles = r12_plan()
    save(folder, "r12_plan.dxf", plan, "cp1250", "\r\n")

    # A: its handle after its layer; C: no handle at all. Only D is left on FORRASOK.
    edited = list(plan)
    a = entity_start(edited, handles["A"])
    handle_pair = edited[a + 2:a + 4]
    layer_at = pair_index(edited, "8", "FORRASOK", a)
    edited = edited[:a + 2] + edited[a + 4:layer_at + 2] + handle_pair + edited[layer_at + 2:]
    c = entity_start(edited, handles["C"])
    edited = without(edited, c + 2, c + 4)
    save(folder, "r12_without_handles.dxf", edited, "cp1250", "\r\n")

    save(folder, "r12_no_entities.dxf", without(plan, *section(plan, "ENTITIES")), "cp1250", "\r\n")
    table, entries = layer_table(plan)
    save(folder, "r12_empty_layer_table.dxf", without(plan, *entries), "cp1250", "\r\n")
    save(folder, "r12_no_layer_table.dxf", without(plan, *table), "cp1250", "\r\n")
    save(folder, "r12_cut_before_entities.dxf", plan[:table[1]], "cp1250", "\r\n")
    # Cut after D's X coordinate: the last point has no Y.
    d = entity_start(plan, handles["D"])
    save(folder, "r12_cut_in_entity.dxf", plan[:pair_index(plan, "10", "650140.0", d) + 2], "cp1250", "\r\n")

    save(folder, "r2000_plan.dxf", r2000_plan(), "cp1250")
    save(folder, "gyor_ipartelep.dxf", site_plan(), "cp1250")
    with open(os.path.join(folder, "garbage.dxf"), "wb") as out:
        out.write(garbage())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare freshly made drawings with the committed ones")
    arguments = parser.parse_args()
    if not arguments.check:
        write_all(HERE)
        return 0
    with tempfile.TemporaryDirectory() as folder:
        write_all(folder)
        names = sorted(os.listdir(folder))
        _, differ, missing = filecmp.cmpfiles(HERE, folder, names, shallow=False)
        for name in differ + missing:
            print(f"{name}: differs from what the script makes", file=sys.stderr)
        return 1 if differ or missing else 0


if __name__ == "__main__":
    sys.exit(main())
