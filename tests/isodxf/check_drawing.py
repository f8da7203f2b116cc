"""Loads a DXF drawing the way a careful CAD reader would and prints what the
converter's tests check, one fact per line:

    problems N          recover and audit findings that are errors
    problem CODE TEXT   each of them
    layer NAME
    polyline LAYER VERTICES CLOSED
    text LAYER X Y TEXT

Needs Debian's python3-ezdxf, which only /usr/bin/python3 can load.
"""
import sys

from ezdxf import recover


def main(path):
    sys.stdout.reconfigure(encoding="utf-8")
    doc, auditor = recover.readfile(path)
    problems = list(auditor.errors) + list(doc.audit().errors)
    print("problems", len(problems))
    for problem in problems:
        print("problem", problem.code, problem.message)
    for layer in doc.layers:
        print("layer", layer.dxf.name)
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind == "POLYLINE":
            print("polyline", entity.dxf.layer, len(entity.vertices), int(entity.is_closed))
        elif kind == "TEXT":
            x, y = entity.dxf.insert[0], entity.dxf.insert[1]
            print("text", entity.dxf.layer, repr(x), repr(y), entity.dxf.text)
        else:
            print("other", kind)


if __name__ == "__main__":
    main(sys.argv[1])
