#!/usr/bin/env python3
"""Independent reader of the IFC files the program writes, with its own
parser of STEP physical files (ISO 10303-21) and its own table of IFC4
(ADD2 TC1) entities.

    ifc_check.py FILE.ifc [EXPORT.xml]

Checks that the file is an IFC4 STEP file; that every instance is of an
entity of the table with that entity's number of attributes; that every
#reference names an instance of the file; that every GlobalId is 22
characters of the IFC alphabet (the first one of 0-3) and unique; that the
product is contained in the storey and typed; that every IfcDistributionPort
is a duct port with a flow direction and a system of IFC4's enumerations,
nested to the product; that the body's triangles name points of its list.
With EXPORT.xml (the export document the file was made from): one port per
Connection, each at the connection's position. Prints what is wrong and
exits 1, or exits 0.
"""
import re
import sys
import xml.etree.ElementTree as ET

# Attribute count of each entity used, IFC4 ADD2 TC1, inherited ones
# included.
ATTRIBUTES = {
    "IFCCARTESIANPOINT": 1, "IFCDIRECTION": 1, "IFCAXIS2PLACEMENT3D": 3,
    "IFCLOCALPLACEMENT": 2, "IFCGEOMETRICREPRESENTATIONCONTEXT": 6,
    "IFCGEOMETRICREPRESENTATIONSUBCONTEXT": 10, "IFCSIUNIT": 4, "IFCUNITASSIGNMENT": 1,
    "IFCPROJECT": 9, "IFCSITE": 14, "IFCBUILDING": 12, "IFCBUILDINGSTOREY": 10,
    "IFCRELAGGREGATES": 6, "IFCRELCONTAINEDINSPATIALSTRUCTURE": 6, "IFCRELNESTS": 6,
    "IFCRELDEFINESBYTYPE": 6, "IFCRELDEFINESBYPROPERTIES": 6, "IFCPROPERTYSET": 5,
    "IFCPROPERTYSINGLEVALUE": 4, "IFCPROPERTYENUMERATEDVALUE": 4, "IFCPROPERTYTABLEVALUE": 8,
    "IFCCARTESIANPOINTLIST3D": 1, "IFCTRIANGULATEDFACESET": 5, "IFCSHAPEREPRESENTATION": 4,
    "IFCPRODUCTDEFINITIONSHAPE": 3,
    "IFCUNITARYEQUIPMENT": 9, "IFCAIRTERMINAL": 9, "IFCDUCTFITTING": 9,
    "IFCUNITARYEQUIPMENTTYPE": 10, "IFCAIRTERMINALTYPE": 10, "IFCDUCTFITTINGTYPE": 10,
    "IFCDISTRIBUTIONPORT": 10,
}
# Entities that are IfcRoot: the first attribute is the GlobalId.
ROOTED = {"IFCPROJECT", "IFCSITE", "IFCBUILDING", "IFCBUILDINGSTOREY", "IFCRELAGGREGATES",
          "IFCRELCONTAINEDINSPATIALSTRUCTURE", "IFCRELNESTS", "IFCRELDEFINESBYTYPE",
          "IFCRELDEFINESBYPROPERTIES", "IFCPROPERTYSET", "IFCUNITARYEQUIPMENT", "IFCAIRTERMINAL",
          "IFCDUCTFITTING", "IFCUNITARYEQUIPMENTTYPE", "IFCAIRTERMINALTYPE",
          "IFCDUCTFITTINGTYPE", "IFCDISTRIBUTIONPORT"}
PRODUCTS = {"IFCUNITARYEQUIPMENT": "IFCUNITARYEQUIPMENTTYPE",
            "IFCAIRTERMINAL": "IFCAIRTERMINALTYPE", "IFCDUCTFITTING": "IFCDUCTFITTINGTYPE"}
