// The 3D view of a dialog page: the shown product's glTF model, fetched from
// the program (api/DIALOG/model) and drawn with three.js, which the program
// serves from its own directory (static/three/). Drag turns the model around
// its middle, the wheel zooms, a right drag moves it; the connection points
// carry their names (P1, P2, ...) and an arrow along their direction.
//
// korrin.js announces every shown answer with a "korrin-model" event whose
// detail is {address}: the model's address, or null when no product is
// shown, which clears the view at once. An answer that arrives after a newer
// one is dropped, so the view never shows a product the page no longer shows.
//
// The view's state, for the engineer's eye and for the tests, is on the
// figure: data-state ("empty", "loading", "shown", "failed" or "no-webgl"),
// data-box (the model's bounding box in metres, glTF axes: {"min", "max"}),
// data-connections (the names of the points shown) and data-frames (the
// pictures drawn so far). Without WebGL the view says so and leaves the
// preview picture of the page (the PNG the command line draws) in sight.
import * as THREE from "./three/three.module.js";
import { OrbitControls } from "./three/OrbitControls.js";
import { GLTFLoader } from "./three/GLTFLoader.js";
import { CSS2DObject, CSS2DRenderer } from "./three/CSS2DRenderer.js";

const figure = document.getElementById("model-view");
const stage = document.getElementById("model-stage");
const note = document.getElementById("model-message");

function text(number, fallback) {
  const texts = window.korrinTexts || {};
  return texts[number] || fallback;
}

function setState(state, message) {
  figure.dataset.state = state;
  note.textContent = message;
}

function webglAvailable() {
  try {
    const canvas = document.createElement("canvas");
    return !!(canvas.getContext("webgl2") || canvas.getContext("webgl"));
  } catch (e) {
    return false;
  }
}

let renderer = null;
let labels = null;
let camera = null;
let controls = null;
let scene = null;
let model = null;      // the product shown, null for none
let wanted = null;     // the address of the model the page shows now
let shown = null;      // the address of the model in the view
let frames = 0;

function draw() {
  if (!renderer) return;
  renderer.render(scene, camera);
  labels.render(scene, camera);
  figure.dataset.frames = String(++frames);
}

function fitSize() {
  const width = Math.max(stage.clientWidth, 200);
  // Wide pages (the unit's) keep the view short enough to leave the
  // diagrams below in sight.
  const height = Math.min(Math.round(width * 0.72), 520);
  renderer.setSize(width, height);
  labels.setSize(width, height);
  camera.aspect = width / height;
  camera.updateProjectionMatrix();
  draw();
}

function setUp() {
  renderer = new THREE.WebGLRenderer({antialias: true, preserveDrawingBuffer: true});
  renderer.setPixelRatio(window.devicePixelRatio || 1);
  renderer.setClearColor(0xffffff, 1);
  renderer.domElement.id = "model-canvas";
  stage.appendChild(renderer.domElement);
  labels = new CSS2DRenderer();
  labels.domElement.className = "model-labels";
  stage.appendChild(labels.domElement);
  scene = new THREE.Scene();
  camera = new THREE.PerspectiveCamera(35, 1, 0.01, 100);
  scene.add(new THREE.HemisphereLight(0xffffff, 0x8a949a, 1.6));
  // A light from the viewer's side, so the faces turned to the engineer are lit.
  const headlight = new THREE.DirectionalLight(0xffffff, 1.4);
  headlight.position.set(0.3, 0.6, 1);
  camera.add(headlight);
  scene.add(camera);
  controls = new OrbitControls(camera, labels.domElement);
  controls.addEventListener("change", draw);
  new ResizeObserver(fitSize).observe(stage);
  fitSize();
}

function clearModel() {
  if (!model) return;
  scene.remove(model);
  model.traverse(function (object) {
    if (object.geometry) object.geometry.dispose();
    if (object.material) object.material.dispose();
    if (object.isCSS2DObject) object.element.remove();
  });
  model = null;
  delete figure.dataset.box;
  delete figure.dataset.connections;
  draw();
}

