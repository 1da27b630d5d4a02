// The browser front-end's pages. The server drives the library; this script
// only shows what a pass of the dialog answered and sends the user's
// changes back, one at a time, in the order they were made. Every text that
// comes from the library or the product database is put into the page as
// text, never as markup.
"use strict";

(function () {
  const page = document.body.dataset.page;
  let texts = {};

  function text(number, fallback) {
    const found = texts[String(number)];
    return found !== undefined && found !== "" ? found : fallback;
  }

  function applyTexts() {
    for (const element of document.querySelectorAll("[data-text]")) {
      element.textContent = text(element.dataset.text, element.textContent);
    }
  }

  function clear(element) {
    while (element.firstChild) element.removeChild(element.firstChild);
  }

  function make(tag, properties, children) {
    const element = document.createElement(tag);
    Object.assign(element, properties || {});
    for (const child of children || []) {
      element.appendChild(typeof child === "string" ? document.createTextNode(child) : child);
    }
    return element;
  }

  function showMessages(messages) {
    const list = document.getElementById("messages");
    clear(list);
    for (const message of messages || []) list.appendChild(make("li", {textContent: message}));
  }

  async function call(address, options) {
    const response = await fetch(address, options);
    let body = null;
    try {
      body = await response.json();
    } catch (error) {
      body = {messages: [response.status + " " + response.statusText]};
    }
    return {status: response.status, body: body};
  }

  // The value at a JSON pointer ("/inputs/supplyFlow"); undefined when absent.
  function at(view, pointer) {
    if (!pointer || !view) return undefined;
    let value = view;
    for (const key of pointer.split("/").slice(1)) {
      if (value === null || typeof value !== "object" || !(key in value)) return undefined;
      value = value[key];
    }
    return value;
  }

  if (page === "index") {
    call("api/dialogs").then(function (answer) {
      texts = answer.body.texts || {};
      applyTexts();
      const list = document.getElementById("dialogs");
      for (const dialog of answer.body.dialogs || []) {
        const link = make("a", {href: dialog.dialog, textContent: text(dialog.title, dialog.dialog)});
        link.id = "open-" + dialog.dialog;
        list.appendChild(make("li", {}, [link]));
      }
      showMessages(answer.body.messages);
    });
    return;
  }

  // A dialog page: its name is the last part of the address.
  const dialog = location.pathname.split("/").filter(Boolean).pop();
  document.body.classList.add("dialog-" + dialog);
  let form = null;
  let view = null;
  let queue = Promise.resolve();
  let passes = 0;  // answers shown so far, for whoever waits for the next

  function setBusy(busy) {
    document.getElementById("busy").hidden = !busy;
    document.body.classList.toggle("working", busy);
  }

  // Changes are sent one after the other, each answered before the next.
  function send(changes) {
    queue = queue.then(async function () {
      setBusy(true);
      // A pass that opens the portal's database downloads it first: its
      // progress is shown beside the busy mark.
      const busy = document.getElementById("busy");
      const watch = setInterval(async function () {
        const progress = await call("api/update-database");
        if (progress.body.line) busy.textContent = text(21057, "Working …") + " " + progress.body.line;
      }, 400);
      try {
        const answer = await call("api/" + dialog, {
          method: "POST",
          headers: {"Content-Type": "application/json"},
          body: JSON.stringify({changes: changes}),
        });
        show(answer.body);
      } catch (error) {
        showMessages([text(21051, "The program does not answer: ") + error]);
      } finally {
        clearInterval(watch);
        busy.textContent = text(21057, "Working …");
        setBusy(false);
      }
    });
    return queue;
  }

  function controlState(option) {
    const controls = view && view.controls;
    return controls && controls[option] ? controls[option] : "enabled";
  }

  function sameKeyword(value, keyword) {
    if (value === undefined || value === null) return false;
    return String(value).toLowerCase() === String(keyword).toLowerCase();
  }

  function switchedOn(value) {
    return value === true || sameKeyword(value, "yes") || sameKeyword(value, "on");
  }

  function buildControl(field) {
    const id = "field-" + field.option;
    const value = at(view, field.value);
    const change = function (newValue) { send([[field.option, newValue]]); };
    let control;
    switch (field.control) {
      case "choice": {
        const items = at(view, field.list) || [];
        control = make("select", {id: id});
        if (!items.some(function (item) { return item.chosen; })) {
          control.appendChild(make("option", {value: "", textContent: items.length ? "—" : text(20027, "(none)"), selected: true, disabled: items.length > 0}));
        }
        for (const item of items) {
          control.appendChild(make("option", {value: String(item.value), textContent: item.text, selected: item.chosen}));
        }
        if (!items.length) control.disabled = true;
        control.addEventListener("change", function () { change(control.value); });
        break;
      }
      case "keywords": {
        control = make("select", {id: id});
        const known = field.keywords.some(function (k) { return sameKeyword(value, k.keyword); });
        if (!known) control.appendChild(make("option", {value: "", textContent: "—", selected: true, disabled: true}));
        for (const keyword of field.keywords) {
          control.appendChild(make("option", {
            value: keyword.keyword,
            textContent: keyword.label ? text(keyword.label, keyword.keyword) : keyword.keyword,
            selected: sameKeyword(value, keyword.keyword),
          }));
        }
        control.addEventListener("change", function () { change(control.value); });
        break;
      }
      case "switch": {
        control = make("input", {id: id, type: "checkbox", checked: switchedOn(value)});
        control.addEventListener("change", function () {
          change(control.checked ? field.keywords[0].keyword : field.keywords[1].keyword);
        });
        break;
      }
      case "plugs": {
        const connections = at(view, field.list) || [];
        control = make("span", {id: id, className: "plugs"});
        for (const connection of connections) {
          const box = make("input", {type: "checkbox", checked: connection.plugged, value: connection.name});
          box.id = id + "-" + connection.name;
          // Each connection has its own state.
          box.disabled = controlState(field.option + "-" + connection.name) === "disabled";
          box.addEventListener("change", function () {
            const plugged = Array.from(control.querySelectorAll("input:checked")).map(function (b) { return b.value; });
            change(plugged.length ? plugged.join(",") : "none");
          });
          control.appendChild(make("label", {}, [box, connection.name]));
        }
        break;
      }
      default: {
        control = make("input", {id: id, type: "text", value: value === undefined || value === null ? "" : String(value)});
        if (field.control === "number") control.inputMode = "decimal";
        control.addEventListener("change", function () { change(control.value); });
      }
    }
    const state = controlState(field.option);
    if (state === "disabled") {
      control.disabled = true;
      for (const inner of control.querySelectorAll("input")) inner.disabled = true;
    }
    // The disabled controls' labels are greyed as well.
    control.dataset.state = state;
    if (state === "third") control.classList.add("third");
    return control;
  }

  // What the command says about a field's value beside it: the collar
  // length the model holds ("held at the shortest") and its limits.
  // (JSON pointers of the note, and of whether the value was corrected.)
  const fieldNotes = {"collar-length": {note: "/collarLength/note", corrected: "/collarLength/corrected"}};

  function showInputs() {
    const inputs = document.getElementById("inputs");
    // The field being typed in keeps its text while another answer arrives.
    const focused = document.activeElement && inputs.contains(document.activeElement) &&
                    document.activeElement.type === "text" ? document.activeElement.id : null;
    const kept = focused ? document.activeElement.value : null;
    clear(inputs);
    for (const field of form.fields) {
      const control = buildControl(field);
      const label = make("label", {htmlFor: control.id, textContent: text(field.label, field.option)});
      if (control.disabled) label.className = "disabled-label";
      inputs.appendChild(label);
      inputs.appendChild(control);
      const notes = fieldNotes[field.option] || {};
      const note = at(view, notes.note);
      if (typeof note === "string" && note !== "") {
        const corrected = at(view, notes.corrected) === true;
        const shown = make("p", {id: "note-" + field.option, textContent: note});
        shown.className = "field-note" + (corrected ? " corrected" : "");
        inputs.appendChild(shown);
      }
    }
    if (focused) {
      const again = document.getElementById(focused);
      if (again) {
        again.value = kept;
        again.focus();
      }
    }
  }

  // The states' words in the page's language; the view keeps the keywords.
  const stateWords = {"complete": 23001, "incomplete": 23002, "no unit chosen": 23003,
                      "no unit fits": 23004, "family no longer fits": 23005};

  // Whether the view shows a selected product, as the server judged it.
  let shownSelected = false;

  function showOutcome() {
    const selection = document.getElementById("selection");
    const reasons = document.getElementById("reasons");
    clear(reasons);
    let state = "";
    let why = [];
    if (view && dialog === "ahu") {
      state = view.selection.state;
      why = view.selection.reasons || [];
    } else if (view) {
      state = view.state || "";
      why = view.placementObstacles || [];
    }
    selection.textContent = stateWords[state] ? text(stateWords[state], state) : state;
    selection.dataset.state = state;
    selection.className = "selection " + (state === "complete" ? "complete" : shownSelected ? "incomplete" : "notselected");
    for (const reason of why) reasons.appendChild(make("li", {textContent: reason}));

    const product = document.getElementById("product");
    const identity = view && view.identity;
    product.textContent = shownSelected && identity ?
      [identity.id, identity.deviceDescription || identity.familyNote || ""].filter(Boolean).join(" — ") : "";

    document.getElementById("results").textContent = shownSelected && view.results ? view.results.join("\n") : "";
    // The unit's results read as tables; its lines stay behind a fold. The
    // room-side results are a few lines, shown open.
    document.getElementById("results-lines").open = dialog !== "ahu";
    showResultTables(shownSelected && dialog === "ahu" ? view : null);
    const accessories = document.getElementById("accessories");
    clear(accessories);
    for (const item of (shownSelected && view.accessories) || []) {
      accessories.appendChild(make("li", {textContent: (item.checked ? "☑ " : "☐ ") + item.text}));
    }
    for (const id of ["export", "ifc", "report"]) {
      document.getElementById(id).disabled = !shownSelected || controlState("export") === "disabled";
    }
    document.getElementById("database-file").textContent = view ? (view.databaseFile || at(view, "/inputs/databaseFile") || "") : "";
    document.getElementById("database-message").textContent = view ? (view.databaseMessage || "") : "";
  }

  // A number of the view as the text shows it: decimals fixed, a missing
  // one as a dash.
  function number(value, decimals) {
    if (value === null || value === undefined) return "—";
    return decimals === undefined ? String(value) : Number(value).toFixed(decimals);
  }

  function table(id, caption, head, rows) {
    const body = make("tbody");
    for (const row of rows) {
      body.appendChild(make("tr", {}, row.map(function (cell, i) {
        return make(i === 0 ? "th" : "td", {textContent: cell});
      })));
    }
    return make("table", {id: id, className: "result-table"}, [
      make("caption", {textContent: caption}),
      make("thead", {}, [make("tr", {}, head.map(function (cell) { return make("th", {textContent: cell}); }))]),
      body,
    ]);
  }

  // The operating point per connection and the sound per octave band, from
  // the view's numbers (docs/ahu-json.md).
  function showResultTables(unit) {
    const place = document.getElementById("result-tables");
    clear(place);
    if (!unit || !unit.connections || !unit.sound) return;
    const flowUnit = unit.units.flow;
    const pressureUnit = unit.units.pressure;
    const pressureDecimals = pressureUnit === "in. wg." ? 3 : 2;
    const sides = [["supply", 23056, "supply"], ["outdoor", 23057, "supply"],
                   ["extract", 23058, "extract"], ["exhaust", 23059, "extract"]];
    const point = unit.operatingPoint || {};
    place.appendChild(table("operating-point", text(23047, "Operating point"), [
      text(23048, "Connection"),
      text(23049, "Air flow") + " (" + flowUnit + ")",
      text(23050, "Pressure demand") + " (" + pressureUnit + ")",
      text(23051, "Fan speed"), text(23052, "Voltage") + " (V)", text(23053, "Size (mm)"),
    ], sides.map(function (side) {
      const connection = unit.connections[side[0]];
      return [text(side[1], side[0]), number(connection.flow, 2),
              number(connection.pressureDemand, pressureDecimals),
              number(point.fanSpeed && point.fanSpeed[side[2]]),
              number(point.voltage && point.voltage[side[2]]), number(connection.size)];
    })));
    const bands = unit.sound.bandsHz.map(function (hz) { return hz >= 1000 ? hz / 1000 + " kHz" : hz + " Hz"; });
    const rows = sides.concat([["surroundings", 23060]]).map(function (side) {
      return [text(side[1], side[0])].concat(unit.sound[side[0]].map(function (level) { return number(level, 0); }));
    });
    rows.push([text(23055, "A-weighted total")].concat([number(unit.sound.totalA, 0) + " dB(A)"]));
    const sound = table("sound-bands", text(23054, "Sound generation (dB)"), [""].concat(bands), rows);
    const total = sound.querySelector("tbody tr:last-child td");
    total.colSpan = bands.length;
    total.className = "total";
    place.appendChild(sound);
  }

  // A picture opened large over the page; a click anywhere closes it.
  function enlarge(image) {
    const view = document.getElementById("enlarged");
    clear(view);
    view.appendChild(make("img", {src: image.src, alt: image.alt}));
    view.hidden = false;
  }
  document.getElementById("enlarged").addEventListener("click", function () {
    const view = document.getElementById("enlarged");
    view.hidden = true;
    clear(view);
  });
  document.addEventListener("keydown", function (event) {
    if (event.key === "Escape") document.getElementById("enlarged").click();
  });

  const pictureTitles = {fan: 21011, sound: 21012, preview: 21013};

  // The figures stay in place from pass to pass: an image keeps its old
  // picture, and its size, until the new one has arrived, so what lies below
  // the pictures does not jump while the user reaches for it.
  function showPictures(addresses) {
    const pictures = document.getElementById("pictures");
    for (const name of form.pictures) {
      let figure = document.getElementById("picture-" + name);
      if (!figure) {
        figure = make("figure", {id: "picture-" + name});
        pictures.appendChild(figure);
      }
      const caption = text(pictureTitles[name], name);
      const shown = figure.querySelector("img");
      if (addresses && addresses[name] && shown) {
        if (shown.getAttribute("src") !== addresses[name]) shown.src = addresses[name];
        shown.alt = caption;
        shown.title = text(23062, "Click for a larger view; click again to close.");
        figure.querySelector("figcaption").textContent = caption;
        continue;
      }
      clear(figure);
      figure.appendChild(make("figcaption", {textContent: caption}));
      if (addresses && addresses[name]) {
        const image = make("img", {src: addresses[name], alt: caption,
                                   title: text(23062, "Click for a larger view; click again to close.")});
        image.addEventListener("click", function () { enlarge(image); });
        figure.appendChild(image);
      } else {
        // A selected product without its picture: the messages say why.
        const why = shownSelected ? text(21059, "No picture: see the messages.") :
                                 text(21039, "No product is selected: no picture.");
        figure.appendChild(make("p", {className: "no-picture", textContent: why}));
      }
    }
  }

  function show(answer) {
    if (answer.texts) texts = answer.texts;
    if (answer.view !== undefined && answer.view !== null) {
      view = answer.view;
      shownSelected = answer.selected === true;
    }
    applyTexts();
    document.getElementById("title").textContent = text(form.title, dialog);
    document.title = "Korrin — " + text(form.title, dialog);
    const language = view && view.inputs && view.inputs.language;
    document.documentElement.lang = String(language) === "1503" ? "de" : "en";
    showInputs();
    showOutcome();
    showPictures(answer.pictures);
    // The 3D view (viewer.js) follows the shown product: its model's
    // address, or null to clear the view. An answer without a view leaves
    // the shown one as it was.
    window.korrinTexts = texts;
    if (answer.view !== undefined && answer.view !== null) {
      window.korrinModel = answer.model || null;
      document.dispatchEvent(new CustomEvent("korrin-model", {detail: {address: window.korrinModel}}));
    }
    showMessages(answer.messages);
    if (dialog === "ahu") showComparisonOfView();
    document.body.dataset.status = String(answer.status);
    document.body.dataset.passes = String(++passes);
  }

  // Downloads a file of the selected product: "export" (for the CAD host)
  // "ifc" (open BIM) or "report" (the printable PDF); doneText and fallbackName belong to the kind.
  async function downloadFile(kind, doneText, doneFallback, fallbackName) {
    setBusy(true);
    try {
      const response = await fetch("api/" + dialog + "/" + kind);
      if (!response.ok) {
        const body = await response.json();
        showMessages(body.messages);
        return;
      }
      const disposition = response.headers.get("Content-Disposition") || "";
      const match = /filename="([^"]+)"/.exec(disposition);
      const blob = await response.blob();
      const link = make("a", {href: URL.createObjectURL(blob), download: match ? match[1] : fallbackName});
      document.body.appendChild(link);
      link.click();
      link.remove();
      showMessages([text(doneText, doneFallback) + link.download]);
    } catch (error) {
      showMessages([text(21051, "The program does not answer: ") + error]);
    } finally {
      setBusy(false);
    }
  }

  async function updateDatabase() {
    const button = document.getElementById("update");
    const progress = document.getElementById("update-progress");
    const line = document.getElementById("update-line");
    button.disabled = true;
    delete document.body.dataset.update;
    progress.hidden = false;
    progress.removeAttribute("value");
    let answer;
    try {
      answer = await call("api/update-database", {method: "POST"});
      while (answer.body.running) {
        if (answer.body.total) progress.value = 100 * answer.body.received / answer.body.total;
        line.textContent = answer.body.line || "";
        await new Promise(function (resolve) { setTimeout(resolve, 250); });
        answer = await call("api/update-database");
      }
    } catch (error) {
      answer = {body: {messages: [text(21051, "The program does not answer: ") + error]}};
    }
    progress.hidden = true;
    line.textContent = "";
    button.disabled = false;
    const messages = answer.body.messages || [];
    // The dialog is shown again with the database now in use, and the
    // update's own outcome beside it.
    await send([]);
    showMessages(messages);
    document.body.dataset.update = answer.body.status === 0 ? "done" : "failed";
  }

  document.getElementById("inputs").addEventListener("submit", function (event) { event.preventDefault(); });
  // The command line may have changed the stored dialog meanwhile: a page
  // that comes back into view shows it as stored now.
  document.addEventListener("visibilitychange", function () {
    if (!document.hidden && form) send([]);
  });
  document.getElementById("export").addEventListener(
      "click", () => downloadFile("export", 21058, "Export file written: ", "Korrin-export.xml"));
  document.getElementById("ifc").addEventListener(
      "click", () => downloadFile("ifc", 21091, "IFC file written: ", "Korrin.ifc"));
  document.getElementById("report").addEventListener(
      "click", () => downloadFile("report", 24091, "Report downloaded: ", "Korrin-report.pdf"));
  document.getElementById("update").addEventListener("click", updateDatabase);

  // The Compare view of the air handling unit: every unit type that fits
  // the duty, side by side ("Korrin ahu --compare", which saves nothing).
  // Choosing a row selects that unit type, as the unit type list does.
  let comparison = null;

  function markChosenRow() {
    const chosen = view && view.selection && view.selection.unitType;
    for (const row of document.querySelectorAll("#comparison-table tbody tr")) {
      row.classList.toggle("chosen", shownSelected && row.dataset.unitType === chosen);
    }
  }

  // A comparison belongs to the inputs it was made for: it goes when they
  // change.
  function showComparisonOfView() {
    if (comparison && JSON.stringify(comparison.inputs) !== JSON.stringify(view && view.inputs)) {
      comparison = null;
      showComparison();
    }
    markChosenRow();
  }

  function showComparison() {
    const place = document.getElementById("comparison");
    clear(place);
    if (!comparison) return;
    const pressureDecimals = comparison.displayUnits.pressure === "in. wg." ? 3 : 2;
    const pair = function (side, format) { return format(side.supply) + " / " + format(side.extract); };
    const rows = comparison.units.map(function (unit) {
      const point = unit.operatingPoint;
      const accessories = unit.accessories.map(function (item) {
        return (item.checked ? "[x] " : "[ ] ") + item.text;
      }).join(", ");
      return [unit.identity.familyId, unit.identity.id, pair(point.fanSpeed, number),
              pair(point.voltage, function (v) { return number(v, 0) + (v === null ? "" : " V"); }),
              pair(point.outOfRange, function (out) { return out ? text(27014, "no") : text(27013, "yes"); }),
              pair({supply: unit.connections.supply.pressureDemand, extract: unit.connections.extract.pressureDemand},
                   function (v) { return number(v, pressureDecimals); }) + " " + comparison.displayUnits.pressure,
              number(unit.sound.connectionTotalsA.supply, 0) + " / " + number(unit.sound.connectionTotalsA.extract, 0) +
                  " / " + number(unit.sound.totalA, 0),
              number(unit.connections.supply.size) + " mm",
              accessories || text(20027, "none")];
    });
    const sortWord = {"sound": 27002, "fan-speed": 27003, "size": 27004}[comparison.sort];
    const shown = table("comparison-table",
                        text(27001, "Unit types that fit, sorted by %s").replace("%s", text(sortWord, comparison.sort)),
                        [27005, 27006, 27007, 27018, 27008, 27009, 27010, 27011, 27012].map(function (n) { return text(n, ""); }),
                        rows);
    shown.querySelectorAll("tbody tr").forEach(function (row, i) {
      const unitType = comparison.units[i].identity.familyId;
      row.dataset.unitType = unitType;
      row.tabIndex = 0;
      const choose = function () { send([["unit", unitType]]); };
      row.addEventListener("click", choose);
      row.addEventListener("keydown", function (event) { if (event.key === "Enter") choose(); });
    });
    place.appendChild(shown);
    markChosenRow();
  }

  function compareUnits() {
    queue = queue.then(async function () {
      setBusy(true);
      try {
        const sort = document.getElementById("compare-sort").value;
        const answer = await call("api/" + dialog + "/compare?sort=" + encodeURIComponent(sort));
        comparison = answer.body.comparison || null;
        showComparison();
        showMessages(answer.body.messages);
      } catch (error) {
        showMessages([text(21051, "The program does not answer: ") + error]);
      } finally {
        setBusy(false);
        document.body.dataset.compared = String(Number(document.body.dataset.compared || "0") + 1);
      }
    });
    return queue;
  }

  if (dialog === "ahu") {
    document.getElementById("compare-view").hidden = false;
    document.getElementById("compare").addEventListener("click", compareUnits);
    document.getElementById("compare-sort").addEventListener("change", compareUnits);
  }

  call("api/" + dialog + "/form").then(async function (answer) {
    form = answer.body;
    setBusy(true);
    const state = await call("api/" + dialog);
    setBusy(false);
    show(state.body);
    document.body.dataset.ready = "true";
  }).catch(function (error) {
    setBusy(false);
    showMessages([text(21051, "The program does not answer: ") + error]);
  });
})();
