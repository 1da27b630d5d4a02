#!/usr/bin/env python3
"""Second reader of an export file, independent of the library's XML layer.

    export_check.py EXPORT KIND MODEL_BIN EXPECTED_BIN MATRIX CONNECTIONS

EXPORT is the file the library wrote; KIND one of ahu, atd, cp, db.
MODEL_BIN holds the model library's node array of the product before the
export transform, EXPECTED_BIN the same after it (both 28-byte nodes),
MATRIX the 16 values of the transform (row-major, acting on column
vectors), CONNECTIONS the number of Connection elements expected.

Checks the element and attribute order of the whole file, that gm_model
decodes to exactly 28 x nNodes bytes equal to EXPECTED_BIN, and that every
connection's position, direction and normal are those of a connection point
of MODEL_BIN carried through MATRIX, the points taken in ascending order.
Prints what is wrong and exits 1, or exits 0.
"""
import base64
import re
import struct
import sys
import xml.etree.ElementTree as ET

BLOCK_ATTRIBUTES = {
    "ahu": [],
    "cp": [],
    "db": [],
    "atd": ["DatabaseAddress", "Orientation", "SupplyAirFlow", "UserCode", "QPDClass", "Name",
            "ClassName"],
}
BLOCK_PROPS = {
    "ahu": ["QPDClass", "Description", "Name", "SupplySize", "ExtractSize", "SupplyAirFlow",
            "ExtractAirFlow", "SupplyPressureDrop", "ExtractPressureDrop", "SoundTitle",
            "SoundGeneration", "SoundSurroundingTotal"],
    "db": ["QPDClass", "Name", "Description", "Note", "SoundTitle", "SoundAttenuation"],
    "cp": ["QPDClass", "Name", "Description", "Note"],
    "atd": ["Name", "Description", "Note"],
}
SIZING = ["Qv_SizingFlow_Limit_Upper_ls", "Qv_SizingFlow_Limit_Lower_ls",
          "dp_SizingFlow_Limit_Upper_Pa", "dp_SizingFlow_Limit_Lower_Pa", "dp_GivenPressure_Pa"]
NODE = struct.Struct("<hh3d")
POSITION, DIRECTION, NORMAL = 4, 5, 6

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)
    return condition


def nodes(data):
    return [NODE.unpack_from(data, i) for i in range(0, len(data), NODE.size)]


def connection_points(data):
    """{point number: {node kind: (x, y, z)}} of a node array."""
    points = {}
    for kind, tag, x, y, z in nodes(data):
        if kind in (POSITION, DIRECTION, NORMAL):
            points.setdefault(tag, {})[kind] = (x, y, z)
    return points


def transform(matrix, v, as_point):
    w = 1.0 if as_point else 0.0
    return tuple(sum(matrix[4 * r + c] * (v + (w,))[c] for c in range(4)) for r in range(3))


def vector_text(element, pid):
    for prop in element.findall("prop"):
        if prop.get("id") == pid:
            return tuple(float(part) for part in (prop.text or "").split(" "))
    return None


def close(a, b):
    return a is not None and len(a) == 3 and all(abs(p - q) < 1e-6 for p, q in zip(a, b))


def check_attribute_order(element, names, what):
    expect(list(element.attrib) == names,
           f"{what}: attributes {list(element.attrib)}, expected {names}")


def main():
    if len(sys.argv) != 7:
        print(__doc__)
        return 2
    path, kind, model_bin, expected_bin, matrix_file, connections = sys.argv[1:]
    model = open(model_bin, "rb").read()
    expected = open(expected_bin, "rb").read()
    matrix = [float(v) for v in open(matrix_file).read().split()]
    text = open(path, "rb").read()
    expect(not text.startswith(b"<?xml"), "the file begins with an XML declaration")
    root = ET.fromstring(text)
    expect(root.tag == "Korrin", f"root is {root.tag}")
    children = list(root)
    tags = [child.tag for child in children]
    expect(tags == ["DuctworkSystem"] * (len(tags) - 1) + ["Block"],
           f"root children {tags}: DuctworkSystem elements, then one Block")
    for system in children[:-1]:
        check_attribute_order(system, ["ID", "Name", "TypeID"], "DuctworkSystem")
        expect(re.fullmatch(r"-?\d+", system.get("ID", "")) is not None, "DuctworkSystem ID")
    block = children[-1]
    check_attribute_order(block, ["id", "zk_system", "zk_system_type",
                                  "IEditHeightAdjustment_MM"] + BLOCK_ATTRIBUTES[kind], "Block")
    expect(block.get("id") == "Block1", f"Block id {block.get('id')}")

    parts = [child.tag for child in block]
    props = [c for c in block if c.tag == "prop"]
    conns = [c for c in block if c.tag == "Connection"]
    expect(parts == ["prop"] * len(props) + ["Connection"] * len(conns) + ["gm_model"],
           f"Block children {parts}: prop, then Connection, then gm_model last")
    expect([p.get("id") for p in props] == BLOCK_PROPS[kind],
           f"Block props {[p.get('id') for p in props]}")
    for prop in block.iter("prop"):
        names = list(prop.attrib)
        expect(names[0] == "id" and names in (["id"], ["id", "info"], ["id", "units"],
                                               ["id", "info", "units"]),
               f"prop attributes {names}")

    gm = block[-1]
    count = int(gm.get("nNodes"))
    check_attribute_order(gm, ["nNodes"], "gm_model")
    encoded = gm.text or ""
    expect(re.fullmatch(r"[A-Za-z0-9+/]*={0,2}", encoded) is not None,
           "gm_model is not plain Base64 without line breaks")
    decoded = base64.b64decode(encoded, validate=True)
    expect(len(decoded) == 28 * count, f"gm_model decodes to {len(decoded)} bytes, "
                                       f"nNodes {count} asks for {28 * count}")
    expect(decoded == expected, "gm_model differs from the model library's geometry")

    expect(len(conns) == int(connections),
           f"{len(conns)} Connection elements, expected {connections}")
    points = connection_points(model)
    last = 0
    for number, conn in enumerate(conns, 1):
        check_attribute_order(conn, ["id", "type", "zk_system", "zk_system_type", "system"],
                              "Connection")
        expect(conn.get("id") == f"Connection{number}", f"Connection id {conn.get('id')}")
        ids = [p.get("id") for p in conn]
        fixed = ["Dimension", "Position", "Direction", "Normal"]
        expect(ids[:4] == fixed, f"Connection{number} props {ids}")
        rest = ids[4:]
        if kind == "ahu":
            expect(rest[:5] == SIZING, f"Connection{number} sizing props {rest}")
            rest = rest[5:]
        expect(rest in ([], ["SoundGeneration"], ["SoundAttenuation"],
                        ["SoundGeneration", "SoundAttenuation"]),
               f"Connection{number} sound props {rest}")
        position = vector_text(conn, "Position")
        found = None
        for point in sorted(p for p in points if p > last):
            nodes_of = points[point]
            if (close(position, transform(matrix, nodes_of[POSITION], True)) and
                    close(vector_text(conn, "Direction"),
                          transform(matrix, nodes_of[DIRECTION], False)) and
                    close(vector_text(conn, "Normal"),
                          transform(matrix, nodes_of[NORMAL], False))):
                found = point
                break
        if expect(found is not None,
                  f"Connection{number} at {position} is no connection point after {last} "
                  "carried through the export transform"):
            last = found

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