FLOW_DIRECTIONS = {"SOURCE", "SINK", "SOURCEANDSINK", "NOTDEFINED"}
SYSTEM_TYPES = set(
    "AIRCONDITIONING AUDIOVISUAL CHEMICAL CHILLEDWATER COMMUNICATION COMPRESSEDAIR "
    "CONDENSERWATER CONTROL CONVEYING DATA DISPOSAL DOMESTICCOLDWATER DOMESTICHOTWATER DRAINAGE "
    "EARTHING ELECTRICAL ELECTROACOUSTIC EXHAUST FIREPROTECTION FUEL GAS HAZARDOUS HEATING "
    "LIGHTING LIGHTNINGPROTECTION MUNICIPALSOLIDWASTE OIL OPERATIONAL POWERGENERATION RAINWATER "
    "REFRIGERATION SECURITY SEWAGE SIGNAL STORMWATER TELEPHONE TV VACUUM VENT VENTILATION "
    "WASTEWATER WATERSUPPLY USERDEFINED NOTDEFINED".split())
GLOBAL_ID = re.compile(r"^[0-3][0-9A-Za-z_$]{21}$")

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)
    return condition


class Ref:
    def __init__(self, number):
        self.number = number

    def __repr__(self):
        return "#%d" % self.number


class Enum:
    def __init__(self, name):
        self.name = name


class Typed:
    def __init__(self, type_name, value):
        self.type_name = type_name
        self.value = value


class Parser:
    """Values of one instance's attribute list, as Python values: str for
    strings, float or int, Ref, Enum, Typed, list, None for $ and '*'."""
    TOKEN = re.compile(r"\s*(?:(#\d+)|('(?:[^']|'')*')|(\.[A-Z_0-9]+\.)|(\$)|(\*)|"
                       r"([-+]?\d+\.\d*(?:E[-+]?\d+)?|[-+]?\d+)|([A-Z_0-9]+)\s*\(|(\()|(\))|(,))")

    def __init__(self, text):
        self.text = text
        self.at = 0

    def fail(self, what):
        raise ValueError("%s at '%s'" % (what, self.text[self.at:self.at + 30]))

    def token(self):
        match = self.TOKEN.match(self.text, self.at)
        if not match:
            self.fail("unreadable")
        self.at = match.end()
        return match

    def value(self, match):
        ref, string, enum, unset, derived, number, typed, opening = match.groups()[:8]
        if ref:
            return Ref(int(ref[1:]))
        if string:
            return string[1:-1].replace("''", "'")
        if enum:
            return Enum(enum[1:-1])
        if unset:
            return None
        if derived:
            return "*"
        if number:
            return float(number) if "." in number else int(number)
        if typed:
            items = self.list_rest()
            if len(items) != 1:
                self.fail("typed value of %d values" % len(items))
            return Typed(typed, items[0])
        if opening:
            return self.list_rest()
        self.fail("unexpected")

    def list_rest(self):
        items = []
        match = self.token()
        if match.group(9):
            return items
        while True:
            items.append(self.value(match))
            match = self.token()
            if match.group(9):
                return items
            if not match.group(10):
                self.fail("no comma")
            match = self.token()


def parse(path):
    text = open(path, encoding="ascii").read()  # STEP files are 7-bit
    expect(text.startswith("ISO-10303-21;"), "no ISO-10303-21 start")
    expect(text.rstrip().endswith("END-ISO-10303-21;"), "no END-ISO-10303-21 end")
    schema = re.search(r"FILE_SCHEMA\(\(\s*'([^']*)'\s*\)\)", text)
    expect(schema and schema.group(1) == "IFC4", "FILE_SCHEMA is not IFC4")
    data = text[text.index("DATA;") + 5:text.rindex("ENDSEC;")]
    instances = {}
    for match in re.finditer(r"#(\d+)\s*=\s*([A-Z0-9_]+)\s*\(", data):
        number, entity = int(match.group(1)), match.group(2)
        parser = Parser(data)
        parser.at = match.end()
        attributes = parser.list_rest()
        end = re.compile(r"\s*;").match(data, parser.at)
        expect(end is not None, "#%d does not end with ';'" % number)
        expect(number not in instances, "#%d is defined twice" % number)
        instances[number] = (entity, attributes)
    return instances


def references(value):
    if isinstance(value, Ref):
        yield value.number
    elif isinstance(value, list):
        for item in value:
            yield from references(item)
    elif isinstance(value, Typed):
        yield from references(value.value)


