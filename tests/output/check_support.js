// What the Node readers of this folder share: loading their pinned package,
// which scripts/setup.sh --tests installs with npm ci beside them (never
// while the tests run), and gathering what they find wrong.
"use strict";
const fs = require("fs");
const path = require("path");

// The installed package, or exit 1 naming the set-up command. check is the
// script's name for its messages, what the package in a user's words.
function requireInstalled(check, packageName, what) {
  const modules = path.join(__dirname, "node_modules", packageName);
  if (!fs.existsSync(modules)) {
    console.error(check + ": " + what + " is not installed in " + path.join(__dirname, "node_modules") +
                  "; run scripts/setup.sh --tests, which runs npm ci there");
    process.exit(1);
  }
  return require(modules);
}

// The problems found so far; expect adds message when condition is false
// and returns condition.
const problems = [];
function expect(condition, message) {
  if (!condition) problems.push(message);
  return condition;
}

module.exports = {requireInstalled, problems, expect};
