// Reads the binary glTF files the program writes with the Khronos glTF
// validator, a reader from another hand, and checks their connection nodes
// against the points they were made from:
//
//   node gltf_check.js FILE.glb EXPORT.xml
//       a golden file against the export document it was made from;
//   node gltf_check.js --demo KORRIN PRODUCTS_DIR WORK_DIR
//       every product of the demo database (the records of PRODUCTS_DIR
//       that have no members), written by "KORRIN model -o X.glb" and
//       checked against the points "KORRIN model -o X.obj" lists.
//
// A file passes when the validator reports no error and every connection
// point has a node named P<n> at the point, in metres with Y up (x, z, -y),
// whose +Z axis points along the connection's direction. Prints what is
// wrong and exits 1, or exits 0.
//
// The validator is installed by scripts/setup.sh --tests (npm ci beside
// this script), never while the tests run.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");

const {requireInstalled, problems, expect} = require("./check_support");
const validator = requireInstalled("gltf_check", "gltf-validator", "the glTF validator");

function numbers(text) {
  return text.trim().split(/ +/).map(Number);
}

// The export's connections: {position, direction} in document order.
function exportPoints(xml) {
  const points = [];
  const connection = /<Connection [^>]*>([\s\S]*?)<\/Connection>/g;
  for (let match; (match = connection.exec(xml)) !== null;) {
    const prop = (id) => new RegExp('<prop id="' + id + '">([^<]*)</prop>').exec(match[1]);
    points.push({name: null, position: numbers(prop("Position")[1]), direction: numbers(prop("Direction")[1])});
  }
  return points;
}

// The OBJ's connection lines: "# connection 201 kind 1 at X Y Z direction DX DY DZ".
function objPoints(text) {
  const points = [];
  const line = /^# connection (\d+) kind \S+ at (\S+ \S+ \S+) direction (\S+ \S+ \S+)$/gm;
  for (let match; (match = line.exec(text)) !== null;) {
    points.push({name: "P" + (Number(match[1]) - 200), position: numbers(match[2]),
                 direction: numbers(match[3])});
  }
  return points;
}

// The JSON chunk of a .glb.
function glbJson(bytes) {
  const length = bytes.readUInt32LE(12);
  return JSON.parse(bytes.subarray(20, 20 + length).toString("utf8"));
}

// The direction of a node's +Z: its rotation (x, y, z, w) applied to (0, 0, 1).
function localZ(rotation) {
  const [x, y, z, w] = rotation || [0, 0, 0, 1];
  return [2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)];
}

function near(a, b, tolerance) {
  return a.length === b.length && a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

async function check(file, points) {
  const bytes = fs.readFileSync(file);
  const report = await validator.validateBytes(new Uint8Array(bytes), {uri: path.basename(file)});
  const findings = report.issues;  // the validator's findings
  for (const message of findings.messages) {
    if (message.severity === 0) problems.push(file + ": validator: " + message.code + " " + message.message +
                                              " at " + message.pointer);
  }
  expect(findings.numErrors === 0, file + ": the validator reports " + findings.numErrors + " errors");
  const json = glbJson(bytes);
  const nodes = (json.nodes || []).filter((node) => /^P[0-9]+$/.test(node.name || ""));
  expect(nodes.length === points.length,
         file + ": " + nodes.length + " connection nodes for " + points.length + " points");
  points.forEach((point, i) => {
    const node = point.name ? nodes.find((n) => n.name === point.name) : nodes[i];
    const label = file + ": point " + (point.name || i + 1);
    if (!expect(node !== undefined, label + " has no node")) return;
    const [x, y, z] = point.position;
    const [dx, dy, dz] = point.direction;
    expect(near(node.translation || [0, 0, 0], [x / 1000, z / 1000, -y / 1000], 1e-6),
           label + " at " + point.position + " mm, node " + node.name + " at " + node.translation + " m");
    const length = Math.hypot(dx, dy, dz);
    expect(near(localZ(node.rotation), [dx / length, dz / length, -dy / length], 1e-6),
           label + " faces " + point.direction + ", node " + node.name + " does not");
  });
  return {errors: findings.numErrors, warnings: findings.numWarnings, nodes: nodes.length, size: bytes.length};
}

// The demo database's products: records without members, by class.
function demoProducts(directory) {
  const products = [];
  for (const name of fs.readdirSync(directory).sort()) {
    if (!name.endsWith(".json")) continue;
    const source = JSON.parse(fs.readFileSync(path.join(directory, name), "utf8"));
    for (const record of source.records || []) {
      if (["AFA", "ASD", "AED", "AXW"].includes(record.class) && !record.members) {
        products.push({recordClass: record.class, key: record.key});
      }
    }
  }
  return products;
}

async function main() {
  const args = process.argv.slice(2);
  if (args[0] === "--demo" && args.length === 4) {
    const [program, productDirectory, work] = args.slice(1);
    fs.mkdirSync(work, {recursive: true});
    const products = demoProducts(productDirectory);
    expect(products.length > 0, "no demo products in " + productDirectory);
    for (const product of products) {
      const base = path.join(work, product.key.replace(/[^A-Za-z0-9]+/g, "-"));
      const run = (file) => childProcess.execFileSync(
          program, ["model", "--class", product.recordClass, "--product", product.key, "-o", file],
          {encoding: "utf8", stdio: ["ignore", "pipe", "pipe"]});
      try {
        run(base + ".glb");
        run(base + ".obj");
      } catch (error) {
        problems.push(product.key + ": " + (error.stderr || error.message));
        continue;
      }
      const result = await check(base + ".glb", objPoints(fs.readFileSync(base + ".obj", "utf8")));
      console.log("(" + product.recordClass + "):" + product.key + ": " + result.size + " bytes, " +
                  result.errors + " errors, " + result.warnings + " warnings, " + result.nodes +
                  " connection nodes");
    }
  } else if (args.length === 2) {
    const result = await check(args[0], exportPoints(fs.readFileSync(args[1], "utf8")));
    console.log(args[0] + ": " + result.size + " bytes, " + result.errors + " errors, " + result.warnings +
                " warnings, " + result.nodes + " connection nodes at the export's connections");
  } else {
    console.error("usage: node gltf_check.js FILE.glb EXPORT.xml\n" +
                  "       node gltf_check.js --demo KORRIN PRODUCTS_DIR WORK_DIR");
    process.exit(2);
  }
  if (problems.length > 0) {
    for (const problem of problems) console.error(problem);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error("gltf_check: " + (error && error.stack ? error.stack : error));
  process.exit(1);
});