// The connection nodes of the model: named P and a number.
function connectionNodes(root) {
  const nodes = [];
  root.traverse(function (object) {
    if (/^P[0-9]+$/.test(object.name)) nodes.push(object);
  });
  return nodes;
}

function showModel(gltf) {
  model = gltf.scene;
  const box = new THREE.Box3().setFromObject(model);
  const size = box.getSize(new THREE.Vector3());
  const middle = box.getCenter(new THREE.Vector3());
  const largest = Math.max(size.x, size.y, size.z, 0.01);
  const names = [];
  for (const node of connectionNodes(model)) {
    const extras = node.userData || {};
    // The arrow points along the node's +Z, the connection's direction.
    const arrow = new THREE.ArrowHelper(new THREE.Vector3(0, 0, 1), new THREE.Vector3(0, 0, 0),
                                        largest * 0.18, 0xc0392b, largest * 0.05, largest * 0.03);
    node.add(arrow);
    const label = document.createElement("span");
    label.className = "model-label";
    const sizes = Array.isArray(extras.size) ? extras.size.join(" × ") : "";
    label.textContent = node.name + (extras.kind ? " " + extras.kind : "") + (sizes ? " " + sizes : "");
    const marker = new CSS2DObject(label);
    marker.position.set(0, 0, largest * 0.24);
    node.add(marker);
    names.push(node.name);
  }
  scene.add(model);
  figure.dataset.box = JSON.stringify({min: box.min.toArray(), max: box.max.toArray()});
  figure.dataset.connections = names.join(" ");
  controls.target.copy(middle);
  const distance = largest * 2.6;
  camera.position.copy(middle).add(new THREE.Vector3(0.9, 0.7, 1.1).normalize().multiplyScalar(distance));
  camera.near = distance / 100;
  camera.far = distance * 10;
  camera.updateProjectionMatrix();
  controls.update();
  draw();
}

async function load(address) {
  wanted = address;
  if (address && address === shown && model) return;
  shown = null;
  if (!address) {
    clearModel();
    setState("empty", text(21094, "No product is selected: no 3D view."));
    return;
  }
  setState("loading", text(21097, "Loading the 3D model …"));
  let gltf = null;
  try {
    const answer = await fetch(address, {cache: "no-store"});
    if (!answer.ok) throw new Error(answer.status + " " + answer.statusText);
    const bytes = await answer.arrayBuffer();
    gltf = await new GLTFLoader().parseAsync(bytes, "");
  } catch (error) {
    if (wanted !== address) return;
    clearModel();
    setState("failed", text(21098, "The 3D model could not be loaded: ") + error.message);
    return;
  }
  // A newer answer asked for another model (or none) meanwhile.
  if (wanted !== address) return;
  clearModel();
  showModel(gltf);
  shown = address;
  // Page load measurements read when the model first stood in the view.
  performance.mark("korrin-model-shown");
  setState("shown", text(21093, "Drag to turn, scroll to zoom, right-drag to move."));
}

if (!webglAvailable()) {
  figure.classList.add("no-webgl");
  // The room-side pages show the preview picture below; the unit's page
  // its diagrams and files.
  const instead = document.body.classList.contains("dialog-ahu") ?
    text(21099, "The diagrams and the files below describe the unit.") :
    text(21096, "The preview picture shows the product instead.");
  setState("no-webgl", text(21095, "This browser cannot draw the 3D view (WebGL is off or missing).") +
           " " + instead);
} else {
  setUp();
  let queue = Promise.resolve();
  const follow = function (address) {
    wanted = address;
    queue = queue.then(function () { return wanted === address ? load(address) : null; });
  };
  document.addEventListener("korrin-model", function (event) { follow(event.detail.address); });
  // The page may have shown its first answer before this module ran.
  if (window.korrinModel !== undefined) follow(window.korrinModel);
}
figure.hidden = false;