def check(path, export_path):
    instances = parse(path)
    by_entity = {}
    for number, (entity, attributes) in instances.items():
        by_entity.setdefault(entity, []).append(number)
        if expect(entity in ATTRIBUTES, "#%d: %s is not an entity this file may use" %
                  (number, entity)):
            expect(len(attributes) == ATTRIBUTES[entity], "#%d: %s has %d attributes, not %d" %
                   (number, entity, len(attributes), ATTRIBUTES[entity]))
        for target in references(attributes):
            expect(target in instances, "#%d refers to #%d, which is not in the file" %
                   (number, target))
    if problems:
        return

    ids = [instances[n][1][0] for e in ROOTED for n in by_entity.get(e, [])]
    for global_id in ids:
        expect(isinstance(global_id, str) and GLOBAL_ID.match(global_id),
               "GlobalId %r is not 22 characters of the IFC alphabet" % (global_id,))
    expect(len(set(ids)) == len(ids), "GlobalIds repeat")

    def attribute(number, index):
        return instances[number][1][index]

    products = [n for e in PRODUCTS for n in by_entity.get(e, [])]
    if not expect(len(products) == 1, "%d products, not one" % len(products)):
        return
    product = products[0]
    product_entity = instances[product][0]
    types = [attribute(n, 5).number for n in by_entity.get("IFCRELDEFINESBYTYPE", [])
             if product in [r.number for r in attribute(n, 4)]]
    expect(len(types) == 1 and instances[types[0]][0] == PRODUCTS[product_entity],
           "the product is not typed by one %s" % PRODUCTS[product_entity])
    storeys = by_entity.get("IFCBUILDINGSTOREY", [])
    contained = [n for n in by_entity.get("IFCRELCONTAINEDINSPATIALSTRUCTURE", [])
                 if attribute(n, 5).number in storeys and
                 product in [r.number for r in attribute(n, 4)]]
    expect(len(contained) == 1, "the product is not contained in the storey")
    for name, index in (("IFCSIUNIT", 1),):
        units = {attribute(n, index).name: n for n in by_entity.get(name, [])}
        expect("LENGTHUNIT" in units and attribute(units["LENGTHUNIT"], 2).name == "MILLI" and
               attribute(units["LENGTHUNIT"], 3).name == "METRE", "lengths are not in millimetres")

    nested = {}
    for n in by_entity.get("IFCRELNESTS", []):
        for related in attribute(n, 5):
            nested[related.number] = attribute(n, 4).number
    ports = by_entity.get("IFCDISTRIBUTIONPORT", [])
    for port in ports:
        expect(nested.get(port) == product, "port #%d is not nested to the product" % port)
        direction, kind, system = (attribute(port, i) for i in (7, 8, 9))
        expect(isinstance(direction, Enum) and direction.name in FLOW_DIRECTIONS,
               "port #%d has no flow direction" % port)
        expect(isinstance(kind, Enum) and kind.name == "DUCT", "port #%d is not a duct port" % port)
        expect(isinstance(system, Enum) and system.name in SYSTEM_TYPES,
               "port #%d has no IFC4 system type" % port)

    for faces in by_entity.get("IFCTRIANGULATEDFACESET", []):
        points = attribute(attribute(faces, 0).number, 0)
        for triangle in attribute(faces, 3):
            expect(len(triangle) == 3 and all(1 <= i <= len(points) for i in triangle),
                   "face set #%d names a point it does not have: %s" % (faces, triangle))

    if export_path:
        block = ET.parse(export_path).getroot().find("Block")
        connections = block.findall("Connection")
        expect(len(ports) == len(connections), "%d ports for %d connections" %
               (len(ports), len(connections)))

        def location(placement):
            total = [0.0, 0.0, 0.0]
            while placement is not None:
                relative = attribute(placement.number, 1)
                point = attribute(attribute(relative.number, 0).number, 0)
                total = [t + p for t, p in zip(total, point)]
                placement = attribute(placement.number, 0)
            return total

        for port, connection in zip(ports, connections):
            position = [float(v) for v in
                        connection.find("prop[@id='Position']").text.split()]
            found = location(attribute(port, 5))
            expect(all(abs(a - b) < 1e-6 for a, b in zip(found, position)),
                   "%s at %s, its port at %s" % (connection.get("id"), position, found))


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        check(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else None)
    except (ValueError, OSError, UnicodeDecodeError) as error:
        problems.append(str(error))
    for problem in problems:
        print("%s: %s" % (sys.argv[1], problem), file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
