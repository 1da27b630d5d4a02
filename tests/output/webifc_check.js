// Opens an IFC file the program wrote with web-ifc, an IFC reader from
// another hand, and checks it against the export document it was made from:
//
//   node webifc_check.js FILE.ifc EXPORT.xml
//
// The schema is IFC4; the file has one IfcDistributionPort per Connection of
// the export, every port nested to the product; every connection's position
// is a port's location; the product's body gives web-ifc a mesh with
// triangles. Prints what is wrong and exits 1, or exits 0.
//
// web-ifc is installed by scripts/setup.sh --tests (npm ci beside this script), never
// while the tests run.
"use strict";
const fs = require("fs");

const {requireInstalled, problems, expect} = require("./check_support");
const WebIFC = requireInstalled("webifc_check", "web-ifc", "web-ifc");

// The export's connections: position of each, in document order.
function exportPositions(xml) {
  const positions = [];
  const connection = /<Connection [^>]*>([\s\S]*?)<\/Connection>/g;
  for (let match; (match = connection.exec(xml)) !== null;) {
    const position = /<prop id="Position">([^<]*)<\/prop>/.exec(match[1]);
    positions.push(position ? position[1].trim().split(/ +/).map(Number) : null);
  }
  return positions;
}

function numbers(list) {
  return Array.from(list || [], (item) => (typeof item === "object" && item !== null ? item.value : item));
}

// A placement's location in the storey's coordinates: the locations of the
// placement and of those it is relative to, added up (only the ports'
// placements turn their axes, and nothing is placed relative to a port).
function location(placement) {
  const total = [0, 0, 0];
  for (let p = placement; p; p = p.PlacementRelTo) {
    const relative = p.RelativePlacement;
    const coordinates = numbers(relative.Location.Coordinates);
    for (let i = 0; i < 3; i++) total[i] += coordinates[i] || 0;
    if (p !== placement) expect(!relative.Axis && !relative.RefDirection, "a parent placement turns");
  }
  return total;
}

async function main() {
  const [ifcFile, exportFile] = process.argv.slice(2);
  if (!ifcFile || !exportFile) {
    console.error("usage: node webifc_check.js FILE.ifc EXPORT.xml");
    process.exit(2);
  }
  const api = new WebIFC.IfcAPI();
  await api.Init();
  const model = api.OpenModel(new Uint8Array(fs.readFileSync(ifcFile)));
  expect(model >= 0, "web-ifc cannot open the file");
  expect(api.GetModelSchema(model) === "IFC4", "schema " + api.GetModelSchema(model) + ", not IFC4");

  const positions = exportPositions(fs.readFileSync(exportFile, "utf8"));
  const portIds = api.GetLineIDsWithType(model, WebIFC.IFCDISTRIBUTIONPORT);
  expect(portIds.size() === positions.length,
         portIds.size() + " ports for " + positions.length + " connections");

  // The product the ports are nested to.
  const nests = api.GetLineIDsWithType(model, WebIFC.IFCRELNESTS);
  const nested = new Set();
  let product = 0;
  for (let i = 0; i < nests.size(); i++) {
    const nest = api.GetLine(model, nests.get(i));
    product = nest.RelatingObject.value;
    for (const object of nest.RelatedObjects) nested.add(object.value);
  }
  const locations = [];
  for (let i = 0; i < portIds.size(); i++) {
    const port = api.GetLine(model, portIds.get(i), true);
    expect(nested.has(port.expressID), "port #" + port.expressID + " is not nested to the product");
    locations.push(location(port.ObjectPlacement));
  }
  positions.forEach((position, i) => {
    expect(position !== null &&
               locations.some((l) => l.every((v, axis) => Math.abs(v - position[axis]) < 1e-6)),
           "connection " + (i + 1) + " at " + position + " is no port's location");
  });

  // The body: web-ifc's mesh of the product has triangles.
  let triangles = 0;
  api.StreamAllMeshes(model, (mesh) => {
    if (mesh.expressID !== product) return;
    for (let i = 0; i < mesh.geometries.size(); i++) {
      const geometry = api.GetGeometry(model, mesh.geometries.get(i).geometryExpressID);
      triangles += geometry.GetIndexDataSize() / 3;
      geometry.delete();
    }
  });
  expect(product !== 0 && triangles > 0, "web-ifc makes no mesh of the product's body");
  api.CloseModel(model);

  if (problems.length > 0) {
    for (const problem of problems) console.error(ifcFile + ": " + problem);
    process.exit(1);
  }
  console.log(ifcFile + ": IFC4, " + portIds.size() + " ports at the export's connections, body of " +
              triangles + " triangles");
}

main().catch((error) => {
  console.error("webifc_check: " + (error && error.stack ? error.stack : error));
  process.exit(1);
});
